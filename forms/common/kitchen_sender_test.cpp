// Who prints a kitchen ticket, and with which number, when workstations meet
// on a kitchen printer, or a sender's sessions end, stops or dies in the
// middle of its send: the real screens driven headless, on both stores.
// Workstation A (its server sessions named, so that they can be ended alone)
// and workstation B of one demonstration restaurant; on one machine both on
// A's installation, on a server B on an installation of its own.
//  - No two tickets of a printer carry one number, whatever ends a session
//    and whenever another workstation sends.
//  - A line goes out from another workstation only once its sender is gone
//    (its process killed; on a server, away longer than the bound); while
//    it stands, whatever it waits for, its lines are its own, and a log-in
//    goes on without them.
//  - A sender back after the bound finds its table taken and blocks
//    nobody: its line goes out at most twice (its own print and the owed
//    one), never a third time.
#include "app/testing/demo_install.h"
#include "app/testing/headless_driving.h"
#include "data/layouts/consecutivos.h"
#include "data/record_read.h"
#include "data/store_setting.h"
#include "data/testing/child_process.h"
#include "data/testing/golden.h"
#include "data/testing/pg_server.h"
#include "data/testing/scratch_store.h"
#include "data/testing/store.h"
#include "forms/all_forms.h"
#include "forms/testing/installed_workstation.h"
#include "printing/kitchen/printer_send_lock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ludramek {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test_support::topOf;
using Workstation = test_support::InstalledWorkstation;

constexpr const char* kTagA = "ws-a";
// The dishes of the rows, as their tickets name them: the kitchen's
// (printer 02), the grill's (05) and the bar's (03).
constexpr std::string_view kTequenos = "TEQUE", kEmpanadas = "EMPANADAS", kPuntaTrasera = "PUNTA TRASERA",
                           kPapelon = "PAPEL";

// What the kitchen printers printed, every workstation's tickets together:
// each ticket's printer and number ("02-00000001") and its text, read as it
// went to the printer.
class Kitchen {
public:
    // Keeps the tickets `ws` prints; `also` (when given) runs next, on every
    // program line.
    void watch(Workstation& ws, std::function<void(const std::string&)> also = nullptr) {
        ws.programs->before = [this, &ws, also = std::move(also)](const std::string& line) {
            if (const size_t at = line.find("COMANDAS\\"); at != std::string::npos) {
                const std::string file = line.substr(at, line.find(' ', at) - at);
                const auto path = ws.inst->paths.resolve(file);
                std::lock_guard<std::mutex> hold(m_);
                tickets_.push_back({line.substr(at + 12, 11), path ? testing::readBytes(*path) : std::string()});
            }
            if (also) also(line);
        };
    }
    // The tickets' printers and numbers, in order.
    std::vector<std::string> numbers() const {
        std::lock_guard<std::mutex> hold(m_);
        std::vector<std::string> out;
        for (const auto& [number, text] : tickets_) out.push_back(number);
        std::sort(out.begin(), out.end());
        return out;
    }
    // Whether a number went out on two tickets.
    bool aNumberTwice() const {
        const std::vector<std::string> all = numbers();
        return std::adjacent_find(all.begin(), all.end()) != all.end();
    }
    // How many tickets name `dish`.
    int naming(std::string_view dish) const {
        std::lock_guard<std::mutex> hold(m_);
        int n = 0;
        for (const auto& [number, text] : tickets_) n += text.find(dish) != std::string::npos;
        return n;
    }

private:
    mutable std::mutex m_;
    std::vector<std::pair<std::string, std::string>> tickets_;
};

// A ticket's printer and number as its file names them ("02-00000001").
std::string ticket(int printer, int number) {
    char name[16];
    std::snprintf(name, sizeof name, "%02d-%08d", printer, number);
    return name;
}

// Waits, without a bound of its own, until `done`: what it waits for is a
// step another thread drives, whose own bounds end it.
void awaitState(const std::function<bool()>& done) {
    while (!done()) std::this_thread::yield();
}

class KitchenSender : public ::testing::TestWithParam<store_testing::Backend> {
protected:
    void SetUp() override {
        test_support::DemoInstall how;
        if (onServer()) {
            std::string why;
            server = test_support::freshServerStore(why);
            if (!server) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
            how.server = *server;
        }
        ASSERT_TRUE(test_support::makeDemoInstallation(a, how));
        registerAllForms();
        if (!onServer()) return;
        ASSERT_TRUE(test_support::addWorkstationInstallation(b, a));
        ASSERT_TRUE(writeStoreSetting(a / "DATA", {StoreSetting::Backend::Server,
                                                   *server + " application_name=" + kTagA}));
    }
    bool onServer() const { return GetParam() == store_testing::Backend::Server; }
    // B's installation: on one machine A's own.
    fs::path installOfB() const { return onServer() ? b : a; }
    // Every session of A ends, as an administrator, a pooler or the server
    // giving up a silent peer ends them: its lock sessions, then the rest.
    // Nothing on one machine, where no session ends but with its process.
    void endEverySessionOfA() {
        if (!onServer()) return;
        test_support::endSessions(*server, kTagA, true);
        test_support::endSessions(*server, kTagA, false);
    }
    // The number printer `printer`'s next ticket takes.
    int nextNumber(int printer) {
        auto store = Store::openFolder(a / "DATA");
        Record counters(layout::CONSECUTIVOS::def);
        counters.setText(layout::CONSECUTIVOS::CLAVE, "01");
        EXPECT_TRUE(readRecord(*store, counters).found());
        return int(counters.num(layout::CONSECUTIVOS::CONTADOR_COMANDAS[size_t(printer - 1)]).toInt());
    }
    // `ws` on the order screen of `table`, with unsent lines of `products`.
    static void unsentLines(Workstation& ws, const std::string& table, const std::vector<std::string>& products) {
        ws.open(table);
        for (const std::string& product : products) ws.line(product);
        ASSERT_EQ(topOf(ws.host), "FRMPEDIDOS");
    }

    std::optional<std::string> server;
    store_testing::TempFolder root;
    const fs::path a = root.path / "A", b = root.path / "B";
    int minute = 0;
};

// A prints E01 on printer 02 when every session of A ends, and B sends E02
// to printer 02 at once, 300 ms or 2 s later: A's ticket keeps its number,
// B's takes the next, each line is printed once and nobody is told a thing.
TEST_P(KitchenSender, EverySessionOfAPrintingSenderEndsAndAnotherSendsToItsPrinter) {
    const std::chrono::milliseconds afters[] = {0ms, 300ms, 2000ms};
    const char* tables[][2] = {{"S01", "S02"}, {"S03", "S04"}, {"S05", "S06"}};
    for (size_t i = 0; i < std::size(afters); ++i) {
        SCOPED_TRACE("B sends " + std::to_string(afters[i].count()) + " ms after");
        Workstation wa(a, minute++, "1111"), wb(installOfB(), minute++, "3333");
        wa.host.lookWhileWaiting(true);
        wb.host.lookWhileWaiting(true);
        unsentLines(wa, tables[i][0], {"E01"});
        unsentLines(wb, tables[i][1], {"E02"});
        Kitchen kitchen;
        std::atomic<bool> bPrinted{false};
        kitchen.watch(wb, [&](const std::string& line) { bPrinted = bPrinted || line.find("COMANDAS\\") != std::string::npos; });
        std::thread bSends;
        kitchen.watch(wa, [&](const std::string& line) {
            if (bSends.joinable() || line.find("COMANDAS\\") == std::string::npos) return;
            endEverySessionOfA();
            const auto ended = Clock::now();
            bSends = std::thread([&, ended, after = afters[i]] {
                std::this_thread::sleep_until(ended + after);   // when B sends: the row's moment
                wb.host.click("btnEnviarComandas");
            });
            // A's print goes on once B met the printer held, or printed.
            awaitState([&] { return wb.host.waited || bPrinted; });
        });
        const size_t shownA = wa.host.messages.size(), shownB = wb.host.messages.size();
        const int next = nextNumber(2);
        wa.host.click("btnEnviarComandas");
        bSends.join();
        EXPECT_EQ(kitchen.numbers(), (std::vector<std::string>{ticket(2, next), ticket(2, next + 1)}));
        EXPECT_EQ(kitchen.naming(kTequenos), 1);
        EXPECT_EQ(kitchen.naming(kEmpanadas), 1);
        EXPECT_EQ(test_support::messagesFrom(wa.host, shownA), std::vector<std::string>{});
        EXPECT_EQ(test_support::messagesFrom(wb.host, shownB), std::vector<std::string>{});
        // Both lines marked sent: another send prints nothing.
        wa.host.click("btnEnviarComandas");
        wb.host.click("btnEnviarComandas");
        EXPECT_EQ(kitchen.numbers().size(), 2u);
    }
}

// The quick-sale box sells a drink whose bar printer (03) another
// workstation holds, and its send waits 10 s, or 40 s (past the longest a
// log-in waited for a printer before), when B logs in: the box's line is
// its own while it waits, so B's log-in prints none of it, tells nothing
// and goes on to the map; once the printer is free the box prints it, once.
TEST_P(KitchenSender, AQuickSaleWaitingForItsPrinterKeepsItsLinesWhileAnotherLogsIn) {
    for (const std::chrono::seconds waits : {10s, 40s}) {
        SCOPED_TRACE("the box waits " + std::to_string(waits.count()) + " s");
        auto other = Store::openFolder(a / "DATA");
        auto held = kitchen::PrinterSendLock::take(*other, 3);
        ASSERT_NE(held, nullptr);
        Workstation box(a, minute++, "4444");
        box.host.lookWhileWaiting(true);
        Kitchen kitchen;
        kitchen.watch(box);
        ASSERT_EQ(topOf(box.host), "FRMPEDIDOS");
        box.line("B01");
        box.invoice();
        ASSERT_EQ(topOf(box.host), "FRMCANCELACION");
        const size_t shownBox = box.host.messages.size();
        std::thread sells([&] { box.pay(); });
        ASSERT_TRUE(box.host.awaitWaitTold(60s)) << "the box never waited for its printer";
        const auto waiting = Clock::now();
        std::this_thread::sleep_until(waiting + waits);   // how long the box has waited: the row's moment
        {
            Workstation wb(installOfB(), minute++, "3333");
            kitchen.watch(wb);
            EXPECT_EQ(topOf(wb.host), "FRMESCOGERMESA");
            EXPECT_EQ(test_support::messagesFrom(wb.host, 0), std::vector<std::string>{});
            EXPECT_EQ(wb.kitchenTickets(), std::vector<std::string>{});
        }
        held.reset();
        sells.join();
        EXPECT_EQ(topOf(box.host), "FRMPEDIDOS");   // ready for the next customer
        EXPECT_EQ(test_support::messagesFrom(box.host, shownBox),
                  std::vector<std::string>{"Desea cancelar el documento?"});
        EXPECT_EQ(kitchen.naming(kPapelon), 1);
        EXPECT_EQ(box.kitchenTickets().size(), 1u);
        EXPECT_FALSE(kitchen.aNumberTwice());
    }
}

// B sends E02 while another workstation prints on printer 02, and waits
// for it, when the server restarts: B connects again and goes on, printing
// its line once, without a word.
class KitchenSenderOnAServer : public KitchenSender {};

TEST_P(KitchenSenderOnAServer, ASendWaitingForAPrinterRidesOutAServerRestart) {
    auto other = Store::openFolder(a / "DATA");
    auto held = kitchen::PrinterSendLock::take(*other, 2);
    ASSERT_NE(held, nullptr);
    Workstation wb(installOfB(), minute++, "3333");
    wb.host.lookWhileWaiting(true);
    Kitchen kitchen;
    kitchen.watch(wb);
    unsentLines(wb, "S07", {"E02"});
    const size_t shown = wb.host.messages.size();
    std::thread sends([&] { wb.host.click("btnEnviarComandas"); });
    ASSERT_TRUE(wb.host.awaitWaitTold(60s)) << "B never waited for the printer";
    std::string why;
    const bool restarted = test_support::restartServer(why);
    held.reset();
    other.reset();
    sends.join();
    if (!restarted) GTEST_SKIP() << "the server cannot be restarted here: " << why;
    EXPECT_EQ(test_support::messagesFrom(wb.host, shown), std::vector<std::string>{});
    EXPECT_EQ(kitchen.naming(kEmpanadas), 1);
    EXPECT_EQ(topOf(wb.host), "FRMPEDIDOS");
    wb.host.click("btnEnviarComandas");
    EXPECT_EQ(kitchen.naming(kEmpanadas), 1);
}

// A sender killed as it prints: its table's line E01 is printed once, by
// the next log-in (on a server once A has stayed away for the bound).
int killedAsItPrints(const std::vector<std::string>& args, test_support::WorkerChannel& me) {
    registerAllForms();
    Workstation wa(args.at(0), std::stoi(args.at(1)), "1111");
    wa.open(args.at(2));
    wa.line("E01");
    wa.programs->before = [&](const std::string& line) {
        if (line.find("COMANDAS\\") == std::string::npos) return;
        me.signal();
        me.awaitParent();   // killed here
    };
    wa.host.click("btnEnviarComandas");
    return 3;
}

const bool kRegistered = test_support::registerWorker("killed-as-it-prints", &killedAsItPrints);

TEST_P(KitchenSender, AKilledSendersLinesArePrintedOnceByTheNextLogIn) {
    auto wa = test_support::startWorker("killed-as-it-prints", {a.string(), std::to_string(minute++), "S08"});
    ASSERT_TRUE(wa->awaitSignal(60s)) << wa->wait().err;
    wa->kill();
    wa->wait();
    Workstation wb(installOfB(), minute++, "3333");
    EXPECT_EQ(topOf(wb.host), "FRMESCOGERMESA");
    EXPECT_EQ(test_support::messagesFrom(wb.host, 0), std::vector<std::string>{});
    const std::vector<std::string> printed = wb.kitchenTickets();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].substr(0, 3), "02-");
    // Nothing is left owed: the next log-in prints nothing.
    Workstation wc(installOfB(), minute++, "3333");
    EXPECT_EQ(wc.kitchenTickets(), std::vector<std::string>{});
}

// A sends E01 (the kitchen's printer, 02) and P01 (the grill's, 05) and
// stops, its first ticket out, as its second goes to the printer: it
// stands still for 4, 6 or 10 s while every session of it ends and B logs
// in. Every number is printed once, and B is never kept waiting beyond the
// bound nor refused a thing. Back within the bound (and always on one
// machine, where a live process keeps its holds) A's lines are its own: B
// prints none, each line goes out once. Back after it, A finds that B took
// its table and printed P01 as owed: A's own ticket went out too, so P01
// is printed twice, never a third time; A is told, and its step ends.
TEST_P(KitchenSender, ASenderStoppedInItsSendWhileItsSessionsEndCollidesWithNobody) {
    const char* tables[][2] = {{"S09", "S10"}, {"S11", "S12"}, {"T01", "T02"}};
    int row = 0;
    for (const std::chrono::seconds stopped : {4s, 6s, 10s}) {
        SCOPED_TRACE("A stands still " + std::to_string(stopped.count()) + " s");
        const bool pastTheBound = onServer() && stopped > kWorkstationGoneAfter;
        const std::string table = tables[row][0], tableOfB = tables[row][1];
        ++row;
        Workstation wa(a, minute++, "1111");   // no look while it waits: it stands still
        unsentLines(wa, table, {"E01", "P01"});
        std::unique_ptr<Workstation> wb;
        std::thread bLogsIn;
        const int minuteOfB = minute++;
        wa.programs->before = [&](const std::string& line) {
            if (bLogsIn.joinable() || line.find("COMANDAS\\") == std::string::npos || line.find("-05-") == std::string::npos)
                return;
            const auto stoppedAt = Clock::now();
            endEverySessionOfA();
            bLogsIn = std::thread([&] { wb = std::make_unique<Workstation>(installOfB(), minuteOfB, "3333"); });
            std::this_thread::sleep_until(stoppedAt + stopped);   // A stands still: the row's moment
        };
        const size_t shownA = wa.host.messages.size();
        wa.host.click("btnEnviarComandas");
        bLogsIn.join();
        ASSERT_TRUE(wb);
        EXPECT_EQ(topOf(wb->host), "FRMESCOGERMESA");
        EXPECT_EQ(test_support::messagesFrom(wb->host, 0), std::vector<std::string>{});
        std::vector<std::string> tickets = wa.kitchenTickets();
        for (const std::string& t : wb->kitchenTickets()) tickets.push_back(t);
        const auto on = [&](std::string_view printer) {
            return std::count_if(tickets.begin(), tickets.end(), [&](const std::string& t) { return t.rfind(printer, 0) == 0; });
        };
        EXPECT_EQ(on("02-"), 1);
        if (pastTheBound) {
            EXPECT_EQ(wb->kitchenTickets().size(), 1u);
            EXPECT_EQ(on("05-"), 2);
            EXPECT_EQ(test_support::messagesFrom(wa.host, shownA),
                      std::vector<std::string>{"Mesa bloqueada por otra estación!"});
            while (wa.host.pendingMessage()) wa.host.answer(MsgAnswer::Ok);
        } else {
            EXPECT_EQ(wb->kitchenTickets(), std::vector<std::string>{});
            EXPECT_EQ(on("05-"), 1);
            EXPECT_EQ(test_support::messagesFrom(wa.host, shownA), std::vector<std::string>{});
            EXPECT_EQ(topOf(wa.host), "FRMPEDIDOS");
            wa.host.click("btnEnviarComandas");
            EXPECT_EQ(wa.kitchenTickets().size(), 2u);
            wa.host.click("BtnMesas");
        }
        std::sort(tickets.begin(), tickets.end());
        EXPECT_EQ(std::adjacent_find(tickets.begin(), tickets.end()), tickets.end()) << "a number printed twice";
        // B goes on at a table of its own, held up by nothing of A's.
        const size_t shownB = wb->host.messages.size();
        unsentLines(*wb, tableOfB, {"E02"});
        wb->host.click("btnEnviarComandas");
        wb->host.click("BtnMesas");
        EXPECT_EQ(test_support::messagesFrom(wb->host, shownB), std::vector<std::string>{});
        EXPECT_EQ(topOf(wb->host), "FRMESCOGERMESA");
        // Nothing of A's is owed any more: the next log-in prints nothing.
        Workstation wc(installOfB(), minute++, "3333");
        EXPECT_EQ(wc.kitchenTickets(), std::vector<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, KitchenSender,
                         ::testing::Values(store_testing::Backend::Embedded, store_testing::Backend::Server),
                         store_testing::backendName);
INSTANTIATE_TEST_SUITE_P(Stores, KitchenSenderOnAServer, ::testing::Values(store_testing::Backend::Server),
                         store_testing::backendName);

} // namespace
} // namespace ludramek
