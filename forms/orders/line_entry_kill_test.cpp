// A workstation adding lines to an order, killed at random moments: after
// every kill the order header is the sum of the table's lines (or there are
// neither lines nor header), on both stores.
#include "data/record_read.h"
#include "data/testing/store.h"
#include "data/testing/child_process.h"
#include "forms/orders/testing/order.h"
#include "forms/orders/testing/workstation.h"

#include <gtest/gtest.h>
#include <chrono>
#include <iostream>
#include <random>
#include <thread>

namespace ludramek {
namespace {

using namespace ordertest;
using test_support::startWorker;
using test_support::WorkerChannel;
namespace fs = std::filesystem;

constexpr int kKills = 12;

// DATA-FOLDER: adds product "A" to table 10 until it is killed, printing
// "added" after each line; it signals once the first line is in.
int addLines(const std::vector<std::string>& args, WorkerChannel& me) {
    test_support::Workstation ws(args.at(0));
    Session& s = ws.session;
    setRecord(s.regEmpPar, "{}");
    setRecord(s.reg07Par, R"({"CAJA": 1, "APLICA-IVA": 1})");
    setRecord(s.regUsrPar, "{}");
    setRecord(s.regIvaPar, R"({"TASA-1": "16.00", "TASA-2": "8.00", "TASA-3": "31.00", "TASA-4": "0"})");
    OrderScreenState st;
    setRecord(*st.table.table, R"({"CODIGO": "10", "AMBIENTE": "1", "APLICA-IVA": 1})");
    st.table.code = "10";
    st.waiter = "001";
    Form screen(screenDef());
    for (int i = 0; i < 1000; ++i) {
        if (i == 1) me.signal();   // the kills fall after the first line, amid the next ones
        st.entry.setProductCode("A");
        ws.run([&] { seleccionarProducto(ws.rt, screen, st); });
        std::cout << "added" << std::endl;
    }
    return 0;
}

const bool kRegistered = test_support::registerWorker("add-lines", &addLines);

class LineEntryKills : public ::testing::TestWithParam<store_testing::Backend> {
protected:
    void SetUp() override {
        folder = tmp.path / "DATA";
        fs::create_directories(folder);
        LUDRAMEK_USE_BACKEND(folder);
        store = Store::createFolder(folder);
        for (const FileDef* def : {&R::def, &T::def, &layout::PRODUCTOS::def, &layout::GRUPOS::def,
                                   &layout::CONTORNOS_AS::def, &layout::CONSECUTIVOS::def})
            ASSERT_TRUE(store->create(*def));
        ASSERT_FALSE(loadRecordsJsonText(*store, R"({"CONSECUTIVOS": [{"CLAVE": "01", "CONTADOR-PEDIDOS": 41}],
            "PRODUCTOS": [{"CODIGO": "A", "NOMBRE": "PRODUCTO A", "GRUPO": "01", "TIPO-IVA": 1,
                           "PRECIO1": "2.50"}]})"));
    }
    // The sum of table 10's lines, and how many there are.
    std::pair<Decimal, int> lines() {
        Decimal sum = money(0);
        int count = 0;
        EXPECT_FALSE(forEach(*store, Record(R::def), 0, StartCond::NotLess, [&](const Record& r) {
                         sum += r.num(R::SUBTOTAL);
                         ++count;
                         return true;
                     }).failed());
        return {sum, count};
    }

    store_testing::TempFolder tmp;
    fs::path folder;
    std::unique_ptr<Store> store;
};

TEST_P(LineEntryKills, TheHeaderIsTheSumOfTheLinesAfterEveryKill) {
    std::mt19937 random(20261214);
    int withLines = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        auto worker = startWorker("add-lines", {folder.string()});
        ASSERT_TRUE(worker->awaitSignal());
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 60000)(random)));
        // A machine so loaded that no kill so far came after a line landed:
        // the last one waits for a line first (a minute without one is a
        // worker that writes none), so that the header is checked against
        // lines at least once.
        if (kill == kKills - 1 && withLines == 0)
            for (const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
                 lines().second == 0 && std::chrono::steady_clock::now() < giveUp;)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        worker->kill();
        worker->wait();
        const auto [sum, count] = lines();
        Record header(T::def);
        header.setText(T::MESA, "10");
        const ReadResult h = readRecord(*store, header);
        ASSERT_FALSE(h.failed()) << h.problem();
        SCOPED_TRACE(::testing::Message() << "kill " << kill << ", " << count << " lines");
        if (count == 0) continue;
        ++withLines;
        ASSERT_TRUE(h.found());
        EXPECT_EQ(header.num(T::SUBTOTAL).toString(), sum.toString());
    }
    EXPECT_GT(withLines, 0);
}

INSTANTIATE_TEST_SUITE_P(Stores, LineEntryKills,
                         ::testing::Values(store_testing::Backend::Embedded, store_testing::Backend::Server),
                         store_testing::backendName);

} // namespace
} // namespace ludramek
