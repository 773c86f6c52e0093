#include "app/calls/cashcount.h"
#include "app/calls/close.h"
#include "app/calls/common.h"
#include "app/calls/kitchen.h"
#include "app/calls/lines.h"
#include "app/calls/options.h"
#include "app/calls/queries.h"
#include "app/calls/reports.h"
#include "app/calls/tables.h"
#include "data/testing/failing_store.h"
#include "data/layouts/auditorias.h"
#include "data/layouts/cajas.h"
#include "data/layouts/impresoras.h"
#include "data/layouts/usuarios.h"
#include "forms/testing/order_lines.h"
#include "data/text1252.h"
#include "forms/testing/begin_outage.h"
#include "forms/testing/stand_in_forms.h"
#include <gtest/gtest.h>

namespace ludramek {
namespace {

using namespace linestest;
using testing::Fixture;
using testing::StandIns;
namespace A = layout::AUDITORIAS;
namespace C = layout::CAJAS;
namespace P = layout::IMPRESORAS;
namespace U = layout::USUARIOS;

// One record for each case of the printer list: 001 is plain, 002 has ESTATUS 1 and is left out,
// 003 adds words after the report's file name, and 004 is listed although it has no command to
// run.
const char* kPrinters = R"({"IMPRESORAS": [
    {"IMPRESORA": "001", "NOMBRE": "COCINA", "COMANDO": "IMPRIMIR.BAT COCINA"},
    {"IMPRESORA": "002", "NOMBRE": "APAGADA", "ESTATUS": "1", "COMANDO": "IMPRIMIR.BAT X"},
    {"IMPRESORA": "003", "NOMBRE": "CAJA", "COMANDO": "IMPRIMIR.BAT CAJA", "COMANDO-FINAL": "/COPIAS 2 > X.TXT"},
    {"IMPRESORA": "004", "NOMBRE": "SIN COMANDO"}]})";

using Origin = OptionsCall::Origin;

// The menu called over table 10's order (waiter 005, dining area 2), or over
// the floor map.
struct MenuFixture : Fixture {
    // `server`: the records on that server ("" for the embedded store).
    explicit MenuFixture(Origin origin = Origin::Order, const std::string& server = {}) : Fixture(server) {
        // The workstation's cash box and the user's are both 01 here. A test that must tell which
        // of the two a button uses changes one of them first.
        session.reg07Par.setText(C::CAJA, "01");
        session.reg07Par.setText(C::CODIGO_220, "000  ");
        session.regUsrPar.setText(U::NOMBRE, "CAJERA");
        session.regUsrPar.setText(U::CAJA, "01");
        session.fechaSistema = "20240305";
        request.origin = origin;
        request.table.code = "10";
        // The table's code stands both in the request and in the MESAS record it carries, so the
        // two are set alike.
        request.table.table->setText(layout::MESAS::CODIGO, "10");
        request.waiter = "005";
        request.area = 2;
    }
    // Calls the menu through `runtime` (the fixture's own by default).
    void open(Runtime* runtime = nullptr) {
        // The call started below returns only when the menu closes, long after open() is done, so
        // a runtime passed in must outlive the menu.
        Runtime& r = runtime ? *runtime : rt;
        // Forgets the answer of an earlier opening, so a test that opens the menu twice can't read
        // the first result as the second.
        answer.reset();
        // Messages raised while opening are answered with OK in the loop that follows, which
        // leaves the menu waiting for its first click.
        host.start([this, &r] { answer = r.call<OptionsCall>(request); });
        while (host.pendingMessage()) host.answer(MsgAnswer::Ok);
    }
    // Looks at the top form, so it is meant for when the menu is open with nothing over it.
    bool enabled(const char* button) { return host.top()->c(button).enabled; }
    // Holds the texts of the messages in the order they came, those already answered included, so
    // a question counts as well as the failure after it.
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (const auto& m : host.messages) out.push_back(m.text);
        return out;
    }
    OptionsCall::Request request;
    std::optional<OptionsCall::Answer> answer;   // once the menu closed
};

TEST(OptionsMenu, WhatIsEnabledFollowsTheOriginAndTheSwitches) {
    const char* orderButtons[] = {"btnAnularPedido", "btnDividirMesa", "btnCambiarMesonero", "btnDescuento"};
    {
        MenuFixture f(Origin::Tables);
        // The discount is switched on so that btnDescuento can be off only because the menu came
        // from the floor map, where there is no order to discount.
        f.session.reg07Par.setNum(C::DESCUENTO, 1);
        f.open();
        for (const char* b : orderButtons) EXPECT_FALSE(f.enabled(b)) << b;
        EXPECT_FALSE(f.enabled("btnProductoMesonero"));
        EXPECT_TRUE(f.enabled("btnCuentasPorCobrar"));
        EXPECT_TRUE(f.enabled("btnSoloFiscalZ"));
        // The focus starts on the exit button although its tab index, 17, is the last one.
        EXPECT_EQ(f.host.top()->focused()->name(), "btnSalir");
        f.host.key(keys::Escape);
        EXPECT_TRUE(f.host.openForms().empty());
    }
    {   // 1 switches the receivables, cancel and fiscal-Z buttons off.
        MenuFixture f;
        // Replaces the fixture's "000  ". With this code and an order under the menu
        // btnProductoMesonero is expected on; with the fixture's code over the floor map it was
        // off.
        f.session.reg07Par.setText(C::CODIGO_220, "00012");
        for (const Field* off : {&U::NO_CREDITO, &U::BOTON_ANULAR_PEDIDO, &U::SOLO_FISCAL_Z})
            f.session.regUsrPar.setNum(*off, 1);
        f.open();
        EXPECT_FALSE(f.enabled("btnAnularPedido"));
        EXPECT_FALSE(f.enabled("btnCuentasPorCobrar"));
        EXPECT_FALSE(f.enabled("btnSoloFiscalZ"));
        EXPECT_FALSE(f.enabled("btnDescuento"));   // CAJAS.DESCUENTO 0
        // No switch set above touches this button, so it shows that coming from an order is enough
        // to enable it.
        EXPECT_TRUE(f.enabled("btnDividirMesa"));
        EXPECT_TRUE(f.enabled("btnProductoMesonero"));
    }
}

TEST(OptionsMenu, GuardedButtonsAskThenOpen) {
    MenuFixture f;
    // This right lets btnCorteTotal open the close directly, with no FRMAUTORIZACION before it in
    // the list expected below.
    f.session.regUsrPar.setNum(U::CIERRE_FISCAL, 1);
    // Serves as a mark: finding it again in the document query's request proves that the menu
    // handed on its own table record.
    f.request.table.table->setNum(layout::MESAS::NO_IMPRIME_DOCUMENTO, 1);
    StandIns screens({{"FRMCIERRECAJA", StandIns::answering<CloseCall>()},
                      {"FRMAUTORIZACION", StandIns::answering<AuthorizationCall>()},
                      {"FRMCONSULTADOCUMENTOS", StandIns::answering<DocumentQueryCall>()},
                      {"FRMCUENTASPORCOBRAR", nullptr}});
    f.open();
    f.host.click("btnCorteTotal");   // the user's own right
    f.host.click("btnAnularDocumento");   // no right: refused authorization, nothing opened
    f.host.click("btnImprimirDocumento");
    ASSERT_EQ(screens.names(),
              (std::vector<std::string>{"FRMCIERRECAJA", "FRMAUTORIZACION", "FRMCONSULTADOCUMENTOS"}));
    EXPECT_EQ(screens.opened[0].request<CloseCall>().kind, CloseCall::Kind::Z);
    // The operation is a fixed-width text of 60, so the 16 letters of "ANULAR DOCUMENTO" are
    // compared with 44 blanks after them.
    EXPECT_EQ(screens.opened[1].request<AuthorizationCall>().operation.str(), padRight("ANULAR DOCUMENTO", 60));
    const DocumentQueryCall::Request& query = screens.opened[2].request<DocumentQueryCall>();
    EXPECT_EQ(query.mode, DocumentQueryCall::Mode::Reprint);
    EXPECT_EQ(query.table.sw(layout::MESAS::NO_IMPRIME_DOCUMENTO), 1);   // the table the menu was called over
    // None of the three clicks closes the menu, not even the refused one.
    EXPECT_EQ(f.host.openForms(), std::vector<std::string>{"FRMOPCIONESADICIONALES"});
}

// The cash count and the expenses open behind the user's own rights.
TEST(OptionsMenu, CashCountAndExpensesOpenBehindTheUsersRights) {
    MenuFixture f;
    // A 1 in the user's own field opens the form at once; without the right, a guarded button goes
    // to FRMAUTORIZACION first.
    f.session.regUsrPar.setNum(U::CONTAR_DINERO, 1);
    f.session.regUsrPar.setNum(U::GASTOS, 1);
    StandIns screens({{"FRMCONTARDINERO", StandIns::answering<CashCountCall>()},
                      {"FRMGASTOS", StandIns::answering<ExpensesCall>()}});
    f.open();
    f.host.click("btnContarDinero");
    f.host.click("btnGastos");
    ASSERT_EQ(screens.names(), (std::vector<std::string>{"FRMCONTARDINERO", "FRMGASTOS"}));
    EXPECT_EQ(f.host.openForms(), std::vector<std::string>{"FRMOPCIONESADICIONALES"});
}

TEST(OptionsMenu, ReportsPrintOnTheChosenPrinter) {
    MenuFixture f;
    f.load(kPrinters);
    f.session.reg07Par.setText(C::IMPRESORA_CIERRE, "003");
    // Now the workstation's box is 02 while the user's stays 01, so the two reports' requests show
    // which one each takes.
    f.session.reg07Par.setText(C::CAJA, "02");
    StandIns reports({{"FRMREPVENTASPRODUCTOS", StandIns::answering<ProductSalesCall>()},
                      {"FRMREPVENTASDOCUMENTOS", StandIns::answering<DocumentSalesCall>()}});
    f.open();
    const Control& list = f.host.top()->c("cmbImpresoraCierre");
    EXPECT_EQ(list.items, (std::vector<std::string>{"COCINA", "CAJA", "SIN COMANDO"}));
    // The index counts the listed printers, not the records: with 002 left out, printer 003 is at
    // 1.
    EXPECT_EQ(list.listIndex, 1);
    std::vector<CommandSpec> ran;
    // Keeps the program, the arguments and the redirection apart, which a single command line
    // would blur.
    f.commands.onRun = [&](const CommandSpec& c) { ran.push_back(c); };
    f.host.click("btnVentasGrupos");
    // Index 2 is SIN COMANDO, so the second report must end in the invalid-command message and run
    // nothing.
    f.host.select("cmbImpresoraCierre", 2);
    f.host.answerNext(MsgAnswer::Ok);
    f.host.click("btnVentasDocumentos");
    // The record's ">" is a word passed to the program, never a redirection.
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0].program, "IMPRIMIR.BAT");
    // The pieces follow the record: the rest of COMANDO gives CAJA, then comes the report's file,
    // then COMANDO-FINAL split at its blanks into four words.
    EXPECT_EQ(ran[0].args,
              (std::vector<std::string>{"CAJA", "REPORTES\\VPRODUCTOS.TXT", "/COPIAS", "2", ">", "X.TXT"}));
    EXPECT_EQ(ran[0].redirectTo, "");
    EXPECT_EQ(f.shown(), std::vector<std::string>{"Comandos de impresora inválidos!"});
    // The second report's form was opened too, although its printer had no command to run.
    ASSERT_EQ(reports.names(), (std::vector<std::string>{"FRMREPVENTASPRODUCTOS", "FRMREPVENTASDOCUMENTOS"}));
    // The products of the user's cash box, the documents of the workstation's.
    const ProductSalesCall::Request& products = reports.opened[0].request<ProductSalesCall>();
    EXPECT_TRUE(products.batch);
    EXPECT_EQ(products.cashBox.str(), "01");
    const DocumentSalesCall::Request& documents = reports.opened[1].request<DocumentSalesCall>();
    EXPECT_TRUE(documents.batch);
    EXPECT_EQ(documents.cashBox.str(), "02");
}

// The drawer opens behind the user's "ABRIR CAJA" right (a refused
// supervisor runs nothing), on a port that must look like one and goes to
// the command as one argument.
TEST(OptionsMenu, DrawerPortIsCheckedAndPassedAsOneArgument) {
    struct Case {
        const char* port;
        int right;   // USUARIOS.ABRIR-CAJA
        bool ran;
    };
    // One case runs the command. The other two each fail on one thing only: "X >" on the port with
    // the right present, and LPT1 on the right with a good port.
    for (const Case& c : {Case{"LPT1", 1, true}, Case{"X >", 1, false}, Case{"LPT1", 0, false}}) {
        SCOPED_TRACE(std::string(c.port) + " " + std::to_string(c.right));
        MenuFixture f;
        f.session.regUsrPar.setNum(U::ABRIR_CAJA, c.right);
        f.session.reg07Par.setNum(C::ABRE_GAVETA, 1);
        f.session.reg07Par.setText(C::PUERTO_GAVETA, c.port);
        StandIns supervisor({{"FRMAUTORIZACION", nullptr}});
        f.open();
        f.host.answerNext(MsgAnswer::Ok);
        f.host.click("btnDividirMesa");
        // The port is joined to its switch as /D:LPT1, and a port that fails the check leaves no
        // command at all.
        EXPECT_EQ(f.commands.lines, c.ran ? std::vector<std::string>{"PRINT /D:LPT1 ABRECAJA.TXT"}
                                          : std::vector<std::string>{});
        // Only the right decides whether a supervisor is asked: the bad port with the right set
        // opens no authorization.
        EXPECT_EQ(supervisor.names(), c.right ? std::vector<std::string>{}
                                              : std::vector<std::string>{"FRMAUTORIZACION"});
        EXPECT_EQ(f.host.openForms(), std::vector<std::string>{"FRMOPCIONESADICIONALES"});
    }
}

TEST(OptionsMenu, WaiterChangeAndDiscountCloseTheMenuWithTheirAnswers) {
    MenuFixture f;
    // With 0 here btnDescuento would be disabled, as the switches test shows, and the second half
    // couldn't click it.
    f.session.reg07Par.setNum(C::DESCUENTO, 1);
    // The functions fill in the answers that the called forms give back. The menu must pass these
    // on in its own answer, not the waiter 005 and area 2 it was called with.
    StandIns screens(
        {{"FRMCAMBIARMESONERO", StandIns::answering<WaiterChangeCall>([](WaiterChangeCall::Answer& a) {
              a.waiter = "007";
              a.area = 3;                     // which the order left on area 3
          })},
         {"FRMDESCUENTOTOTAL", StandIns::answering<TotalDiscountCall>([](TotalDiscountCall::Answer& a) { a.applied = true; })}});
    f.open();
    f.host.click("btnCambiarMesonero");
    EXPECT_TRUE(f.host.openForms().empty());
    ASSERT_TRUE(f.answer);
    EXPECT_TRUE(f.answer->waiterChanged);
    EXPECT_EQ(f.answer->waiter.str(), "007");
    EXPECT_EQ(f.answer->area, 3);
    // The two flags are independent, so the caller can tell which of the closing buttons was used.
    EXPECT_FALSE(f.answer->discountApplied);
    const WaiterChangeCall::Request& change = screens.opened[0].request<WaiterChangeCall>();
    EXPECT_EQ(change.origin, Origin::Order);
    // The table code is 20 wide, so "10" comes back with 18 blanks after it.
    EXPECT_EQ(change.table.code.str(), padRight("10", 20));
    EXPECT_EQ(change.waiter.str(), "005");
    EXPECT_EQ(change.area, 2);

    // Closing ended the first call, so the menu is opened afresh for the discount, with the same
    // request.
    f.open();
    f.host.click("btnDescuento");
    EXPECT_TRUE(f.host.openForms().empty());
    ASSERT_TRUE(f.answer);
    EXPECT_TRUE(f.answer->discountApplied);
    EXPECT_FALSE(f.answer->waiterChanged);
    EXPECT_EQ(screens.opened[1].request<TotalDiscountCall>().table.str(), padRight("10", 20));
}

// The cash box's printer 105 is looked up whole (never 005, whose model
// would answer otherwise), and its model gets the close's own command: a
// shared fiscal printer's goes through the client program.
struct FiscalZCase {
    const char* model;
    int shared;              // CAJAS.FISCAL-COMPARTIDA
    const char* command;     // "" when nothing runs
};

// Carries only the parameter; the test body makes a new MenuFixture for each model.
class OptionsMenuFiscalZ : public ::testing::TestWithParam<FiscalZCase> {};

TEST_P(OptionsMenuFiscalZ, SendsTheCloseCommandOfTheCashBoxPrinter) {
    const FiscalZCase& c = GetParam();
    MenuFixture f;
    // Its number shares the last two digits with 105, so a lookup by those digits alone would find
    // this record and its different model.
    f.load(R"({"IMPRESORAS": [{"IMPRESORA": "005", "NOMBRE": "OTRA", "MODELO": "BEMATECH"}]})");
    Record fiscal(P::def);
    fiscal.setText(P::IMPRESORA, "105");
    fiscal.setText(P::NOMBRE, "FISCAL");
    fiscal.setText(P::MODELO, c.model);
    f.write(fiscal);
    f.session.reg07Par.setText(C::IMPRESORA, "105");
    f.session.reg07Par.setNum(C::FISCAL_COMPARTIDA, c.shared);
    f.open();
    // The first click is refused on purpose, to show that the question comes before any command.
    f.host.answerNext(MsgAnswer::No);
    f.host.click("btnSoloFiscalZ");   // No: nothing looked up, nothing run
    EXPECT_TRUE(f.commands.lines.empty());
    f.host.answerNext(MsgAnswer::Yes);
    // This OK is for the unknown-model message. In the cases that run a command only the two
    // questions appear, and it goes unused.
    f.host.answerNext(MsgAnswer::Ok);
    f.host.click("btnSoloFiscalZ");
    EXPECT_EQ(f.host.openForms(), std::vector<std::string>{"FRMOPCIONESADICIONALES"});
    if (*c.command) {
        EXPECT_EQ(f.commands.lines, std::vector<std::string>{c.command});
        EXPECT_EQ(f.shown().size(), 2u);   // the two questions only
    } else {
        EXPECT_TRUE(f.commands.lines.empty());
        ASSERT_EQ(f.shown().size(), 3u);   // the questions, then the model nothing answers to
        // The message has to name the model, for instance MODELO RARO, so that the user can tell
        // which printer setting is at fault.
        EXPECT_NE(f.shown()[2].find(c.model), std::string::npos) << f.shown()[2];
    }
}

// The first two models have no close command and must only be reported. Of the others, PP9 is the
// shared one, and its command starts with CLIENT instead of a program of its own.
INSTANTIATE_TEST_SUITE_P(Models, OptionsMenuFiscalZ,
                         ::testing::Values(FiscalZCase{"MODELO RARO", 0, ""}, FiscalZCase{"<NINGUNA>", 0, ""},
                                           FiscalZCase{"EPSON", 0, "ZEPSON.BAT"},
                                           FiscalZCase{"BIXOLON 350", 0, "BIXOLON.EXE SendCmd(I0Z)"},
                                           FiscalZCase{"PP9", 1, "CLIENT QOVTEN #SendCmd(I0Z)"}));

// ---- cancelling the whole order ---------------------------------------------

struct CancelFixture : MenuFixture {
    explicit CancelFixture(const std::string& server = {}) : MenuFixture(Origin::Order, server) {
        // The user's own right to cancel, so the button goes straight to its question; the refusal
        // test takes it away again.
        session.regUsrPar.setNum(U::ANULAR_MESA, 1);
    }
    // The button, Yes to the question, OK to the messages after it.
    void cancel(Runtime* runtime = nullptr) {
        // Opens the menu itself, so a test calls cancel() instead of open(), not after it.
        open(runtime);
        host.answerNext(MsgAnswer::Yes);
        host.click("btnAnularPedido");
        while (host.pendingMessage()) host.answer(MsgAnswer::Ok);
    }
    // A store in which nothing was audited may have no AUDITORIAS yet, and that counts as no
    // audits.
    std::vector<Record> audits() { return store->exists("AUDITORIAS") ? all(A::def) : std::vector<Record>{}; }
    // Also false while the menu is still open, since there is no answer until it closes.
    bool cancelled() const { return answer && answer->orderCancelled; }
};

TEST(CancelOrder, EveryLineAuditedDeletedAndAnnouncedThenTheHeader) {
    CancelFixture f;
    writeOrder(f, "10", {{.number = 1, .sent = 1}, {.number = 2}, {.number = 3, .sent = 1}});
    // Another table's line, there to show that only table 10 is emptied.
    writeOrder(f, "11", {{.number = 1}});
    f.session.auditCounter = 98;
    f.clock.set(DateTime{2024, 3, 5, 12, 0, 0, 95});
    // PEDIDO-ELIMINADO as each line's first ticket form sees it: "1" from
    // the first line's tickets on.
    std::vector<std::string> cancelledSeen;
    // The function runs when the ticket form is called, so it records the shared item at that
    // moment and not its value after the cancel.
    StandIns tickets({{"FRMIMPRIMIRANULACION", StandIns::answering<KitchenTicketsCall>([&](KitchenTicketsCall::Answer&) {
                           cancelledSeen.push_back(f.session.shared.get(*sharedItem("PEDIDO-ELIMINADO")));
                       })},
                      {"FRMIMPRIMIRANULACION2", StandIns::answering<KitchenTicketsCall>()}});
    f.cancel();
    EXPECT_EQ(cancelledSeen, (std::vector<std::string>{"0", "1", "1"}));
    EXPECT_TRUE(f.host.openForms().empty());
    std::vector<std::string> announced;
    for (const auto& o : tickets.opened) {
        // Two ticket forms are set up for a removed line; looking at the first alone lists each
        // product once.
        if (o.form != "FRMIMPRIMIRANULACION") continue;
        const KitchenTicketsCall::Request& r = o.request<KitchenTicketsCall>();
        announced.push_back(std::string(r.removedLine->trimmed(PR::PRODUCTO)));
        EXPECT_TRUE(r.removedLine->trimmed(PR::MOTIVO).empty());
        EXPECT_EQ(r.table.code.str(), padRight("10", 20));
    }
    EXPECT_EQ(announced, (std::vector<std::string>{"P1", "P2", "P3"}));
    EXPECT_TRUE(f.cancelled());
    EXPECT_TRUE(tableLines(f, "10").empty());
    EXPECT_FALSE(f.read(PT::def, "10"));
    EXPECT_EQ(tableLines(f, "11").size(), 1u);
    const auto audits = f.audits();
    ASSERT_EQ(audits.size(), 3u);
    // The counter goes 99, 100, 101; each is added to the hundredths 95, keeping two digits.
    EXPECT_EQ(audits[0].text(A::HORA), "12000094");
    // The sums are 95 + 99 = 194, 95 + 100 = 195 and 95 + 101 = 196, kept as 94, 95 and 96. So
    // three audits written at the same clock time still get different hours.
    EXPECT_EQ(audits[1].text(A::HORA), "12000095");
    EXPECT_EQ(audits[2].text(A::HORA), "12000096");
    for (const Record& a : audits) {
        EXPECT_EQ(a.text(A::TIPO_REGISTRO), "2");
        // The user cancelled by their own right, so no supervisor's name is recorded, and no
        // reason either.
        EXPECT_TRUE(a.trimmed(A::AUTORIZADO_POR).empty());
        EXPECT_TRUE(a.trimmed(A::MOTIVO).empty());
    }
}

// Right after the log-in, before any kitchen step of the run, the voided-line
// tickets are of this workstation's cash box.
TEST(CancelOrder, TheVoidedTicketsAreOfTheWorkstationsCashBox) {
    CancelFixture f;
    // The user's box stays 01, so 03 on the tickets can come only from the workstation's record.
    f.session.reg07Par.setText(C::CAJA, "03");
    writeOrder(f, "10", {{.number = 1}});
    StandIns tickets({{"FRMIMPRIMIRANULACION", StandIns::answering<KitchenTicketsCall>()},
                      {"FRMIMPRIMIRANULACION2", StandIns::answering<KitchenTicketsCall>()}});
    f.cancel();
    // Without this check the loop would pass when no ticket form was opened at all.
    ASSERT_FALSE(tickets.opened.empty());
    for (const auto& o : tickets.opened) EXPECT_EQ(o.request<KitchenTicketsCall>().cashBox.str(), "03") << o.form;
}

TEST(CancelOrder, MissingHeaderEmptyOrderAndRefusals) {
    {   // Lines without a header: all go, then the message.
        CancelFixture f;
        writeOrder(f, "10", {{.number = 1}}, false);
        StandIns tickets({{"FRMIMPRIMIRANULACION", nullptr}, {"FRMIMPRIMIRANULACION2", nullptr}});
        f.cancel();
        EXPECT_EQ(f.shown(), (std::vector<std::string>{"Desea eliminar pedido?", "Pedidos titulos no existe!"}));
        // The order counts as cancelled because its lines went, even with no header to delete.
        EXPECT_TRUE(f.cancelled());
        EXPECT_TRUE(tableLines(f, "10").empty());
    }
    {   // A header without lines: only the header goes.
        CancelFixture f;
        writeOrder(f, "10", {});
        f.cancel();
        // The opposite case: the header is deleted and the menu closes, but with no lines removed
        // the answer doesn't report a cancelled order.
        EXPECT_FALSE(f.cancelled());
        EXPECT_FALSE(f.read(PT::def, "10"));
        EXPECT_TRUE(f.host.openForms().empty());
    }
    {   // No to the question; then a user without the right refused a supervisor.
        CancelFixture f;
        writeOrder(f, "10", {{.number = 1}});
        f.open();
        f.host.answerNext(MsgAnswer::No);
        f.host.click("btnAnularPedido");
        // Taken away while the menu is open: the right is looked up at the click, so the second
        // click must go to the authorization.
        f.session.regUsrPar.setNum(U::ANULAR_MESA, 0);
        StandIns authorization({{"FRMAUTORIZACION", nullptr}});
        f.host.click("btnAnularPedido");
        EXPECT_EQ(f.host.openForms(), std::vector<std::string>{"FRMOPCIONESADICIONALES"});
        EXPECT_EQ(tableLines(f, "10").size(), 1u);
        // The refused authorization comes before the question, so only the first click asked
        // anything.
        EXPECT_EQ(f.host.messages.size(), 1u);   // the question only
    }
}

TEST(CancelOrder, AFailureAnywhereLeavesTheOrderAsItWas) {
    constexpr int kChanges = 5;   // audit 1, delete 1, audit 2, delete 2, the header
    // Fails one change at a time, and in the sixth round the commit itself, when all five changes
    // have already been made.
    for (int failAt = 1; failAt <= kChanges + 1; ++failAt) {
        SCOPED_TRACE(failAt);
        CancelFixture f;
        writeOrder(f, "10", {{.number = 1}, {.number = 2}});
        f.clock.set(DateTime{2024, 3, 5, 12, 0, 0, 10});
        (void)f.store->create(A::def);
        // Wraps the fixture's own store, so the checks further down can read what was really kept
        // without passing through the failure.
        FailingStore faulty(*f.store);
        if (failAt > kChanges) faulty.failCommit();
        else faulty.failChange(failAt);
        Runtime rt(f.host, faulty, f.session, f.clock, f.paths, f.commands);
        StandIns tickets({{"FRMIMPRIMIRANULACION", nullptr}, {"FRMIMPRIMIRANULACION2", nullptr}});
        f.host.attach(rt);
        f.cancel(&rt);
        // Gives the host its usual runtime back before the local one is destroyed at the end of
        // the round.
        f.host.attach(f.rt);
        EXPECT_EQ(tableLines(f, "10").size(), 2u);
        EXPECT_TRUE(f.read(PT::def, "10"));
        EXPECT_TRUE(f.audits().empty());
        // No ticket may go to the kitchen for a cancel that didn't last, and that includes a
        // failure at the commit.
        EXPECT_TRUE(tickets.opened.empty());
        EXPECT_FALSE(f.cancelled());
        // Still at its starting value, even in rounds where audits had been written before the
        // failure.
        EXPECT_EQ(f.session.auditCounter, 0);
        ASSERT_EQ(f.shown().size(), 2u);   // the question, then the failure
        EXPECT_NE(f.shown()[1].find("no fue anulado"), std::string::npos);
        // Changes 1 and 3 are the audits, and only their failures carry the form's name in the
        // title; the deletes, the header and the commit show the plain one.
        const bool auditWrite = failAt == 1 || failAt == 3;
        EXPECT_EQ(f.host.messages[1].title, auditWrite ? "Ludramek (FRMOPCIONESADICIONALES)" : "Ludramek");
    }
}

// The data server lost while the cancel's question waits, the workstation's
// connections open: the cancel finds it gone at its first statement, the
// cashier hears so, and the order stays.
TEST(CancelOrder, AServerLostWhileItsQuestionWaitsIsNamedAndTheOrderStays) {
    // The last two functions frame the first: one writes the order and leaves the question
    // waiting, then the server goes, then the first answers Yes, and the last checks what was
    // kept.
    const std::vector<testing::OutageCase<CancelFixture>> cases = {
        {"cancelling the order", "",
         [](Runtime&, CancelFixture& f) {
             StandIns tickets({{"FRMIMPRIMIRANULACION", nullptr}, {"FRMIMPRIMIRANULACION2", nullptr}});
             f.host.answer(MsgAnswer::Yes);
             EXPECT_TRUE(tickets.opened.empty());
             return std::string();
         },
         testing::serverLostAt("PEDIDOS-R", nothingKept("El pedido no fue anulado.")),
         [](Runtime& rt, CancelFixture& f) {
             writeOrder(f, "10", {{.number = 1}, {.number = 2}});
             f.open(&rt);
             // No answer is queued, so the question stays on screen while the server is lost.
             f.host.click("btnAnularPedido");
             ASSERT_EQ(f.host.pendingMessage()->text, "Desea eliminar pedido?");
         },
         [](CancelFixture& f) {
             EXPECT_EQ(tableLines(f, "10").size(), 2u);
             EXPECT_TRUE(f.read(PT::def, "10"));
             EXPECT_TRUE(f.audits().empty());
         }},
    };
    // Each case gets its own fixture on the server it is given, and the loss falls in the idle
    // time between opening the question and answering it.
    testing::expectEachNamesTheLostServer(
        cases, [](const std::string& server) { return std::make_unique<CancelFixture>(server); },
        testing::LostServer::WhileIdle);
}

// The data server lost as the cancel begins its unit of work: the cashier
// hears so, and the order stays.
TEST(CancelOrder, AServerLostAsItBeginsIsNamedAndTheOrderStays) {
    std::string why;
    const auto outage = test_support::ServerOutage::prepare(why);
    // The test needs a real server that it can stop, so where there is none it is skipped with the
    // reason instead of failing.
    if (!outage) GTEST_SKIP() << "no server to take away: " << why;
    CancelFixture f(outage->conninfo());
    writeOrder(f, "10", {{.number = 1}, {.number = 2}});
    StandIns tickets({{"FRMIMPRIMIRANULACION", nullptr}, {"FRMIMPRIMIRANULACION2", nullptr}});
    // The cancel has to go through the runtime passed in, the one whose server disappears as the
    // unit of work begins.
    const auto shown = testing::runLosingServerAtBegin<CancelFixture>(*outage, f, [](Runtime& rt, CancelFixture& f) {
        f.cancel(&rt);
        return std::string();
    });
    ASSERT_EQ(shown.size(), 2u);   // the question, then the failure
    // The text has two parts: the loss of the server, then what it means for the cashier, that the
    // order was not cancelled.
    EXPECT_EQ(shown[1], testing::kServerLost + " " + nothingKept("El pedido no fue anulado."));
    EXPECT_EQ(tableLines(f, "10").size(), 2u);
    EXPECT_TRUE(f.read(PT::def, "10"));
    // The tickets wait for the deletion to succeed, so here the kitchen hears nothing.
    EXPECT_TRUE(tickets.opened.empty());
}

} // namespace
} // namespace ludramek
