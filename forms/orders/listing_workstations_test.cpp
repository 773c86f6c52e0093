// Several workstations, each a process of its own, add lines to neighbouring
// tables, list their orders and invoice them at once, on both stores. One
// workstation's listing never holds a line of the next table, a line held
// elsewhere is waited for, and so every header written is the sum of its
// table's lines and every invoice the sum of its own; a round that wrote
// nothing said why.
#include "data/layouts/tasasiva.h"
#include "data/record_read.h"
#include "data/testing/store.h"
#include "data/testing/child_process.h"
#include "forms/common/session_invoice.h"
#include "forms/testing/invoice.h"
#include "forms/orders/line_grouping.h"
#include "forms/orders/order_display.h"
#include "forms/orders/order_state.h"
#include "forms/orders/testing/workstation.h"

#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <sstream>

namespace ludramek {
namespace {

using namespace invoice_testing;
using test_support::startWorker;
using test_support::WorkerChannel;
namespace fs = std::filesystem;

constexpr int kWorkstations = 4;
constexpr int kRounds = 4;
constexpr int kLinesPerRound = 3;

std::string tableName(int i) { return "T0" + std::to_string(i); }

// One workstation: DATA-FOLDER TABLE CASH-BOX. Each round it adds lines to
// its table, lists the order after each (as the order screen does), and
// invoices it with the grouping and the header recomputed inside the
// invoice's unit of work. It prints "listed TABLE", "done TABLE DOCUMENT",
// "fail TABLE MESSAGE" and "message TABLE TEXT" for every box shown.
int listAndInvoice(const std::vector<std::string>& args, WorkerChannel&) {
    test_support::Workstation ws(args.at(0));
    Store& store = *ws.store;
    Session& s = ws.session;
    Runtime& rt = ws.rt;
    const std::string table = args.at(1);
    const int caja = std::stoi(args.at(2));
    OrderScreenState st;
    st.table = cashier(s, caja, table, false, false);
    st.waiter = "001";
    s.reg07Par.setNum(layout::CAJAS::AGRUPA_AL_FACTURAR, 1);
    s.regIvaPar.setNum(layout::TASASIVA::TASA_1, dec("16.00"));
    Form screen(FormDef{});
    // Runs `body` as the screen does, telling every box shown.
    auto onScreen = [&](const std::function<void()>& body) {
        for (const std::string& m : ws.run(body)) std::cout << "message " << table << " " << m << "\n";
    };
    int number = 0;
    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < kLinesPerRound; ++i) {
            ++number;
            put(store, orderLine(table, number, {"CAFE", "1", i % 2 ? "12.50" : "7.25"}));
            onScreen([&] { mostrarPedido(rt, screen, st); });
            std::cout << "listed " << table << "\n";
        }
        OrderSteps steps;
        steps.groupLines = [&] {
            const GroupingResult r = groupLines(store, table).result;
            const bool failed = r != GroupingResult::Unchanged && r != GroupingResult::Grouped;
            return std::string(failed ? "Problemas al agrupar los renglones del pedido!" : "");
        };
        steps.recomputeHeader = [&] { return mostrarPedidoInUnit(rt, screen, st); };
        InvoicingResult out;
        onScreen([&] {
            out = facturar(store, s, st.table, ws.clock, InvoiceRoad::PaymentFirst, steps);
        });
        if (out.written)
            std::cout << "done " << table << " " << out.documento() << "\n";
        else
            std::cout << "fail " << table << " " << out.message << "\n";
        std::cout.flush();
    }
    return 0;
}

const bool kRegistered = test_support::registerWorker("list-and-invoice", &listAndInvoice);

class ListingWorkstations : public ::testing::TestWithParam<store_testing::Backend> {
protected:
    void SetUp() override {
        folder = tmp.path / "DATA";
        fs::create_directories(folder);
        LUDRAMEK_USE_BACKEND(folder);
        store = Store::createFolder(folder);
        createFiles(*store);
        product(*store, "CAFE");
        for (int caja = 1; caja <= kWorkstations; ++caja) counters(*store, caja, 1);
        for (int t = 1; t <= kWorkstations; ++t) table(*store, tableName(t));
    }

    template <class Each> void all(const FileDef& def, Each each) {
        const ReadResult r = forEach(*store, Record(def), 0, StartCond::NotLess, [&](const Record& rec) {
            each(rec);
            return true;
        });
        ASSERT_FALSE(r.failed()) << def.name << " " << r.problem();
    }

    store_testing::TempFolder tmp;
    fs::path folder;
    std::unique_ptr<Store> store;
};

TEST_P(ListingWorkstations, EveryHeaderAndInvoiceIsTheSumOfItsLines) {
    std::vector<std::unique_ptr<test_support::ChildProcess>> workers;
    for (int w = 1; w <= kWorkstations; ++w)
        workers.push_back(startWorker("list-and-invoice", {folder.string(), tableName(w), std::to_string(w)}));
    int done = 0, failed = 0, listed = 0;
    std::vector<std::string> messages;
    for (auto& w : workers) {
        const auto ended = w->wait();
        ASSERT_EQ(ended.exitCode, 0) << ended.err;
        std::istringstream out(ended.out);
        for (std::string line; std::getline(out, line);) {
            if (line.rfind("done ", 0) == 0) ++done;
            if (line.rfind("listed ", 0) == 0) ++listed;
            if (line.rfind("fail ", 0) == 0) {
                ++failed;
                EXPECT_GT(line.size(), std::string("fail T01 ").size()) << "a round wrote nothing silently";
            }
            if (line.rfind("message ", 0) == 0) messages.push_back(line);
        }
    }
    EXPECT_EQ(listed, kWorkstations * kRounds * kLinesPerRound);
    EXPECT_EQ(done + failed, kWorkstations * kRounds);
    // A line held elsewhere is waited for: these workstations never meet
    // one held past the patience, so every round is invoiced.
    EXPECT_EQ(done, kWorkstations * kRounds);
    EXPECT_TRUE(messages.empty()) << messages.front();

    std::map<std::string, Decimal> invoiceLines, orderLines;
    all(FR::def, [&](const Record& r) {
        auto [it, fresh] = invoiceLines.try_emplace(std::string(r.text(FR::DOCUMENTO)), money(0));
        it->second += r.num(FR::SUBTOTAL);
    });
    all(PR::def, [&](const Record& r) {
        auto [it, fresh] = orderLines.try_emplace(std::string(r.trimmed(PR::MESA)), money(0));
        it->second += r.num(PR::SUBTOTAL);
    });
    int invoices = 0;
    all(FT::def, [&](const Record& h) {
        ++invoices;
        const std::string doc(h.text(FT::DOCUMENTO));
        EXPECT_EQ(h.num(FT::SUBTOTAL).toString(), invoiceLines[doc].toString()) << doc;
        EXPECT_FALSE(h.num(FT::TOTAL).isZero()) << doc;
    });
    EXPECT_EQ(invoices, done);
    all(PT::def, [&](const Record& h) {
        const std::string mesa(h.trimmed(PT::MESA));
        EXPECT_EQ(h.num(PT::SUBTOTAL).toString(), (orderLines.count(mesa) ? orderLines[mesa] : money(0)).toString()) << mesa;
    });
}

INSTANTIATE_TEST_SUITE_P(Stores, ListingWorkstations,
                         ::testing::Values(store_testing::Backend::Embedded, store_testing::Backend::Server),
                         store_testing::backendName);

} // namespace
} // namespace ludramek
