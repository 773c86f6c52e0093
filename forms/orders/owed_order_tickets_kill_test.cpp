// Workstations killed at random moments while they add order lines and send
// their kitchen tickets (each line committed, then sent as the order
// screen's send does), then a workstation starting: every committed line's
// ticket is printed at least once and no line is left unsent, on both stores.
#include "data/layouts/bloqueo.h"
#include "data/layouts/impresoras.h"
#include "data/testing/store.h"
#include "data/text1252.h"
#include "data/testing/child_process.h"
#include "forms/all_forms.h"
#include "forms/orders/kitchen_send.h"
#include "forms/orders/testing/order.h"
#include "forms/common/owed_order_tickets.h"
#include "forms/common/table_lock_step.h"
#include "forms/orders/testing/workstation.h"
#include "printing/kitchen/owed_tickets.h"

#include <gtest/gtest.h>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace ludramek {
namespace {

using namespace ordertest;
using test_support::WorkerChannel;
namespace fs = std::filesystem;

// Kills per store: kKills, and more up to kMostKills until two have fallen
// between a line's commit and its ticket, whatever the machine's speed.
constexpr int kKills = 10;
constexpr int kMostKills = 20;
constexpr int kLines = 4;    // per table
const char* const kCashBox = R"({"CAJA": 3, "APLICA-IVA": 1, "IMPRIME-COMANDAS": 1, "LINEAS-ENCABEZADO-COMANDA": 1,
                                 "LINEAS-RENGLONES-COMANDA": 1, "LINEAS-PIE-COMANDA": 1, "COPIAS-COMANDA": 1})";

// The workstation of cash box 03: kitchen tickets on, and the printer
// stand-in appending each ticket printed whole to "printed.log" beside the
// data folder (one write, so a kill never halves it).
void setUpWorkstation(test_support::Workstation& ws) {
    registerAllForms();
    Session& s = ws.session;
    setRecord(s.regEmpPar, R"({"COMANDAS-ACTIVAS": 1})");
    setRecord(s.reg07Par, kCashBox);
    setRecord(s.regUsrPar, "{}");
    setRecord(s.regIvaPar, R"({"TASA-1": "16.00"})");
    ws.commands.onRun = [&ws](const CommandSpec& command) {
        for (const std::string& arg : command.args) {
            const std::optional<fs::path> path = ws.paths.resolve(arg);
            if (!path || arg.find(".TXT") == std::string::npos) continue;
            std::ifstream in(*path, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            const std::string ticket = text.str();
            const int fd = ::open((ws.paths.installation() / "printed.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (fd >= 0 && ::write(fd, ticket.data(), ticket.size()) != ssize_t(ticket.size())) std::abort();
            if (fd >= 0) ::close(fd);
        }
    };
}

// DATA-FOLDER TABLE: opens TABLE's order as the order screen does (holding
// its lock) and adds kLines lines, of products A1, A2 ..., each committed and then
// sent; tells "committed" after each line's commit and "sent" after its
// tickets.
int addAndSend(const std::vector<std::string>& args, WorkerChannel& me) {
    test_support::Workstation ws(args.at(0));
    setUpWorkstation(ws);
    OrderScreenState st;
    setRecord(*st.table.table, R"({"AMBIENTE": "1", "APLICA-IVA": 1, "IMPRIME-COMANDA": 1})");
    st.table.table->setText(layout::MESAS::CODIGO, args.at(1));
    st.table.code = args.at(1);
    st.waiter = "001";
    std::string status;
    if (takeTableLock(ws.rt, st.table.code.view(), st.hold, status) != LockOutcome::Held) return 1;
    Form screen(screenDef());
    me.signal();
    me.awaitParent();
    for (int i = 0; i < kLines; ++i) {
        st.entry.setProductCode("A" + std::to_string(i + 1));
        ws.run([&] { seleccionarProducto(ws.rt, screen, st); });
        std::cout << "committed" << std::endl;
        if (const auto shown = ws.run([&] { sendOrderTickets(ws.rt, st); }); !shown.empty()) {
            std::cout << "fail " << shown.front() << std::endl;
            return 1;
        }
        std::cout << "sent" << std::endl;
    }
    return 0;
}

const bool kRegistered = test_support::registerWorker("add-and-send", &addAndSend);

// Products A1 ... A4, named "LINEA 1" ...: line n of a table is product An.
std::string products() {
    std::string out;
    for (int n = 1; n <= kLines; ++n)
        out += (n > 1 ? ", " : "") + std::string(R"({"CODIGO": "A)") + std::to_string(n) + R"(", "NOMBRE": "LINEA )" +
               std::to_string(n) + R"(", "GRUPO": "01", "TIPO-IVA": 1, "PRECIO1": "2.50", "IMPRIME-COMANDA": 1,
               "IMPRESORA1": 2})";
    return out;
}

std::string tableName(int i) { return "K" + std::to_string(10 + i); }

class OwedOrderTicketsKilled : public ::testing::TestWithParam<store_testing::Backend> {
protected:
    void SetUp() override {
        folder = tmp.path / "DATA";
        fs::create_directories(folder);
        fs::create_directories(tmp.path / "COMANDAS");
        LUDRAMEK_USE_BACKEND(folder);
        store = Store::createFolder(folder);
        for (const FileDef* def : {&R::def, &T::def, &layout::PRODUCTOS::def, &layout::GRUPOS::def,
                                   &layout::CONTORNOS_AS::def, &layout::CONSECUTIVOS::def, &layout::MESAS::def,
                                   &layout::BLOQUEO::def, &layout::IMPRESORAS::def, &layout::CAJAS::def})
            ASSERT_TRUE(store->create(*def));
        ASSERT_FALSE(loadRecordsJsonText(*store, R"({"CONSECUTIVOS": [{"CLAVE": "01", "CONTADOR-PEDIDOS": 41}],
            "PRODUCTOS": [)" + products() + R"(],
            "IMPRESORAS": [{"ESTATUS": "0", "IMPRESORA": 2, "NOMBRE": "COCINA", "COMANDO": "IMPRIMIR.BAT COCINA",
                            "MODELO": "<NINGUNA>"}]})"));
        std::string tables;
        for (int t = 0; t <= kMostKills; ++t)
            tables += (t ? ", " : "") + std::string(R"({"CODIGO": ")") + tableName(t) + R"(", "IMPRIME-COMANDA": 1})";
        ASSERT_FALSE(loadRecordsJsonText(*store, R"({"MESAS": [)" + tables + R"(], "CAJAS": [)" + kCashBox + "]}"));
        const PathResolver paths(tmp.path);
        for (const auto& [name, text] : std::vector<std::pair<std::string, std::string>>{
                 {"DATA\\ENCABEZADCOM03.TXT", "MESA: @005A04\r\n"},
                 {"DATA\\RENGLONESCOM03.TXT", "ITEM @103A30\r\n"},
                 {"DATA\\PIEPAGINACOM03.TXT", "FIN\r\n"}})
            std::ofstream(*paths.resolve(name), std::ios::binary) << text;
    }
    // How many times each line (table, n of its product An) was printed.
    std::map<std::pair<std::string, int>, int> printed() const {
        std::map<std::pair<std::string, int>, int> out;
        std::ifstream in(tmp.path / "printed.log", std::ios::binary);
        std::string table;
        for (std::string line; std::getline(in, line);) {
            if (line.ends_with('\r')) line.pop_back();
            if (line.rfind("MESA: ", 0) == 0) table = line.substr(6);
            if (line.rfind("ITEM LINEA ", 0) == 0) ++out[{table, std::stoi(line.substr(11))}];
        }
        return out;
    }

    store_testing::TempFolder tmp;
    fs::path folder;
    std::unique_ptr<Store> store;
};

TEST_P(OwedOrderTicketsKilled, EveryCommittedLineIsPrintedAfterTheNextStart) {
    // How long one table takes: the kills fall within it.
    long reach = 0;
    {
        auto worker = test_support::startWorker("add-and-send", {folder.string(), tableName(0)});
        ASSERT_TRUE(worker->awaitSignal());
        const auto t0 = std::chrono::steady_clock::now();
        worker->release();
        const test_support::Ended ended = worker->wait();
        ASSERT_EQ(ended.exitCode, 0) << ended.out << ended.err;
        reach = long(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count());
    }
    std::mt19937 random(20261215);
    int committedUnsent = 0, elsewhere = 0, kills = 0;
    for (int k = 1; k <= kMostKills && (k <= kKills || committedUnsent < 2); ++k, ++kills) {
        auto worker = test_support::startWorker("add-and-send", {folder.string(), tableName(k)});
        ASSERT_TRUE(worker->awaitSignal());
        worker->release();
        std::this_thread::sleep_for(std::chrono::microseconds(random() % (unsigned long)(reach + 1)));
        worker->kill();
        const test_support::Ended ended = worker->wait();
        std::string last;
        std::istringstream out(ended.out);
        for (std::string line; std::getline(out, line);) {
            ASSERT_NE(line.rfind("fail", 0), 0u) << line;
            last = line;
        }
        ++(last == "committed" ? committedUnsent : elsewhere);
    }
    // A workstation starts: the orders' owed tickets are picked up (on the
    // server once the killed workstations have had the time a live one takes
    // to come back).
    {
        test_support::Workstation ws(folder.string());
        setUpWorkstation(ws);
        EXPECT_EQ(ws.run([&] { sendOwedOrderTickets(ws.rt); }), std::vector<std::string>{});
    }
    const auto counts = printed();
    int lines = 0, printedAgain = 0;
    ASSERT_FALSE(forEach(*store, Record(R::def), 0, StartCond::NotLess, [&](const Record& line) {
                     const std::pair<std::string, int> key{std::string(line.trimmed(R::MESA)),
                                                           std::stoi(std::string(line.trimmed(R::PRODUCTO).substr(1)))};
                     ++lines;
                     EXPECT_EQ(line.sw(R::COMANDA_1_IMPRESA), 1) << key.first << " " << key.second << " left unsent";
                     const int times = counts.contains(key) ? counts.at(key) : 0;
                     EXPECT_GE(times, 1) << key.first << " " << key.second << " never printed";
                     printedAgain += times > 1;
                     return true;
                 }).failed());
    for (const auto& [key, times] : counts) {
        Record line(R::def);
        bool found = false;
        forEach(*store, Record(R::def), 0, StartCond::NotLess, [&](const Record& r) {
            found = found || (r.trimmed(R::MESA) == key.first && r.trimmed(R::PRODUCTO) == "A" + std::to_string(key.second));
            return !found;
        });
        EXPECT_TRUE(found) << key.first << " " << key.second << " printed, never committed";
    }
    std::vector<std::string> owed;
    ASSERT_FALSE(kitchen::findOwedOrders(*store, owed).failed());
    EXPECT_TRUE(owed.empty());
    std::cout << kills << " kills, " << lines << " order lines: " << committedUnsent
              << " between a line's commit and its ticket, " << elsewhere << " elsewhere; " << printedAgain
              << " lines printed twice" << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Stores, OwedOrderTicketsKilled,
                         ::testing::Values(store_testing::Backend::Embedded, store_testing::Backend::Server),
                         store_testing::backendName);

} // namespace
} // namespace ludramek
