// Two workstations of one restaurant on the throwaway server, the real
// screens driven headless. Workstation A has a table's order screen open
// when its locks lapse (the server restarts, or an administrator ends A's
// lock sessions) or its data session ends. A's next step either goes on
// with the table still A's, or, when B took the table meanwhile, tells
// "Mesa bloqueada por otra estación!", writes nothing and closes the
// screen: B never works the order at the same time, and no line is charged
// on an invoice it does not belong to. B's log-in never prints A's unsent
// lines as owed while A is at work.
#include "app/headless.h"
#include "app/installation.h"
#include "app/runtime.h"
#include "app/testing/demo_install.h"
#include "app/testing/headless_driving.h"
#include "data/layouts/bloqueo.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/pedidos_r.h"
#include "data/store_setting.h"
#include "data/testing/pg_server.h"
#include "data/testing/scratch_store.h"
#include "data/testing/store.h"
#include "forms/all_forms.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ludramek {
namespace {

namespace fs = std::filesystem;

std::string topOf(const HeadlessHost& host) { return host.top() ? host.top()->programName() : ""; }

// One workstation: its installation opened, its screen thread, its user
// logged in on the table map.
struct Workstation {
    Workstation(const fs::path& install, int minute, const std::string& key) {
        std::string error;
        inst = Installation::open(install, DateTime{2024, 3, 5, 20, minute, 0, 0}, error);
        if (!inst) throw std::runtime_error(error);
        rt = std::make_unique<Runtime>(host, *inst->store, inst->session, *inst->clock, inst->paths, inst->commands);
        host.attach(*rt);
        host.start("FRMACCESO");
        host.type("txtClave", key);
        host.key(keys::Enter);
    }
    ~Workstation() { host.stop(); }
    // From the map: table `code` opened for waiter 2.
    void open(const std::string& code) {
        host.type("txtMesa", code);
        host.key(keys::Enter);
        if (topOf(host) == "FRMESCOGERMESONERO") host.click("mesonero", 2);
    }
    void line(const std::string& product) {
        host.type("txtProducto", product);
        host.key(keys::Enter);
    }
    std::unique_ptr<Installation> inst;
    HeadlessHost host;
    std::unique_ptr<Runtime> rt;
};

// The lines of `table`'s open order, by product.
std::vector<std::string> orderLines(const fs::path& install, const std::string& table) {
    std::vector<std::string> out;
    auto store = Store::openFolder(install / "DATA");
    for (const Record& r : store_testing::allRecords(*store, layout::PEDIDOS_R::def))
        if (r.trimmed(layout::PEDIDOS_R::MESA) == table) out.emplace_back(r.trimmed(layout::PEDIDOS_R::PRODUCTO));
    return out;
}

// The lines of `table`'s invoices, by product.
std::vector<std::string> invoicedLines(const fs::path& install, const std::string& table) {
    std::vector<std::string> out;
    auto store = Store::openFolder(install / "DATA");
    for (const Record& r : store_testing::allRecords(*store, layout::FACTURAS_R::def))
        if (r.trimmed(layout::FACTURAS_R::MESA) == table) out.emplace_back(r.trimmed(layout::FACTURAS_R::PRODUCTO));
    return out;
}

// The status another workstation reads `table`'s lock record with, to
// hold it: "99" while a screen holds the table.
std::string tableLockElsewhere(const fs::path& install, const std::string& table) {
    auto locks = Store::openFolder(install / "DATA")->connect(layout::BLOQUEO::def);
    locks->open(OpenMode::InputOutput);
    Record lock(layout::BLOQUEO::def);
    lock.setText(layout::BLOQUEO::MESA, table);
    locks->read(lock);
    return locks->status();
}

size_t filesIn(const fs::path& folder) {
    size_t n = 0;
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); ++it) ++n;
    return n;
}

enum class Lapse { Restart, LockSessionsEnded, DataSessionEnded };
enum class Step { Line, Invoice, Leave };

constexpr const char* kTagA = "ws-a";

TEST(TableLockLapse, TheNextStepGoesOnWithTheTableStillItsOwnOrWritesNothing) {
    struct Case {
        const char* name;
        Lapse lapse;
        bool bOpensTheTable;   // else B only logs in while A waits
        Step next;
    };
    const Case cases[] = {
        {"restart, B takes the table, A's next line", Lapse::Restart, true, Step::Line},
        {"A's lock sessions ended, B takes the table, A invoices", Lapse::LockSessionsEnded, true, Step::Invoice},
        {"A's lock sessions ended, B takes the table, A leaves", Lapse::LockSessionsEnded, true, Step::Leave},
        {"A's data session ended, B is refused the table, A's next line", Lapse::DataSessionEnded, true,
         Step::Line},
        {"restart, nobody takes the table, A invoices", Lapse::Restart, false, Step::Invoice},
        {"A's lock sessions ended, nobody takes the table, A's next line", Lapse::LockSessionsEnded, false,
         Step::Line},
        {"A's data session ended, nobody takes the table, A leaves", Lapse::DataSessionEnded, false, Step::Leave},
    };
    std::string why;
    const auto server = test_support::freshServerStore(why);
    if (!server) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
    store_testing::TempFolder root;
    const fs::path a = root.path / "A", b = root.path / "B";
    ASSERT_TRUE(test_support::makeDemoInstallation(a, {.server = *server}));
    ASSERT_TRUE(test_support::addWorkstationInstallation(b, a));
    // A's sessions carry its name, so that they can be ended alone.
    ASSERT_TRUE(writeStoreSetting(a / "DATA", {StoreSetting::Backend::Server,
                                               *server + " application_name=" + kTagA}));
    registerAllForms();
    int minute = 0;
    const char* tables[] = {"S01", "S02", "S03", "S04", "S05", "S06", "S07", "S08"};
    int used = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string table = tables[used++];
        Workstation wa(a, minute++, "1111");
        wa.open(table);
        wa.line("E01");
        ASSERT_EQ(topOf(wa.host), "FRMPEDIDOS");
        // Where B takes the table, A's line went to the kitchen already: the
        // screens alone decide what follows. Otherwise it waits unsent, and
        // A looks at its locks while it waits, as a real screen does.
        if (c.bOpensTheTable) wa.host.click("btnEnviarComandas");
        else wa.host.lookWhileWaiting(true);
        const size_t shownA = wa.host.messages.size();

        switch (c.lapse) {
        case Lapse::Restart:
            if (!test_support::restartServer(why)) GTEST_SKIP() << "the server cannot be restarted here: " << why;
            break;
        case Lapse::LockSessionsEnded: ASSERT_GT(test_support::endSessions(*server, kTagA, true), 0); break;
        case Lapse::DataSessionEnded: ASSERT_GT(test_support::endSessions(*server, kTagA, false), 0); break;
        }

        const bool aLosesTheTable = c.bOpensTheTable && c.lapse != Lapse::DataSessionEnded;
        {
            const size_t tickets = filesIn(b / "COMANDAS");
            Workstation wb(b, minute++, "3333");
            ASSERT_EQ(topOf(wb.host), "FRMESCOGERMESA");
            // No line of A's is taken for owed while A is at work.
            EXPECT_EQ(filesIn(b / "COMANDAS"), tickets);
            if (c.bOpensTheTable) {
                const size_t shownB = wb.host.messages.size();
                wb.open(table);
                if (aLosesTheTable) {
                    ASSERT_EQ(topOf(wb.host), "FRMPEDIDOS");
                    wb.line("E02");
                    wb.host.click("BtnMesas");
                } else {
                    EXPECT_EQ(test_support::messagesFrom(wb.host, shownB),
                              std::vector<std::string>{"Mesa bloqueada por otra estación!"});
                    wb.host.answer(MsgAnswer::Ok);
                }
                EXPECT_EQ(topOf(wb.host), "FRMESCOGERMESA");
            }
        }
        const std::vector<std::string> before = orderLines(a, table), invoicedBefore = invoicedLines(a, table);

        std::string endsOn;
        switch (c.next) {
        case Step::Line:
            wa.line("E03");
            endsOn = "FRMPEDIDOS";
            break;
        case Step::Invoice:
            wa.host.key(keys::functionKey(10));
            if (!wa.host.pendingMessage()) {
                test_support::typeInto(wa.host, "txtDatosCliente", 1, "J298765432");
                wa.host.key(keys::Enter);
                wa.host.click("btnAceptar");
            }
            endsOn = "FRMCANCELACION";
            break;
        case Step::Leave:
            wa.host.click("BtnMesas");
            endsOn = "FRMESCOGERMESA";
            break;
        }
        if (aLosesTheTable) {
            EXPECT_EQ(test_support::messagesFrom(wa.host, shownA),
                      std::vector<std::string>{"Mesa bloqueada por otra estación!"});
            wa.host.answer(MsgAnswer::Ok);
            EXPECT_EQ(topOf(wa.host), "FRMESCOGERMESA");
            // Nothing written: the order as B left it, no invoice.
            EXPECT_EQ(orderLines(a, table), before);
            EXPECT_EQ(before, (std::vector<std::string>{"E01", "E02"}));
            EXPECT_EQ(invoicedLines(a, table), invoicedBefore);
            continue;
        }
        EXPECT_EQ(test_support::messagesFrom(wa.host, shownA), std::vector<std::string>{});
        EXPECT_EQ(topOf(wa.host), endsOn);
        switch (c.next) {
        case Step::Line:
            EXPECT_EQ(orderLines(a, table), (std::vector<std::string>{"E01", "E03"}));
            EXPECT_EQ(tableLockElsewhere(b, table), "99");
            wa.host.click("BtnMesas");   // its tickets sent: nothing left owed for the rows after
            break;
        case Step::Invoice: {
            std::vector<std::string> invoiced = invoicedBefore;
            invoiced.emplace_back("E01");
            EXPECT_EQ(invoicedLines(a, table), invoiced);
            EXPECT_TRUE(orderLines(a, table).empty());
            break;
        }
        case Step::Leave:
            // A's close sent its own line's ticket; the order is A's alone.
            EXPECT_EQ(orderLines(a, table), std::vector<std::string>{"E01"});
            break;
        }
    }
}

} // namespace
} // namespace ludramek
