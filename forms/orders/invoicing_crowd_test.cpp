// Cashiers invoicing at once on one installation: the demonstration's
// records and device stand-ins, cash boxes 01 (non-fiscal, customer data
// first), 03 (the Bixolon fiscal printer, its two workstations sharing the
// printer's files) and 04 (the Epson one), every workstation a process of its
// own driving the real screens headless and answering every box as a cashier
// would. Every workstation ends its rounds: none crashes, none stays busy
// without a word (a wait it tells the person about is no stall), and every
// round is paid or the screens said why not.
//
// CI runs four cashiers (the two of box 03 among them) for one round on both
// stores. The crowd of eight for many rounds is the disabled test below
// (bench/crowd.sh runs it).
#include "app/headless.h"
#include "app/installation.h"
#include "app/runtime.h"
#include "app/testing/demo_install.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/facturas_t.h"
#include "data/testing/child_process.h"
#include "data/testing/pg_server.h"
#include "data/testing/scratch_store.h"
#include "data/testing/store.h"
#include "forms/all_forms.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>

namespace ludramek {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// One cashier of the demonstration: the access key, and whether the cash box
// asks for the customer's data before the payment (box 01) or prints on a
// fiscal printer before it (boxes 03 and 04).
struct Cashier {
    std::string key;
    bool customerFirst;
};
const Cashier kBox01{"1111", true}, kBox03{"7777", false}, kBox04{"8888", false};

// One workstation: INSTALLATION KEY CUSTOMER-FIRST TABLE ROUNDS BOUND-MS
// PAUSE (how long its screen may stay busy without a sign of life; the
// round before which it waits on the map for the test, -1 none). Each
// round it takes table TABLE of the map, touches its products, invoices and
// pays the total in bolívares. It prints "message TEXT" for every box shown
// (a question is answered yes), "wait TEXT" for every wait told, "paid",
// "unpaid FORM" for a round the screens ended elsewhere (it goes back to the
// map), "stall TEXT" for a step busy without a word past the screen's bound,
// "first ok" or "first failed" for its first action after the pause (failed
// when a box named a problem), and at its end "actions N" and "step
// SECONDS" for its longest step.
int cashier(const std::vector<std::string>& args, test_support::WorkerChannel& me) {
    const std::string key = args.at(1);
    const bool customerFirst = args.at(2) == "1";
    const int table = std::stoi(args.at(3)), rounds = std::stoi(args.at(4));
    const std::chrono::milliseconds bound(std::stoll(args.at(5)));
    const int pause = std::stoi(args.at(6));
    std::string error;
    auto inst = Installation::open(args.at(0), std::nullopt, error);
    if (!inst) {
        std::cout << "failed " << error << "\n";
        return 2;
    }
    registerAllForms();
    HeadlessHost host;
    host.setIdleBound(bound);
    Runtime rt(host, *inst->store, inst->session, *inst->clock, inst->paths, inst->commands);
    host.attach(rt);
    auto top = [&] { return host.top() ? host.top()->programName() : std::string(); };
    double longest = 0;
    size_t logged = 0;
    int actions = 0;
    bool afterPause = false;
    // One person's action and the boxes it brings up.
    auto act = [&](const std::function<void()>& action) {
        const auto start = Clock::now();
        ++actions;
        bool problem = false;
        try {
            action();
            while (const Message* m = host.pendingMessage()) {
                std::cout << "message " << m->text << "\n";
                problem = problem || m->text.rfind("Problemas", 0) == 0;
                host.answer(m->buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Yes);
            }
            if (std::exchange(afterPause, false)) std::cout << (problem ? "first failed\n" : "first ok\n");
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            if (what.find("without a word") == std::string::npos) throw;
            std::cout << "stall " << what << "\n";
        }
        longest = std::max(longest, std::chrono::duration<double>(Clock::now() - start).count());
        for (; logged < host.log.size(); ++logged)
            if (host.log[logged].rfind("wait: ", 0) == 0) std::cout << "wait " << host.log[logged].substr(6) << "\n";
    };
    auto typeInto = [&](const std::string& box, int index, const std::string& text) {
        act([&] { host.focus(box, index); });
        for (char ch : text) act([&] { host.key(static_cast<unsigned char>(ch)); });
    };
    try {
        act([&] { host.start("FRMACCESO"); });
        act([&] { host.type("txtClave", key); });
        act([&] { host.key(keys::Enter); });
        for (int round = 0; round < rounds; ++round) {
            if (round == pause) {
                me.signal();
                me.awaitParent();
                afterPause = true;
            }
            act([&] { host.click("mesa", table); });
            if (top() == "FRMESCOGERMESONERO") act([&] { host.click("mesonero", 2); });
            if (top() == "FRMPEDIDOS") {
                if (customerFirst) {
                    for (int i = 0; i < 2; ++i) {
                        act([&] { host.type("txtProducto", "E01"); });
                        act([&] { host.key(keys::Enter); });
                    }
                    act([&] { host.key(keys::functionKey(10)); });
                    if (top() == "FRMDATOSCLIENTE") {
                        typeInto("txtDatosCliente", 1, "J298765432");
                        act([&] { host.key(keys::Enter); });
                        act([&] { host.click("btnAceptar"); });
                    }
                } else {
                    // Two papelones and a whisky, as the fiscal demonstration takes them.
                    for (int item : {5, 1, 1}) act([&] { host.click("Pedido", item); });
                    act([&] { host.click("BtnGrupos"); });
                    for (int item : {6, 1}) act([&] { host.click("Pedido", item); });
                    act([&] { host.click("btnFacturar"); });
                }
            }
            if (top() == "FRMCANCELACION") {
                typeInto("txtMonto", 1, host.top()->c("lblTotalFactura").caption);
                act([&] { host.click("btnAceptar"); });
            }
            if (top() == "FRMESCOGERMESA") {
                std::cout << "paid\n";
                continue;
            }
            std::cout << "unpaid " << top() << "\n";
            for (int tries = 0; tries < 4 && top() != "FRMESCOGERMESA"; ++tries)
                act([&] { top() == "FRMPEDIDOS" ? host.click("BtnMesas") : host.closeWindow(); });
        }
    } catch (const std::exception& e) {
        std::cout << "failed " << e.what() << " (" << top() << ")\n";
        return 2;
    }
    std::cout << "actions " << actions << "\n";
    std::cout << "step " << longest << "\n";
    return 0;
}

const bool kRegistered = test_support::registerWorker("crowd-cashier", &cashier);

// What the workstations of one crowd said.
struct CrowdFigures {
    int rounds = 0, paid = 0, unpaid = 0, stalls = 0, crashes = 0, waits = 0;
    int actions = 0;
    std::vector<std::string> problemBoxes;   // boxes that named a problem ("Problemas con ...")
    int firstFailed = 0;     // first actions after the server's restart that met one
    double longestStep = 0;
    int printerRefusals = 0;   // boxes that sent a cashier away over another workstation's printer
    std::vector<std::string> problems;   // each workstation that did not end well, and why
};

class InvoicingCrowd : public ::testing::TestWithParam<store_testing::Backend> {
protected:
    void SetUp() override {
        test_support::DemoInstall how;
        if (GetParam() == store_testing::Backend::Server) {
            std::string why;
            const auto conninfo = test_support::freshServerStore(why);
            if (!conninfo) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
            how.server = *conninfo;
        }
        install = root.path / "CAJAS";
        ASSERT_TRUE(test_support::makeDemoInstallation(install, how));
    }

    // Each cashier on a table of its own, all at once, for `rounds` rounds;
    // a screen may stay busy `bound` without a sign of life. With
    // `restartBefore` (a round) every workstation waits on its map before
    // that round until the server has restarted.
    CrowdFigures crowd(const std::vector<Cashier>& cashiers, int rounds,
                       std::chrono::seconds bound = std::chrono::seconds(60), int restartBefore = -1) {
        std::vector<std::unique_ptr<test_support::ChildProcess>> workstations;
        for (size_t i = 0; i < cashiers.size(); ++i)
            workstations.push_back(test_support::startWorker(
                "crowd-cashier", {install.string(), cashiers[i].key, cashiers[i].customerFirst ? "1" : "0",
                                  std::to_string(i + 1), std::to_string(rounds),
                                  std::to_string(std::chrono::milliseconds(bound).count()),
                                  std::to_string(restartBefore)}));
        CrowdFigures out;
        if (restartBefore >= 0) {
            bool all = true;
            for (auto& w : workstations) all = w->awaitSignal() && all;
            std::string why;
            if (!all) out.problems.push_back("a workstation ended before the restart");
            else if (!test_support::restartServer(why)) out.problems.push_back("the server did not restart: " + why);
            for (auto& w : workstations) w->release();
        }
        for (size_t i = 0; i < workstations.size(); ++i) {
            const test_support::Ended ended = workstations[i]->wait();
            const std::string who = "workstation " + std::to_string(i + 1) + " (" + cashiers[i].key + ")";
            if (ended.exitCode == -1) ++out.crashes;
            if (ended.exitCode != 0) out.problems.push_back(who + " ended with " + std::to_string(ended.exitCode) +
                                                            ":\n" + ended.out + ended.err);
            std::istringstream lines(ended.out);
            bool saidWhy = false;
            for (std::string line; std::getline(lines, line);) {
                if (line.rfind("message ", 0) == 0) saidWhy = true;
                if (line.rfind("message Problemas", 0) == 0) out.problemBoxes.push_back(who + ": " + line.substr(8));
                if (line.rfind("message Impresora", 0) == 0 && line.find("ocupada por otra estación") != std::string::npos)
                    ++out.printerRefusals;
                if (line == "first failed") ++out.firstFailed;
                if (line.rfind("actions ", 0) == 0) out.actions += std::stoi(line.substr(8));
                if (line == "paid") {
                    ++out.paid;
                    saidWhy = false;
                }
                if (line.rfind("unpaid ", 0) == 0) {
                    ++out.unpaid;
                    if (!saidWhy) out.problems.push_back(who + ": a round ended unpaid without a word");
                    saidWhy = false;
                }
                if (line.rfind("wait ", 0) == 0) ++out.waits;
                if (line.rfind("stall ", 0) == 0) {
                    ++out.stalls;
                    out.problems.push_back(who + ": " + line);
                }
                if (line.rfind("step ", 0) == 0) out.longestStep = std::max(out.longestStep, std::stod(line.substr(5)));
            }
        }
        out.rounds = int(cashiers.size()) * rounds;
        return out;
    }

    store_testing::TempFolder root;
    fs::path install;
};

// The invoices of a store, by number.
std::set<std::string> invoiceNumbers(Store& store) {
    std::set<std::string> out;
    for (const Record& r : store_testing::allRecords(store, layout::FACTURAS_T::def))
        out.emplace(r.text(layout::FACTURAS_T::DOCUMENTO));
    return out;
}

// What the invoices written since `before` charged: each line belongs to
// its invoice's table, no order line (its table, time key and product) is
// on two invoices, and each invoice holds whole rounds of its cash box
// (`roundQuantity`: the units a round takes, by the number's first two
// digits; a round whose screens said why it was not paid leaves its order
// for the next round's invoice).
struct Charged {
    int invoices = 0;
    int foreignLines = 0;      // lines of another table than their invoice's
    int chargedTwice = 0;      // order lines on a second invoice
    int notWholeRounds = 0;    // invoices whose units are no whole number of rounds
};
Charged chargedSince(Store& store, const std::set<std::string>& before,
                     const std::map<std::string, Decimal>& roundQuantity) {
    namespace FT = layout::FACTURAS_T;
    namespace FR = layout::FACTURAS_R;
    std::map<std::string, std::string> tableOf;   // new invoice -> its table
    for (const Record& r : store_testing::allRecords(store, FT::def)) {
        const std::string number(r.text(FT::DOCUMENTO));
        if (!before.count(number)) tableOf[number] = r.text(FT::MESA);
    }
    std::map<std::string, Decimal> units;
    std::map<std::string, std::string> invoiceOfLine;   // table, time key, product -> invoice
    Charged out;
    for (const Record& r : store_testing::allRecords(store, FR::def)) {
        const std::string number(r.text(FR::DOCUMENTO));
        const auto it = tableOf.find(number);
        if (it == tableOf.end()) continue;
        if (r.text(FR::MESA) != it->second) ++out.foreignLines;
        const std::string line = std::string(r.text(FR::MESA)) + std::string(r.text(FR::HORA_RENGLON)) +
                                 std::string(r.text(FR::PRODUCTO));
        if (const auto [seen, fresh] = invoiceOfLine.emplace(line, number); !fresh && seen->second != number)
            ++out.chargedTwice;
        units[number] = units.count(number) ? units[number] + r.num(FR::CANTIDAD) : r.num(FR::CANTIDAD);
    }
    out.invoices = int(tableOf.size());
    for (const auto& [number, table] : tableOf) {
        const auto round = roundQuantity.find(number.substr(0, 2));
        const bool whole = units.count(number) && round != roundQuantity.end() && !units[number].isZero() &&
                           (units[number].units() % round->second.units()) == 0;
        out.notWholeRounds += whole ? 0 : 1;
    }
    return out;
}

std::string problemsOf(const CrowdFigures& f) {
    std::string text;
    for (const std::string& p : f.problems) text += p + "\n";
    return text;
}

TEST_P(InvoicingCrowd, EveryCashierEndsItsRoundsWithoutACrashOrASilentStall) {
    const CrowdFigures f = crowd({kBox01, kBox03, kBox03, kBox04}, 1);
    EXPECT_EQ(f.crashes, 0);
    EXPECT_EQ(f.stalls, 0);
    EXPECT_EQ(f.paid + f.unpaid, f.rounds);
    EXPECT_GT(f.paid, 0);
    EXPECT_TRUE(f.problems.empty()) << problemsOf(f);
}

// The crowd of eight, many rounds (LUDRAMEK_CROWD_ROUNDS, 6 unless set),
// each screen let stay busy without a sign of life LUDRAMEK_CROWD_BOUND
// seconds (60 unless set; less stands for a slower machine); with
// LUDRAMEK_CROWD_RESTART=1 the server restarts once, halfway, while every
// workstation waits on its map, and no first action after it may meet the
// lost server. No invoice may charge a line of another table or a line
// another invoice charged: bench/crowd.sh runs it and reads its figures.
TEST_P(InvoicingCrowd, DISABLED_EightCashiersManyRounds) {
    auto asked = [](const char* name, int otherwise) {
        const char* value = std::getenv(name);
        return value ? std::max(1, std::atoi(value)) : otherwise;
    };
    const int rounds = asked("LUDRAMEK_CROWD_ROUNDS", 6);
    const std::chrono::seconds bound(asked("LUDRAMEK_CROWD_BOUND", 60));
    const bool server = GetParam() == store_testing::Backend::Server;
    const char* restartAsked = std::getenv("LUDRAMEK_CROWD_RESTART");
    const bool restart = server && restartAsked && std::string_view(restartAsked) == "1";
    const std::set<std::string> before = invoiceNumbers(*Store::openFolder(install / "DATA"));
    const CrowdFigures f = crowd({kBox01, kBox01, kBox01, kBox03, kBox03, kBox04, kBox04, kBox04}, rounds, bound,
                                 restart ? std::max(1, rounds / 2) : -1);
    // A round takes two units at box 01 and three at the fiscal boxes.
    const Charged charged = chargedSince(*Store::openFolder(install / "DATA"), before,
                                         {{"01", Decimal(2000, 3)}, {"03", Decimal(3000, 3)}, {"04", Decimal(3000, 3)}});
    std::cout << "crowd " << (server ? "server" : "embedded") << " store: 8 workstations x " << rounds << " rounds, "
              << bound.count() << " s bound" << (restart ? ", the server restarted halfway" : "") << ": " << f.paid
              << " paid, " << f.unpaid << " unpaid (said why), " << f.waits << " waits told, " << f.stalls
              << " silent stalls, " << f.crashes << " crashes, longest step " << f.longestStep << " s; "
              << f.actions << " actions, " << f.problemBoxes.size() << " told a problem, " << f.printerRefusals
              << " sent away over another's printer";
    if (restart) std::cout << ", " << f.firstFailed << " of the 8 first actions after the restart failed";
    std::cout << "; " << charged.invoices << " invoices: " << charged.foreignLines << " lines of another table, "
              << charged.chargedTwice << " lines charged twice, " << charged.notWholeRounds
              << " not whole rounds\n";
    for (const std::string& told : f.problemBoxes) std::cout << "  " << told << "\n";
    EXPECT_EQ(f.crashes, 0);
    EXPECT_EQ(f.stalls, 0);
    EXPECT_EQ(f.printerRefusals, 0);
    EXPECT_EQ(f.firstFailed, 0);
    EXPECT_EQ(charged.foreignLines, 0);
    EXPECT_EQ(charged.chargedTwice, 0);
    EXPECT_EQ(charged.notWholeRounds, 0);
    EXPECT_TRUE(f.problems.empty()) << problemsOf(f);
}

INSTANTIATE_TEST_SUITE_P(Stores, InvoicingCrowd,
                         ::testing::Values(store_testing::Backend::Embedded, store_testing::Backend::Server),
                         store_testing::backendName);

} // namespace
} // namespace ludramek
