// Two workstations of one restaurant on the throwaway server, the real
// screens driven headless. Workstation A has a table's order screen or
// payment screen open, or waits in the middle of a step (a dialog, the
// scale, a question), when its locks lapse (the server restarts, or an
// administrator ends A's lock sessions) or its data session ends. A's next
// step, or the step it waited in, either goes on with the table still A's,
// or, when B took the table meanwhile, tells "Mesa bloqueada por otra
// estación!", writes nothing and closes the screen: B never works the order
// at the same time, no line is charged on an invoice it does not belong
// to, nothing is paid twice, and none of B's lines is deleted by A. Only a
// restart lets B take the table: while A's data session stands, ending its
// lock sessions takes nothing from it. B's log-in never prints A's unsent
// lines as owed while A is at work.
#include "app/command.h"
#include "app/testing/demo_install.h"
#include "app/testing/headless_driving.h"
#include "data/layouts/facturas_r.h"
#include "data/pg_db.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/pedidos_r.h"
#include "data/layouts/pedidos_t.h"
#include "data/store_setting.h"
#include "data/testing/pg_server.h"
#include "data/testing/scratch_store.h"
#include "data/testing/store.h"
#include "forms/all_forms.h"
#include "forms/testing/installed_workstation.h"
#include "forms/testing/table_lock_elsewhere.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ludramek {
namespace {

using floortest::tableLockElsewhere;

namespace fs = std::filesystem;

using test_support::orderLines;
using test_support::topOf;
using Workstation = test_support::InstalledWorkstation;

// The lines of `table`'s invoices, by product.
std::vector<std::string> invoicedLines(const fs::path& install, const std::string& table) {
    std::vector<std::string> out;
    auto store = Store::openFolder(install / "DATA");
    for (const Record& r : store_testing::allRecords(*store, layout::FACTURAS_R::def))
        if (r.trimmed(layout::FACTURAS_R::MESA) == table) out.emplace_back(r.trimmed(layout::FACTURAS_R::PRODUCTO));
    return out;
}

// Every record of `table`'s order and invoices, headers and lines: what a
// step that writes nothing leaves as it was.
std::vector<std::string> tableRecords(const fs::path& install, const std::string& table) {
    std::vector<std::string> out;
    auto store = Store::openFolder(install / "DATA");
    const std::pair<const FileDef*, const Field*> files[] = {
        {&layout::PEDIDOS_T::def, &layout::PEDIDOS_T::MESA},
        {&layout::PEDIDOS_R::def, &layout::PEDIDOS_R::MESA},
        {&layout::FACTURAS_T::def, &layout::FACTURAS_T::MESA},
        {&layout::FACTURAS_R::def, &layout::FACTURAS_R::MESA},
    };
    for (const auto& [def, mesa] : files)
        for (const Record& r : store_testing::allRecords(*store, *def))
            if (r.trimmed(*mesa) == table) out.emplace_back(r.bytes());
    return out;
}

// `table`'s invoice header, nullopt when it has none.
std::optional<Record> invoiceOf(const fs::path& install, const std::string& table) {
    auto store = Store::openFolder(install / "DATA");
    for (Record& r : store_testing::allRecords(*store, layout::FACTURAS_T::def))
        if (r.trimmed(layout::FACTURAS_T::MESA) == table) return std::move(r);
    return std::nullopt;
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
constexpr const char* kKeyWithoutPrinting = "5555";

// Workstations A and B of the demonstration restaurant on a fresh schema of
// the throwaway server. A's sessions carry its name, so that they can be
// ended alone.
class TableLockLapse : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        server = test_support::freshServerStore(why);
        if (!server) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
        // A cashier who prints no invoice without a supervisor's key; a
        // product that asks for its quantity (D01) and one that asks for its
        // price level (D02); cash box 01 weighs on the scale.
        const auto adjusted = [](nlohmann::json& doc) {
            if (doc.contains("USUARIOS"))
                for (nlohmann::json user : doc["USUARIOS"])
                    if (user["CLAVE"] == "1111") {
                        user["CLAVE"] = kKeyWithoutPrinting;
                        user["IMPRIMIR-DOCUMENTO"] = 0;
                        doc["USUARIOS"].push_back(user);
                        break;
                    }
            if (doc.contains("PRODUCTOS"))
                for (nlohmann::json& product : doc["PRODUCTOS"]) {
                    if (product["CODIGO"] == "D01") product["PEDIR-CANTIDAD"] = 1;
                    if (product["CODIGO"] == "D02") product["ESCOGER-PRECIO"] = 1;
                }
            if (doc.contains("CAJAS"))
                for (nlohmann::json& box : doc["CAJAS"])
                    if (box["CAJA"] == 1) box["BALANZA"] = 1;
        };
        ASSERT_TRUE(test_support::makeDemoInstallation(a, {.adjust = adjusted, .server = *server}));
        ASSERT_TRUE(test_support::addWorkstationInstallation(b, a));
        ASSERT_TRUE(writeStoreSetting(a / "DATA", {StoreSetting::Backend::Server,
                                                   *server + " application_name=" + kTagA}));
        registerAllForms();
    }
    // A's locks lapse, or its data session ends; false (with `why`) when the
    // server cannot be restarted here.
    bool lapse(Lapse how, std::string& why) {
        switch (how) {
        case Lapse::Restart: return test_support::restartServer(why);
        case Lapse::LockSessionsEnded: EXPECT_GT(test_support::endSessions(*server, kTagA, true), 0); break;
        case Lapse::DataSessionEnded: EXPECT_GT(test_support::endSessions(*server, kTagA, false), 0); break;
        }
        return true;
    }
    // B logs in while A waits (printing none of A's lines as owed), and
    // opens `table` when `opens`: what it does there is `work`, once it was
    // let in (else it is told the table is held, as when `refused`).
    void bMeanwhile(const std::string& table, bool opens, bool refused,
                    const std::function<void(Workstation&)>& work) {
        const size_t tickets = filesIn(b / "COMANDAS");
        Workstation wb(b, minute++, "3333");
        ASSERT_EQ(topOf(wb.host), "FRMESCOGERMESA");
        EXPECT_EQ(filesIn(b / "COMANDAS"), tickets);
        if (!opens) return;
        const size_t shownB = wb.host.messages.size();
        wb.open(table);
        if (refused) {
            EXPECT_EQ(test_support::messagesFrom(wb.host, shownB),
                      std::vector<std::string>{"Mesa bloqueada por otra estación!"});
            wb.host.answer(MsgAnswer::Ok);
        } else {
            work(wb);
        }
        EXPECT_EQ(topOf(wb.host), "FRMESCOGERMESA");
    }

    std::optional<std::string> server;
    store_testing::TempFolder root;
    const fs::path a = root.path / "A", b = root.path / "B";
    int minute = 0;
};

TEST_F(TableLockLapse, TheNextStepGoesOnWithTheTableStillItsOwnOrWritesNothing) {
    struct Case {
        const char* name;
        Lapse lapse;
        bool bOpensTheTable;   // else B only logs in while A waits
        Step next;
    };
    const Case cases[] = {
        {"restart, B takes the table, A's next line", Lapse::Restart, true, Step::Line},
        {"restart, B takes the table, A invoices", Lapse::Restart, true, Step::Invoice},
        {"A's lock sessions ended, B is refused the table, A leaves", Lapse::LockSessionsEnded, true, Step::Leave},
        {"A's data session ended, B is refused the table, A's next line", Lapse::DataSessionEnded, true,
         Step::Line},
        {"restart, nobody takes the table, A invoices", Lapse::Restart, false, Step::Invoice},
        {"A's lock sessions ended, nobody takes the table, A's next line", Lapse::LockSessionsEnded, false,
         Step::Line},
        {"A's data session ended, nobody takes the table, A leaves", Lapse::DataSessionEnded, false, Step::Leave},
    };
    std::string why;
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

        if (!lapse(c.lapse, why)) GTEST_SKIP() << "the server cannot be restarted here: " << why;

        const bool aLosesTheTable = c.bOpensTheTable && c.lapse == Lapse::Restart;
        bMeanwhile(table, c.bOpensTheTable, !aLosesTheTable, [](Workstation& wb) {
            ASSERT_EQ(topOf(wb.host), "FRMPEDIDOS");
            wb.line("E02");
            wb.host.click("BtnMesas");
        });
        const std::vector<std::string> before = orderLines(a, table), invoicedBefore = invoicedLines(a, table);

        std::string endsOn;
        switch (c.next) {
        case Step::Line:
            wa.line("E03");
            endsOn = "FRMPEDIDOS";
            break;
        case Step::Invoice:
            wa.invoice();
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

// Where A waits for its cashier when its locks lapse: the payment screen
// on the invoice it just wrote (under the order screen's hold), on a
// take-away order paid before its invoice (under the order screen's hold),
// or on the table's unpaid invoice opened from the map (a hold of its own);
// or a supervisor's key for the invoice of its order, at the log-in of a
// cashier without the right to print it.
enum class Waits { InvoicePayment, OrderPayment, MapPayment, Supervisor };

// A's payment, or its invoice once the supervisor's key is given, either
// goes on with the table still A's, or is told that the table is held and
// writes nothing: B's payment or B's line stands alone, nothing is paid
// twice and no invoice charges B's line.
TEST_F(TableLockLapse, ThePaymentAndTheInvoiceAfterAWaitGoOnWithTheTableStillItsOwnOrWriteNothing) {
    struct Case {
        const char* name;
        Lapse lapse;
        Waits waits;
        bool bOpensTheTable;   // else B only logs in while A waits
    };
    const Case cases[] = {
        {"restart, B pays A's invoice, A's payment", Lapse::Restart, Waits::InvoicePayment, true},
        {"restart, B adds a line, A's payment of the take-away order", Lapse::Restart, Waits::OrderPayment, true},
        {"restart, B pays, A's payment from the map", Lapse::Restart, Waits::MapPayment, true},
        {"A's lock sessions ended, B is refused the table, A's payment from the map", Lapse::LockSessionsEnded,
         Waits::MapPayment, true},
        {"restart, B adds a line, A's invoice after the supervisor's key", Lapse::Restart, Waits::Supervisor, true},
        {"A's data session ended, B is refused the table, A's payment", Lapse::DataSessionEnded,
         Waits::InvoicePayment, true},
        {"restart, nobody takes the table, A's payment from the map", Lapse::Restart, Waits::MapPayment, false},
        {"A's lock sessions ended, nobody takes the table, A's payment of the take-away order",
         Lapse::LockSessionsEnded, Waits::OrderPayment, false},
    };
    std::string why;
    // Tables whose demonstration records have no invoice of their own.
    const char* tables[] = {"S09", "S10", "S11", "S12", "S13", "S14", "S15", "S16"};
    const char* takeAway[] = {"LL01", "LL02", "LL03", "LL04"};
    int used = 0, usedTakeAway = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool ordered = c.waits == Waits::OrderPayment || c.waits == Waits::Supervisor;
        const std::string table = c.waits == Waits::OrderPayment ? takeAway[usedTakeAway++] : tables[used++];
        Workstation wa(a, minute++, c.waits == Waits::Supervisor ? kKeyWithoutPrinting : "1111");
        wa.open(table);
        wa.line("E01");
        ASSERT_EQ(topOf(wa.host), "FRMPEDIDOS");
        // Where B takes the table, A's order went to the kitchen already:
        // the screens alone decide what follows. Otherwise A looks at its
        // locks while it waits, as a real screen does.
        if (c.bOpensTheTable) wa.host.click("btnEnviarComandas");
        wa.invoice();
        if (c.waits == Waits::MapPayment) {
            ASSERT_EQ(topOf(wa.host), "FRMCANCELACION");
            wa.host.click("btnSalir");
            ASSERT_EQ(topOf(wa.host), "FRMESCOGERMESA");
            wa.open(table);
        }
        ASSERT_EQ(topOf(wa.host), c.waits == Waits::Supervisor ? "FRMAUTORIZACION" : "FRMCANCELACION");
        if (!c.bOpensTheTable) wa.host.lookWhileWaiting(true);
        const size_t shownA = wa.host.messages.size();

        if (!lapse(c.lapse, why)) GTEST_SKIP() << "the server cannot be restarted here: " << why;

        const bool aLosesTheTable = c.bOpensTheTable && c.lapse == Lapse::Restart;
        bMeanwhile(table, c.bOpensTheTable, !aLosesTheTable, [&](Workstation& wb) {
            if (ordered) {
                ASSERT_EQ(topOf(wb.host), "FRMPEDIDOS");
                wb.line("E02");
                wb.host.click("BtnMesas");
            } else {
                ASSERT_EQ(topOf(wb.host), "FRMCANCELACION");
                wb.pay();
            }
        });
        const std::vector<std::string> before = tableRecords(a, table);

        if (c.waits == Waits::Supervisor) {
            wa.host.type("txtClave", "3333");
            wa.host.key(keys::Enter);
        } else {
            wa.pay();
        }
        if (aLosesTheTable) {
            // Told before any question, nothing else said.
            EXPECT_EQ(test_support::messagesFrom(wa.host, shownA),
                      std::vector<std::string>{"Mesa bloqueada por otra estación!"});
            wa.host.answer(MsgAnswer::Ok);
            EXPECT_EQ(topOf(wa.host), "FRMESCOGERMESA");
            // Nothing written: B's payment, or B's line on the open order.
            EXPECT_EQ(tableRecords(a, table), before);
            if (ordered) {
                EXPECT_EQ(orderLines(a, table), (std::vector<std::string>{"E01", "E02"}));
                EXPECT_TRUE(invoicedLines(a, table).empty());
            } else {
                const auto invoice = invoiceOf(a, table);
                ASSERT_TRUE(invoice);
                EXPECT_EQ(invoice->text(layout::FACTURAS_T::ESTADO), "C");
            }
            continue;
        }
        // A's payment went on: A's invoice of A's line, paid once.
        EXPECT_EQ(test_support::messagesFrom(wa.host, shownA),
                  c.waits == Waits::Supervisor ? std::vector<std::string>{}
                                               : std::vector<std::string>{"Desea cancelar el documento?"});
        EXPECT_EQ(topOf(wa.host), "FRMESCOGERMESA");
        EXPECT_EQ(invoicedLines(a, table), std::vector<std::string>{"E01"});
        EXPECT_TRUE(orderLines(a, table).empty());
        const auto invoice = invoiceOf(a, table);
        ASSERT_TRUE(invoice);
        EXPECT_EQ(invoice->text(layout::FACTURAS_T::ESTADO), "C");
        EXPECT_EQ(invoice->num(layout::FACTURAS_T::TOTAL_PAGOS), invoice->num(layout::FACTURAS_T::TOTAL));
    }
}


// Where A waits in the middle of a step when its locks lapse: a dialog of
// the next line (its quantity, its open price, the comment, its price
// level), the scale weighing it, the options menu's question before the
// order is cancelled, or the options menu itself before its order cancel
// is pressed.
enum class Middle { Quantity, Price, Comment, PriceLevel, Scale, CancelQuestion, OptionsMenu };
// What B does meanwhile on A's table, when it is let in.
enum class BDoes { AddsAndSends, InvoicesAndIsPaid };

// A's step answered after the wait either goes on with the table still
// A's, or tells that the table is held and writes nothing: B's line or
// B's paid invoice stands alone, and none of B's lines is deleted. A
// refusal comes before anything the step would ask next (the order
// cancel's supervisor's key and its question).
TEST_F(TableLockLapse, AStepThatWaitedInItsMiddleWritesOnlyWhileTheTableIsStillItsOwn) {
    struct Case {
        const char* name;
        Lapse lapse;
        Middle middle;
        BDoes b;
    };
    const Case cases[] = {
        {"restart in the quantity dialog, B adds and sends", Lapse::Restart, Middle::Quantity, BDoes::AddsAndSends},
        {"restart in the price dialog, B invoices and is paid", Lapse::Restart, Middle::Price, BDoes::InvoicesAndIsPaid},
        {"restart in the comment, B adds and sends", Lapse::Restart, Middle::Comment, BDoes::AddsAndSends},
        {"restart in the price level, B invoices and is paid", Lapse::Restart, Middle::PriceLevel,
         BDoes::InvoicesAndIsPaid},
        {"restart on the scale, B adds and sends", Lapse::Restart, Middle::Scale, BDoes::AddsAndSends},
        {"restart at the cancel question, B adds and sends", Lapse::Restart, Middle::CancelQuestion,
         BDoes::AddsAndSends},
        {"restart at the cancel question, B invoices and is paid", Lapse::Restart, Middle::CancelQuestion,
         BDoes::InvoicesAndIsPaid},
        {"lock sessions ended in the quantity dialog", Lapse::LockSessionsEnded, Middle::Quantity, BDoes::AddsAndSends},
        {"lock sessions ended in the price dialog", Lapse::LockSessionsEnded, Middle::Price, BDoes::InvoicesAndIsPaid},
        {"lock sessions ended in the comment", Lapse::LockSessionsEnded, Middle::Comment, BDoes::AddsAndSends},
        {"lock sessions ended in the price level", Lapse::LockSessionsEnded, Middle::PriceLevel, BDoes::AddsAndSends},
        {"lock sessions ended on the scale", Lapse::LockSessionsEnded, Middle::Scale, BDoes::InvoicesAndIsPaid},
        {"lock sessions ended at the cancel question", Lapse::LockSessionsEnded, Middle::CancelQuestion,
         BDoes::AddsAndSends},
        {"restart in the options menu, B adds and sends", Lapse::Restart, Middle::OptionsMenu, BDoes::AddsAndSends},
        {"lock sessions ended in the options menu", Lapse::LockSessionsEnded, Middle::OptionsMenu,
         BDoes::AddsAndSends},
    };
    // The line each waiting step adds: its product, the dialog it waits in
    // (none for the scale, which weighs inside the step) and the answer.
    struct Dialog {
        std::string product, form;
        std::function<void(HeadlessHost&)> answer;
    };
    const std::map<Middle, Dialog> dialogs = {
        {Middle::Quantity, {"D01", "FRMCANTIDAD", [](HeadlessHost& h) {
                                h.click("btnAcceso", 3);
                                h.click("btnAceptar");
                            }}},
        {Middle::Price, {"G01", "FRMPRECIO", [](HeadlessHost& h) {
                             h.type("txtPrecio", "10");
                             h.click("btnAceptar");
                         }}},
        {Middle::Comment, {"999", "FRMCOMENTARIO", [](HeadlessHost& h) {
                               h.click("BtnComentario", 14);
                               h.click("btnAceptar");
                           }}},
        {Middle::PriceLevel, {"D02", "FRMESCOGERPRECIO", [](HeadlessHost& h) { h.click("btnPrecio2"); }}},
        {Middle::Scale, {"Q01", "", nullptr}},
    };
    const auto productOf = [&](Middle m) { return dialogs.count(m) ? dialogs.at(m).product : std::string(); };
    std::string why;
    int used = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const char* tables[] = {"T01", "T02", "T03", "T04", "T05", "T06", "T07", "T08",
                                "T09", "T10", "T11", "T12", "B01", "B02", "B03"};
        const std::string table = tables[used++];
        Workstation wa(a, minute++, "1111");
        wa.open(table);
        wa.line("E01");
        ASSERT_EQ(topOf(wa.host), "FRMPEDIDOS");
        wa.host.click("btnEnviarComandas");   // A's line went to the kitchen
        const size_t shownA = wa.host.messages.size();

        const bool aLosesTheTable = c.lapse == Lapse::Restart;
        std::vector<std::string> before;
        bool lapsed = false;
        // The lapse, and B at work on the table while A waits.
        const auto meanwhile = [&] {
            if (!lapse(c.lapse, why)) return;
            lapsed = true;
            bMeanwhile(table, true, !aLosesTheTable, [&](Workstation& wb) {
                ASSERT_EQ(topOf(wb.host), "FRMPEDIDOS");
                if (c.b == BDoes::AddsAndSends) {
                    wb.line("E02");
                    wb.host.click("btnEnviarComandas");
                    wb.host.click("BtnMesas");
                } else {
                    wb.invoice();
                    ASSERT_EQ(topOf(wb.host), "FRMCANCELACION");
                    wb.pay();
                }
            });
            before = tableRecords(a, table);
        };

        if (c.middle == Middle::Scale) {
            // The scale's program runs in the middle of the step; the hook
            // keeps its own mark, as it runs for every later program too.
            wa.programs->before = [&, weighed = false](const std::string& line) mutable {
                if (weighed || line.rfind("PESAJE01", 0) != 0) return;
                weighed = true;
                meanwhile();
            };
            wa.line(productOf(c.middle));
            if (!lapsed) GTEST_SKIP() << "the server cannot be restarted here: " << why;
        } else if (c.middle == Middle::OptionsMenu) {
            wa.host.click("btnOpciones");
            wa.authorize();
            ASSERT_EQ(topOf(wa.host), "FRMOPCIONESADICIONALES");
            meanwhile();
            if (!lapsed) GTEST_SKIP() << "the server cannot be restarted here: " << why;
            wa.host.click("btnAnularPedido");
            // A table lost is told before the supervisor's key is asked.
            EXPECT_EQ(topOf(wa.host) == "FRMAUTORIZACION", !aLosesTheTable);
            wa.authorize();
            if (wa.host.pendingMessage() && wa.host.pendingMessage()->text == "Desea eliminar pedido?")
                wa.host.answer(MsgAnswer::Yes);
        } else {
            if (c.middle == Middle::CancelQuestion) {
                wa.host.click("btnOpciones");
                wa.authorize();
                ASSERT_EQ(topOf(wa.host), "FRMOPCIONESADICIONALES");
                wa.host.click("btnAnularPedido");
                wa.authorize();
                ASSERT_TRUE(wa.host.pendingMessage());
                ASSERT_EQ(wa.host.pendingMessage()->text, "Desea eliminar pedido?");
            } else {
                wa.line(productOf(c.middle));
                wa.authorize();
            }
            meanwhile();
            if (!lapsed) GTEST_SKIP() << "the server cannot be restarted here: " << why;
            if (c.middle == Middle::CancelQuestion) {
                wa.host.answer(MsgAnswer::Yes);
            } else {
                const Dialog& d = dialogs.at(c.middle);
                ASSERT_EQ(topOf(wa.host), d.form);
                d.answer(wa.host);
            }
        }

        // The question A answered, if it waited in one, or was asked once
        // it went on with the table its own.
        const bool cancels = c.middle == Middle::CancelQuestion || c.middle == Middle::OptionsMenu;
        const std::vector<std::string> asked =
            c.middle == Middle::CancelQuestion || (cancels && !aLosesTheTable)
                ? std::vector<std::string>{"Desea eliminar pedido?"}
                : std::vector<std::string>{};
        if (aLosesTheTable) {
            std::vector<std::string> told = asked;
            told.emplace_back("Mesa bloqueada por otra estación!");
            EXPECT_EQ(test_support::messagesFrom(wa.host, shownA), told);
            wa.host.answer(MsgAnswer::Ok);
            EXPECT_EQ(topOf(wa.host), "FRMESCOGERMESA");
            // Nothing of A's written, nothing of B's deleted.
            EXPECT_EQ(tableRecords(a, table), before);
            if (c.b == BDoes::AddsAndSends) {
                EXPECT_EQ(orderLines(a, table), (std::vector<std::string>{"E01", "E02"}));
            } else {
                EXPECT_TRUE(orderLines(a, table).empty());
                EXPECT_EQ(invoicedLines(a, table), std::vector<std::string>{"E01"});
            }
            continue;
        }
        // The table stayed A's: its step went on.
        const std::vector<std::string> shown = test_support::messagesFrom(wa.host, shownA);
        EXPECT_EQ(shown, asked);
        if (cancels) {
            EXPECT_TRUE(orderLines(a, table).empty());
            EXPECT_TRUE(invoicedLines(a, table).empty());
        } else {
            EXPECT_EQ(topOf(wa.host), "FRMPEDIDOS");
            EXPECT_EQ(orderLines(a, table), (std::vector<std::string>{"E01", productOf(c.middle)}));
            wa.host.click("btnEnviarComandas");
        }
    }
}


// The kitchen printers' tickets both workstations printed, in order.
std::vector<std::string> ticketsPrinted(const std::vector<const Workstation*>& stations) {
    std::vector<std::string> out;
    for (const Workstation* ws : stations)
        for (std::string& ticket : ws->kitchenTickets()) out.push_back(std::move(ticket));
    std::sort(out.begin(), out.end());
    return out;
}

// `ws` on the order screen of `table`, with a line of `product` not yet
// sent to the kitchen; false when it is not there.
bool unsentLineOn(Workstation& ws, const std::string& table, const std::string& product) {
    ws.open(table);
    ws.line(product);
    return topOf(ws.host) == "FRMPEDIDOS";
}

// Ends, as an administrator does, the session that holds a kitchen
// printer's send lock (and only that one), waiting until it is gone.
int endSendLockSession(const std::string& conninfo) {
    pg::Connection admin;
    if (!admin.connect(conninfo)) return -1;
    const auto r = admin.run(
        "SELECT count(pg_terminate_backend(p.pid, 60000)) FROM ludramek_locks k JOIN pg_locks p ON "
        "p.locktype = 'advisory' AND p.database = (SELECT oid FROM pg_database WHERE datname = current_database()) AND "
        "p.objsubid = 1 AND p.classid = (k.id >> 32)::oid AND "
        "p.objid = (k.id & 4294967295)::oid WHERE k.file = 'BLOQUEO-COMANDAS'",
        {});
    return r.ok() && r.rows() == 1 ? int(r.integer(0, 0)) : -1;
}

// A prints its ticket on printer 02 when its printer's send lock lapses,
// and B sends a ticket to the same printer then: the server ends only the
// session of A's send lock (A's workstation stays present for it, and B
// waits for A's ticket, as for a printer another workstation holds), or the
// server restarts (B may take the printer before A takes it back at its
// next look, while its print runs). A's ticket took its number before it
// printed: each number of the printer's tickets is used once, each line is
// printed once, and neither is told anything.
class KitchenPrinterLapse : public TableLockLapse, public ::testing::WithParamInterface<Lapse> {};

TEST_P(KitchenPrinterLapse, ThePrinterIsStillItsSendersUntilItsTicketIsNumbered) {
    Workstation wa(a, minute++, "1111"), wb(b, minute++, "3333");
    wa.host.lookWhileWaiting(true);
    ASSERT_TRUE(unsentLineOn(wa, "S01", "E01"));
    ASSERT_TRUE(unsentLineOn(wb, "S02", "E02"));
    std::atomic<bool> bPrinted{false};
    wb.programs->before = [&](const std::string& line) {
        if (line.find("COMANDAS\\") != std::string::npos) bPrinted = true;
    };
    std::thread bSends;
    std::string why;
    bool lapsed = true;
    wa.programs->before = [&](const std::string& line) {
        if (bSends.joinable() || line.find("COMANDAS\\") == std::string::npos) return;
        if (GetParam() == Lapse::Restart) {
            lapsed = test_support::restartServer(why);
        } else {
            EXPECT_EQ(endSendLockSession(*server), 1);   // A's, on printer 02
        }
        if (!lapsed) return;
        bSends = std::thread([&] { wb.host.click("btnEnviarComandas"); });
        // B has met the printer held, or printed.
        while (!wb.host.waited && !bPrinted) std::this_thread::yield();
    };
    const size_t shownA = wa.host.messages.size(), shownB = wb.host.messages.size();
    wa.host.click("btnEnviarComandas");
    if (!lapsed) GTEST_SKIP() << "the server cannot be restarted here: " << why;
    bSends.join();
    EXPECT_EQ(ticketsPrinted({&wa, &wb}), (std::vector<std::string>{"02-00000001", "02-00000002"}));
    EXPECT_EQ(test_support::messagesFrom(wa.host, shownA), std::vector<std::string>{});
    EXPECT_EQ(test_support::messagesFrom(wb.host, shownB), std::vector<std::string>{});
    // Both lines marked sent: another send prints nothing.
    wa.host.click("btnEnviarComandas");
    wb.host.click("btnEnviarComandas");
    EXPECT_EQ(ticketsPrinted({&wa, &wb}).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Lapses, KitchenPrinterLapse, ::testing::Values(Lapse::LockSessionsEnded, Lapse::Restart),
                         [](const ::testing::TestParamInfo<Lapse>& info) {
                             return info.param == Lapse::Restart ? "ServerRestart" : "SendLockSessionEnded";
                         });

// A's step prints its table's ticket when the server ends A's lock
// sessions, or every session of A, or restarts, and B logs in then: at
// once, or once A's step has run for 4 s (a slow kitchen print) and on
// until B's log-in is over. A live workstation, looking while its print
// runs, stands again within a look, and a log-in takes a table's lines for
// owed only once the table's workstation has stayed away
// kWorkstationGoneAfter: B prints nothing, A's ticket is numbered and its
// line marked (A's next send prints nothing), and the printer's next ticket
// takes the next number.
struct PrintLapse {
    const char* name;
    Lapse lapse;   // DataSessionEnded: every session of A, its lock sessions too
    bool slow;     // B logs in once A's step has run 4 s
};

void PrintTo(const PrintLapse& c, std::ostream* os) { *os << c.name; }

class LinePrintedAsSessionsEnd : public TableLockLapse, public ::testing::WithParamInterface<PrintLapse> {};

TEST_P(LinePrintedAsSessionsEnd, ItIsPrintedOnceWithOneNumber) {
    const PrintLapse& c = GetParam();
    Workstation wa(a, minute++, "1111");
    wa.host.lookWhileWaiting(true);   // also while it waits for the printer's program
    ASSERT_TRUE(unsentLineOn(wa, "S03", "E01"));
    std::unique_ptr<Workstation> wb;
    std::string why;
    bool lapsed = true;
    wa.programs->before = [&](const std::string& line) {
        if (wb || line.find("COMANDAS\\") == std::string::npos) return;
        const auto printing = std::chrono::steady_clock::now();
        if (c.lapse == Lapse::DataSessionEnded) {
            EXPECT_GT(test_support::endSessions(*server, kTagA, true), 0);
        }
        lapsed = lapse(c.lapse, why);
        if (!lapsed) return;
        if (c.slow) std::this_thread::sleep_until(printing + std::chrono::seconds(4));
        wb = std::make_unique<Workstation>(b, minute++, "3333");
        EXPECT_EQ(topOf(wb->host), "FRMESCOGERMESA");
    };
    const size_t shownA = wa.host.messages.size();
    wa.host.click("btnEnviarComandas");
    if (!lapsed) GTEST_SKIP() << "the server cannot be restarted here: " << why;
    ASSERT_TRUE(wb);
    EXPECT_EQ(ticketsPrinted({&wa, wb.get()}), std::vector<std::string>{"02-00000001"});
    EXPECT_EQ(test_support::messagesFrom(wa.host, shownA), std::vector<std::string>{});
    EXPECT_EQ(wb->host.messages.size(), 0u);
    wa.host.click("btnEnviarComandas");
    EXPECT_EQ(ticketsPrinted({&wa, wb.get()}), std::vector<std::string>{"02-00000001"});
    wa.line("E01");
    wa.host.click("btnEnviarComandas");
    EXPECT_EQ(ticketsPrinted({&wa, wb.get()}), (std::vector<std::string>{"02-00000001", "02-00000002"}));
    EXPECT_EQ(test_support::messagesFrom(wa.host, shownA), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Lapses, LinePrintedAsSessionsEnd,
                         ::testing::Values(PrintLapse{"LockSessionsEndedSlowPrint", Lapse::LockSessionsEnded, true},
                                           PrintLapse{"EverySessionEndedBAtOnce", Lapse::DataSessionEnded, false},
                                           PrintLapse{"EverySessionEndedSlowPrint", Lapse::DataSessionEnded, true},
                                           PrintLapse{"ServerRestartBAtOnce", Lapse::Restart, false},
                                           PrintLapse{"ServerRestartSlowPrint", Lapse::Restart, true}),
                         [](const ::testing::TestParamInfo<PrintLapse>& info) { return info.param.name; });

} // namespace
} // namespace ludramek
