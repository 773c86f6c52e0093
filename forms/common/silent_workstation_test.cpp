// Workstation A of a restaurant on a machine of its own, cut off from the
// server without a word (its power, its cable, its Wi-Fi): a worker process
// in a network namespace, reaching the throwaway server over TCP through a
// link the test takes down. Workstation B is on the server's machine. The
// real screens are driven headless.
//  - The server ends A's sessions within about half a minute of the cut:
//    A's table and A's kitchen printer go to B, and A's unsent lines are
//    owed at the next log-in, as for a workstation that is gone.
//  - A's step on the cut link is told, within about half a minute, that
//    the server is gone, having written its work once or not at all.
//  - With the link back, A's next step goes on as after a restart: refused
//    where B took the table, never over B's work.
//  - A drop of 3 s costs nothing: A's sessions, hold and step go on.
#include "app/testing/demo_install.h"
#include "data/store_setting.h"
#include "data/testing/child_process.h"
#include "data/testing/network_link.h"
#include "data/testing/pg_server.h"
#include "data/testing/scratch_store.h"
#include "forms/all_forms.h"
#include "forms/testing/begin_outage.h"
#include "forms/testing/installed_workstation.h"
#include "forms/testing/table_lock_elsewhere.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace ludramek {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test_support::NetworkLink;
using test_support::orderLines;
using test_support::topOf;
using Workstation = test_support::InstalledWorkstation;
using Args = std::vector<std::string>;

// The bound within which each side finds the other gone, and how long a
// test waits before it calls a side that has not found it stuck.
constexpr auto kFoundWithin = 30s;
constexpr auto kGivenUpAfter = 60s;

double secondsSince(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// What A's screen showed after a step: how long the step took to its end
// or its first box, the boxes it showed (each answered OK) and the form on
// top then. A worker prints a line per step ("step", seconds, form, boxes)
// and, last, one per kitchen ticket it printed ("ticket", its name).
struct Seen {
    double seconds = 0;
    std::string top;
    std::vector<std::string> told;
};
struct Report {
    std::vector<Seen> steps;
    std::vector<std::string> tickets;
};

std::string stepLine(Workstation& w, const std::function<void()>& step) {
    const size_t from = w.host.messages.size();
    const auto start = Clock::now();
    step();
    const double seconds = secondsSince(start);
    while (w.host.pendingMessage()) w.host.answer(MsgAnswer::Ok);
    std::string line = "step\t" + std::to_string(seconds) + "\t" + topOf(w.host);
    for (const std::string& text : test_support::messagesFrom(w.host, from)) line += "\t" + text;
    return line + "\n";
}

std::string ticketLines(const Workstation& w) {
    std::string lines;
    for (const std::string& ticket : w.kitchenTickets()) lines += "ticket\t" + ticket + "\n";
    return lines;
}

Report reportOf(const std::string& out) {
    Report report;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string kind, field;
        std::getline(fields, kind, '\t');
        if (kind == "ticket") {
            std::getline(fields, field);
            report.tickets.push_back(field);
            continue;
        }
        Seen s;
        std::getline(fields, field, '\t');
        s.seconds = std::atof(field.c_str());
        std::getline(fields, s.top, '\t');
        while (std::getline(fields, field, '\t')) s.told.push_back(field);
        report.steps.push_back(std::move(s));
    }
    return report;
}

// A worker's start: in the link's namespace, its forms known, its
// workstation logged in from installation args[1].
std::unique_ptr<Workstation> startBehindTheLink(const Args& args) {
    std::string why;
    if (!NetworkLink::enter(args.at(0), why)) throw std::runtime_error(why);
    registerAllForms();
    return std::make_unique<Workstation>(args.at(1), 0, "1111");
}

// The quantity dialog of a line of D01, answered: three, accepted.
void answerTheQuantity(Workstation& w) {
    w.host.click("btnAcceso", 3);
    w.host.click("btnAceptar");
}

// A on table S04 with E01 unsent, in the quantity dialog of D01 when the
// link is cut; told, then A's next line once the link is back; then on S05,
// a line of D01 whose quantity is answered as the link drops for 3 s, and
// the screen left once the test has looked.
int tableBehindTheLink(const Args& args, test_support::WorkerChannel& me) {
    auto wa = startBehindTheLink(args);
    wa->open("S04");
    wa->line("E01");
    wa->line("D01");
    if (topOf(wa->host) != "FRMCANTIDAD") return 3;
    me.signal();   // cut
    me.awaitParent();
    std::cout << stepLine(*wa, [&] { answerTheQuantity(*wa); });
    me.signal();   // back
    me.awaitParent();
    std::cout << stepLine(*wa, [&] { wa->line("E03"); });
    wa->open("S05");
    wa->line("D01");
    if (topOf(wa->host) != "FRMCANTIDAD") return 3;
    me.signal();   // a drop of 3 s
    me.awaitParent();
    std::cout << stepLine(*wa, [&] { answerTheQuantity(*wa); });
    me.signal();
    me.awaitParent();
    wa->host.click("BtnMesas");
    return 0;
}

// A on table S04 sends E01 to the kitchen; each print of its sends pauses
// (printer 02's send lock held) until the test lets it go on. The link is
// cut at the first; told, A sends again once the link is back; then E03,
// whose send goes on as the link drops for 3 s. Last, the tickets A
// printed.
int printerBehindTheLink(const Args& args, test_support::WorkerChannel& me) {
    auto wa = startBehindTheLink(args);
    wa->programs->before = [&](const std::string& line) {
        if (line.find("COMANDAS\\") == std::string::npos) return;
        me.signal();
        me.awaitParent();
    };
    wa->open("S04");
    wa->line("E01");
    const auto send = [&] { wa->host.click("btnEnviarComandas"); };
    std::cout << stepLine(*wa, send);   // cut at the print
    me.signal();                        // again, the link still down
    me.awaitParent();
    std::cout << stepLine(*wa, send);
    me.signal();                        // back
    me.awaitParent();
    std::cout << stepLine(*wa, send);
    wa->line("E03");
    std::cout << stepLine(*wa, send);   // a drop of 3 s at the print
    std::cout << ticketLines(*wa);
    me.signal();
    me.awaitParent();
    return 0;
}

const bool kRegistered = test_support::registerWorker("table-behind-the-link", &tableBehindTheLink) &&
                         test_support::registerWorker("printer-behind-the-link", &printerBehindTheLink);

// A's installation behind the link (its store named over TCP, as another
// machine names the server) and B's on the server's machine, on a fresh
// schema of the throwaway server. D01 asks for its quantity.
class SilentWorkstation : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("LUDRAMEK_TEST_PG")) GTEST_SKIP() << "runs on a throwaway server only";
        std::string why;
        link = NetworkLink::make(why);
        if (!link) GTEST_SKIP() << "no network link to cut here: " << why;
        if (!test_support::listenAlsoOn(link->serverAddress(), link->workstationAddress(), why)) {
            if (!test_support::freshServerStore(why)) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
            FAIL() << why;
        }
        server = test_support::freshServerStore(why);
        ASSERT_TRUE(server) << why;
        const auto adjusted = [](nlohmann::json& doc) {
            if (doc.contains("PRODUCTOS"))
                for (nlohmann::json& product : doc["PRODUCTOS"])
                    if (product["CODIGO"] == "D01") product["PEDIR-CANTIDAD"] = 1;
        };
        ASSERT_TRUE(test_support::makeDemoInstallation(a, {.adjust = adjusted, .server = *server}));
        ASSERT_TRUE(test_support::addWorkstationInstallation(b, a));
        ASSERT_TRUE(writeStoreSetting(a / "DATA", {StoreSetting::Backend::Server,
                                                   test_support::overTcp(*server, link->serverAddress())}));
        registerAllForms();
    }

    std::unique_ptr<test_support::ChildProcess> startA(const std::string& worker) {
        return test_support::startWorker(worker, {link->name(), a.string()});
    }
    // A's sessions on the server (all from A's address).
    std::vector<int> sessionsOfA() { return test_support::sessionsFrom(*server, link->workstationAddress()); }
    // The cut: the link goes down, and `a` goes on.
    Clock::time_point cut(test_support::ChildProcess& wa) {
        link->down();
        const auto at = Clock::now();
        wa.release();
        return at;
    }
    // Seconds from `from` until every one of A's sessions `ofA` is gone
    // from the server; a failure when one is still there after a minute.
    double secondsUntilGone(const std::vector<int>& ofA, Clock::time_point from) {
        EXPECT_FALSE(ofA.empty());
        EXPECT_TRUE(test_support::sessionsEnd(ofA, kGivenUpAfter)) << "A's sessions still stand";
        return secondsSince(from);
    }
    // A drop of 3 s as `a` goes on.
    void dropFor3s(test_support::ChildProcess& wa) {
        link->down();
        wa.release();
        std::this_thread::sleep_for(3s);   // the drop itself, not a wait for a state
        link->up();
    }

    std::unique_ptr<NetworkLink> link;
    std::optional<std::string> server;
    store_testing::TempFolder root;
    const fs::path a = root.path / "A", b = root.path / "B";
};

// Whether every one of `sessions` is among `now`.
bool stillThere(const std::vector<int>& sessions, const std::vector<int>& now) {
    return std::all_of(sessions.begin(), sessions.end(),
                       [&](int pid) { return std::find(now.begin(), now.end(), pid) != now.end(); });
}

TEST_F(SilentWorkstation, ItsTableGoesToAnotherAndItsStepIsToldWithinHalfAMinuteAndAShortDropCostsNothing) {
    auto wa = startA("table-behind-the-link");
    ASSERT_TRUE(wa->awaitSignal(kGivenUpAfter)) << wa->wait().err;
    // A holds S04 and waits in the quantity dialog of a line: the link is
    // cut, and A answers.
    const std::vector<int> ofA = sessionsOfA();
    const auto cutAt = cut(*wa);
    const double letGo = secondsUntilGone(ofA, cutAt);
    EXPECT_LE(letGo, kFoundWithin.count()) << "the server let A's sessions go only after " << letGo << " s";
    {
        // B's log-in prints A's unsent line as owed; B opens S04.
        Workstation wb(b, 1, "3333");
        EXPECT_EQ(wb.kitchenTickets(), std::vector<std::string>{"02-00000001"});
        wb.open("S04");
        EXPECT_EQ(topOf(wb.host), "FRMPEDIDOS");
        EXPECT_EQ(test_support::messagesFrom(wb.host, 0), std::vector<std::string>{});
        wb.line("E02");
        wb.host.click("btnEnviarComandas");
        wb.host.click("BtnMesas");
    }
    ASSERT_TRUE(wa->awaitSignal(kGivenUpAfter)) << "A's step still waits";
    // With the link back, A's next line on S04.
    link->up();
    wa->release();
    ASSERT_TRUE(wa->awaitSignal(kGivenUpAfter));
    // A's line of D01 never left A; neither it nor A's next line was
    // written over B's work.
    EXPECT_EQ(orderLines(a, "S04"), (std::vector<std::string>{"E01", "E02"}));

    // A holds S05 and waits in the quantity dialog of a line: the link
    // drops for 3 s as A answers.
    const std::vector<int> beforeTheDrop = sessionsOfA();
    dropFor3s(*wa);
    ASSERT_TRUE(wa->awaitSignal(kGivenUpAfter));
    EXPECT_TRUE(stillThere(beforeTheDrop, sessionsOfA()));
    EXPECT_EQ(floortest::tableLockElsewhere(b, "S05"), "99");
    EXPECT_EQ(orderLines(a, "S05"), std::vector<std::string>{"D01"});
    wa->release();

    const auto ended = wa->wait();
    ASSERT_EQ(ended.exitCode, 0) << ended.err;
    const Report seen = reportOf(ended.out);
    ASSERT_EQ(seen.steps.size(), 3u) << ended.out;
    const Seen &cutOff = seen.steps[0], &back = seen.steps[1], &dropped = seen.steps[2];
    EXPECT_LE(cutOff.seconds, kFoundWithin.count());
    EXPECT_EQ(cutOff.told, std::vector<std::string>{testing::kServerLostNothingChanged});
    EXPECT_EQ(cutOff.top, "FRMPEDIDOS");
    EXPECT_EQ(back.told, std::vector<std::string>{"Mesa bloqueada por otra estación!"});
    EXPECT_EQ(back.top, "FRMESCOGERMESA");
    EXPECT_EQ(dropped.told, std::vector<std::string>{});
    EXPECT_EQ(dropped.top, "FRMPEDIDOS");
}

TEST_F(SilentWorkstation, ItsKitchenPrinterGoesToAnotherAndItsTicketIsToldWithinHalfAMinuteAndAShortDropCostsNothing) {
    auto wa = startA("printer-behind-the-link");
    Workstation wb(b, 1, "3333");
    wb.open("S05");
    wb.line("E02");
    ASSERT_EQ(topOf(wb.host), "FRMPEDIDOS");
    // A prints E01's ticket on printer 02, holding the printer's send lock:
    // the link is cut, and B sends E02 to printer 02.
    ASSERT_TRUE(wa->awaitSignal(kGivenUpAfter)) << wa->wait().err;
    const std::vector<int> ofA = sessionsOfA();
    const auto cutAt = cut(*wa);
    wb.host.click("btnEnviarComandas");
    const double bPrinted = secondsSince(cutAt);
    EXPECT_LE(bPrinted, kFoundWithin.count()) << "B printed only after " << bPrinted << " s";
    EXPECT_TRUE(wb.host.waited) << "B never found the printer held";
    EXPECT_EQ(test_support::messagesFrom(wb.host, 0), std::vector<std::string>{});
    // A's ticket took number 1 before it printed: B's is the next.
    EXPECT_EQ(wb.kitchenTickets(), std::vector<std::string>{"02-00000002"});
    EXPECT_TRUE(test_support::sessionsEnd(ofA, 0ms)) << "A's sessions still stand";

    ASSERT_TRUE(wa->awaitSignal(kGivenUpAfter)) << "A's step still waits";
    // A sends again, the link still down.
    wa->release();
    ASSERT_TRUE(wa->awaitSignal(kGivenUpAfter)) << "A's step still waits";
    // With the link back, A sends again.
    link->up();
    wa->release();
    ASSERT_TRUE(wa->awaitSignal(kGivenUpAfter));
    wa->release();

    // A sends E03 and prints its ticket, holding the send lock, when B
    // sends E04 and waits for the printer: the link drops for 3 s as A
    // goes on. A keeps the printer throughout: its ticket is numbered
    // before B's.
    wb.line("E04");
    ASSERT_TRUE(wa->awaitSignal(kGivenUpAfter));
    const std::vector<int> beforeTheDrop = sessionsOfA();
    wb.host.waited = false;
    std::thread bSends([&] { wb.host.click("btnEnviarComandas"); });
    for (const auto giveUp = Clock::now() + kGivenUpAfter; !wb.host.waited && Clock::now() < giveUp;)
        std::this_thread::yield();
    EXPECT_TRUE(wb.host.waited) << "B never found the printer held";
    dropFor3s(*wa);
    bSends.join();
    ASSERT_TRUE(wa->awaitSignal(kGivenUpAfter));
    EXPECT_TRUE(stillThere(beforeTheDrop, sessionsOfA()));
    EXPECT_EQ(test_support::messagesFrom(wb.host, 0), std::vector<std::string>{});
    EXPECT_EQ(wb.kitchenTickets(), (std::vector<std::string>{"02-00000002", "02-00000005"}));
    wa->release();

    const auto ended = wa->wait();
    ASSERT_EQ(ended.exitCode, 0) << ended.err;
    const Report seen = reportOf(ended.out);
    ASSERT_EQ(seen.steps.size(), 4u) << ended.out;
    const Seen &cutOff = seen.steps[0], &again = seen.steps[1], &back = seen.steps[2], &dropped = seen.steps[3];
    EXPECT_LE(cutOff.seconds, kFoundWithin.count());
    EXPECT_EQ(cutOff.told, std::vector<std::string>{testing::kServerLostNothingChanged +
                                                     " Los renglones quedan sin enviar a la cocina."});
    EXPECT_LE(again.seconds, kFoundWithin.count());
    // The lost server is met at the cash box's read, before the kitchen
    // pass or by the pass before it counted its lines (which then stay
    // unsent, and it says so), as the link's loss is found.
    const std::string lostAtCashBox = testing::serverLostAt("CAJAS");
    const std::vector<std::string> toldSo[] = {{lostAtCashBox},
                                               {lostAtCashBox + " Los renglones quedan sin enviar a la cocina."}};
    EXPECT_TRUE(again.told == toldSo[0] || again.told == toldSo[1])
        << (again.told.empty() ? std::string("nothing told") : again.told.front());
    EXPECT_EQ(back.told, std::vector<std::string>{});
    EXPECT_EQ(dropped.told, std::vector<std::string>{});
    // A's first ticket was printed with its number and never marked: its
    // line went again with a number of its own, after B's. No two tickets
    // of the printer carry one number.
    EXPECT_EQ(seen.tickets, (std::vector<std::string>{"02-00000001", "02-00000003", "02-00000004"}));
    std::vector<std::string> every = seen.tickets;
    for (const std::string& ticket : wb.kitchenTickets()) every.push_back(ticket);
    std::sort(every.begin(), every.end());
    EXPECT_EQ(std::adjacent_find(every.begin(), every.end()), every.end()) << "a number printed twice";
}

} // namespace
} // namespace ludramek
