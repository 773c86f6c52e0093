// The payment screen on its roads: paying an invoice in several payment
// forms and currencies, the order paid first, the table lock against a
// second workstation, a document changed meanwhile, a failed load, the
// keypad and the credit sale.
#include "data/testing/failing_store.h"
#include "data/layouts/bloqueo.h"
#include "data/layouts/cajas.h"
#include "data/layouts/cuentasporcobrar.h"
#include "data/layouts/empresas.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/impresoras.h"
#include "data/layouts/mesas.h"
#include "data/layouts/pedidos_t.h"
#include "data/layouts/usuarios.h"
#include "app/calls/customers.h"
#include "app/calls/documents.h"
#include "app/calls/fiscal.h"
#include "app/calls/payment.h"
#include "data/text1252.h"
#include "devices/pole_display.h"
#include "forms/payment/credit_sale.h"
#include "forms/testing/documents.h"
#include "forms/payment/testing/unpaid_invoice.h"
#include "forms/payment/header_rewrite.h"
#include "forms/testing/begin_outage.h"
#include "forms/testing/calls.h"
#include "forms/testing/fixture.h"
#include "forms/testing/stand_in_forms.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

using testing::Fixture;
using testing::StandIns;
namespace B = layout::BLOQUEO;
namespace C = layout::CAJAS;
namespace E = layout::EMPRESAS;
namespace FT = layout::FACTURAS_T;
namespace M = layout::MESAS;
namespace PT = layout::PEDIDOS_T;
namespace U = layout::USUARIOS;

Decimal m(const char* t) { return *Decimal::parse(t); }

// The texts of the message boxes shown so far.
std::vector<std::string> shown(const HeadlessHost& host) {
    std::vector<std::string> out;
    for (const auto& msg : host.messages) out.push_back(msg.text);
    return out;
}

const char* kRecords = R"json({
 "FORMASPAGO": [
  {"CODIGO": 1, "NOMBRE": "EFECTIVO Bs.", "TIPO-PAGO": 1, "CODIGO-FISCAL": "01"},
  {"CODIGO": 2, "NOMBRE": "TARJETA DE CRÉDITO", "TIPO-PAGO": 4, "CODIGO-FISCAL": "03"},
  {"CODIGO": 6, "NOMBRE": "DÓLARES (USD)", "PORCENTAJE-IGTF": "3.00", "TIPO-PAGO": 7, "APLICA-IGTF": 1, "CODIGO-FISCAL": "20"},
  {"CODIGO": 7, "NOMBRE": "EUROS (EUR)", "PORCENTAJE-IGTF": "3.00", "TIPO-PAGO": 8, "APLICA-IGTF": 1, "CODIGO-FISCAL": "21"}
 ],
 "FACTURAS-T": [
  {"DOCUMENTO": "0100000007", "DOCUMENTO-2": "0100000007", "FECHA": 20240305, "MESA": "01", "RIF-CLIENTE": "J123456789",
   "TOTAL": "1000.00", "MONTO-PORCENTAJE": "90.91"}
 ],
 "CLIENTES": [{"RIF": "J123456789", "NOMBRE": "INVERSIONES EL SAMÁN, C.A.", "DIRECCION": "AV. BOLÍVAR, CARACAS"}],
 "PEDIDOS-T": [{"MESA": "LL01", "TOTAL": "250.00"}],
 "IMPRESORAS": [{"IMPRESORA": "002", "NOMBRE": "CAJA 1", "MODELO": "GENERICA", "COMANDO": "PRINT /D:LPT2"}],
 "BLOQUEO": [{"MESA": "01"}]
})json";

struct PaymentFixture : Fixture {
    StandIns others{{"FRMGENERARFACTURA", StandIns::answering<GenerateInvoiceCall>()},
                    {"FRMIMPRIMIRDOCUMENTO", StandIns::answering<DocumentPrintCall>()},
                    {"FRMIMPRIMIRDISENADOR", StandIns::answering<DocumentPrintCall>()},
                    {"FRMAUTORIZACION", nullptr},
                    {"FRMDATOSCLIENTE", StandIns::answering<CustomerDialogCall>()}};
    // The invoice of table 01 chosen on the floor map.
    PaymentCall::Request request{.origin = PaymentCall::Origin::ChooseTable, .document = "0100000007",
                                 .table = {.code = "01"}};
    std::optional<testing::CallUnderTest<PaymentCall>> call;

    // `server`: the records on that data server ("" for the embedded store).
    explicit PaymentFixture(const std::string& server = {}) : Fixture(server) {
        load(kRecords);
        if (!store->create(layout::CUENTASPORCOBRAR::def)) throw std::runtime_error("create");
        session.regEmpPar.setNum(E::FACTOR_DIVISA_1, m("36.50"));
        session.regEmpPar.setNum(E::FACTOR_DIVISA_2, m("0.92"));
        session.regEmpPar.setText(E::ETIQUETA_RIF, "RIF");
        session.reg07Par.setNum(C::CAJA, 1);
        session.reg07Par.setNum(C::SERIE, 1);
        session.reg07Par.setNum(C::ABRE_GAVETA, 1);
        session.reg07Par.setText(C::PUERTO_GAVETA, "LPT1");
        session.reg07Par.setNum(C::IMPRESORA, 2);
        session.regUsrPar.setText(U::CLAVE, "1111");
        session.regUsrPar.setNum(U::CUENTAS_POR_COBRAR, 1);
    }

    void open() { call.emplace(*this, request); }
    // The payment answered that it settled the document.
    bool paid() const { return call && call->done() && call->answer().paid; }
    // Types into amount box i with the keyboard.
    void typeAmount(int i, const std::string& text) {
        host.focus("txtMonto", i);
        for (char ch : text) host.key(static_cast<unsigned char>(ch));
    }
    std::string caption(const std::string& label) { return std::string(trim(host.top()->c(label).caption)); }
    Record invoice() { return *read(FT::def, "0100000007"); }
    bool screenOpen() { return host.find("FRMCANCELACION") != nullptr; }
};

TEST(PaymentScreen, PaysAnInvoiceInBolivaresDollarsAndEurosWithIgtf) {
    PaymentFixture f;
    f.open();
    ASSERT_TRUE(f.screenOpen());
    EXPECT_EQ(f.caption("lblCliente"), "INVERSIONES EL SAMÁN, C.A.");
    EXPECT_EQ(f.caption("lblConsecutivo"), "7");
    EXPECT_EQ(f.host.top()->c("btnFormaPago", 3).caption, "DÓLARES (USD)");
    EXPECT_FALSE(f.host.top()->c("btnFormaPago", 5).visible);

    f.typeAmount(3, "20");         // dollars: 730,00 and IGTF 21,90
    f.host.key(keys::Enter);
    EXPECT_EQ(f.host.top()->c("txtMonto", 3).text, "730,00");
    EXPECT_EQ(f.caption("lblIgtf"), "21,90");
    EXPECT_EQ(f.caption("lblFaltante"), "291,90");
    f.typeAmount(4, "5");          // euros: 5 x 36,50 / 0,92 = 198,36, IGTF 5,95
    f.host.key(keys::Enter);
    EXPECT_EQ(f.host.top()->c("txtMonto", 4).text, "198,36");
    EXPECT_EQ(f.caption("lblIgtf"), "27,85");
    // The rest in bolívares typed into box 1; the click on Aceptar comes
    // after the box's lost focus has counted it.
    f.typeAmount(1, "99,49");
    f.host.answerNext(MsgAnswer::Yes);   // Desea cancelar el documento?
    f.host.click("btnAceptar");
    EXPECT_FALSE(f.screenOpen());
    EXPECT_TRUE(f.paid());

    const Record inv = f.invoice();
    EXPECT_EQ(inv.text(FT::ESTADO), "C");
    EXPECT_EQ(inv.trimmed(FT::USUARIO), "1111");
    EXPECT_EQ(inv.num(FT::PAGO.MONTO[0]), m("99.49"));
    EXPECT_EQ(inv.num(FT::PAGO.MONTO[2]), m("730.00"));
    EXPECT_EQ(inv.num(FT::PAGO.MONTO_IGTF[2]), m("21.90"));
    EXPECT_EQ(inv.num(FT::PAGO.MONTO[3]), m("198.36"));
    EXPECT_EQ(inv.num(FT::PAGO.MONTO_IGTF[3]), m("5.95"));
    EXPECT_EQ(inv.text(FT::PAGO.CODIGO_FISCAL[3]), "21");
    EXPECT_EQ(inv.num(FT::TOTAL_PAGOS), m("1027.85"));
    EXPECT_EQ(inv.num(FT::PROPINA), m("0.00"));
    // The drawer after the commit; the lock released.
    EXPECT_EQ(f.commands.lines.size(), 1u);
    auto lock = f.store->connect(B::def);
    lock->open(OpenMode::InputOutput);
    Record r(B::def);
    r.setText(B::MESA, "01");
    lock->read(r);
    EXPECT_EQ(lock->status(), "00");
}

// What follows a stored payment: with a fiscal cash box of its own
// (CAJAS.SERIE) the fiscal invoice is offered, made at once when a card slot
// holds an amount and the cash box says so, or the payment document printed
// when it is declined; then the drawer. A credit sale only offers the fiscal
// invoice, and opens no drawer.
TEST(PaymentScreen, AfterStoringTheFiscalInvoiceOrThePaymentDocumentThenTheDrawer) {
    using Asked = std::pair<std::string, MsgAnswer>;
    const Asked pay{"Desea cancelar el documento?", MsgAnswer::Yes};
    const Asked toCredit{"Desea enviar documento a cuentas por cobrar?", MsgAnswer::Yes};
    const Asked fiscalYes{"Desea Continuar?", MsgAnswer::Yes}, fiscalNo{"Desea Continuar?", MsgAnswer::No};
    struct Case {
        const char* name;
        int serie, directo, documentoPago, disenador;
        const char* card;   // typed into the card slot, beside the cash
        bool credit;
        std::vector<Asked> asked;
        std::vector<std::string> forms;
        const char* tipoFactura;
        bool drawer;
    };
    const Case cases[] = {
        {"own fiscal series: only the drawer", 1, 1, 1, 0, "100", false, {pay}, {}, "", true},
        {"card amount, direct: the fiscal invoice unasked", 2, 1, 1, 0, "100", false, {pay},
         {"FRMGENERARFACTURA"}, "", true},
        {"cash only: asked, yes", 2, 1, 1, 0, "", false, {pay, fiscalYes}, {"FRMGENERARFACTURA"}, "", true},
        {"card amount, not direct: asked, no, payment document", 2, 0, 1, 0, "100", false, {pay, fiscalNo},
         {"FRMIMPRIMIRDOCUMENTO"}, "9", true},
        {"declined, designer export", 2, 0, 1, 1, "", false, {pay, fiscalNo}, {"FRMIMPRIMIRDISENADOR"}, "9", true},
        {"declined, no payment document", 2, 0, 0, 0, "", false, {pay, fiscalNo}, {}, "", true},
        {"credit sale: asked, yes", 2, 1, 1, 0, "", true, {toCredit, fiscalYes}, {"FRMGENERARFACTURA"}, "", false},
        {"credit sale at its own fiscal series", 1, 1, 1, 0, "", true, {toCredit}, {}, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaymentFixture f;
        f.session.reg07Par.setNum(C::SERIE, c.serie);
        f.session.reg07Par.setNum(C::GENERA_FISCAL_DIRECTO, c.directo);
        f.session.reg07Par.setNum(C::IMPRIME_DOCUMENTO_PAGO, c.documentoPago);
        f.session.reg07Par.setNum(C::IMPRESION_DISENADOR, c.disenador);
        f.open();
        f.typeAmount(2, c.card);
        f.typeAmount(1, *c.card ? "900" : "1000");
        for (const Asked& a : c.asked) f.host.answerNext(a.second);
        f.host.click(c.credit ? "btnCuentasPorCobrar" : "btnAceptar");
        EXPECT_FALSE(f.screenOpen());
        std::vector<std::string> asked;
        for (const Asked& a : c.asked) asked.push_back(a.first);
        EXPECT_EQ(shown(f.host), asked);
        EXPECT_EQ(f.invoice().text(FT::ESTADO), c.credit ? "P" : "C");
        EXPECT_EQ(f.others.names(), c.forms);
        if (!c.forms.empty()) {
            EXPECT_EQ(f.others.opened[0].referencia07, "0100000007");
            if (c.forms[0] == "FRMGENERARFACTURA") {
                EXPECT_EQ(f.others.opened[0].request<GenerateInvoiceCall>().document, "0100000007");
                EXPECT_EQ(f.others.opened[0].request<GenerateInvoiceCall>().table.code, "01");
            } else {
                const DocumentPrintCall::Request& r = f.others.opened[0].request<DocumentPrintCall>();
                EXPECT_EQ(r.document, "0100000007");
                EXPECT_EQ(r.format, DocumentPrintCall::DocumentFormat::Format9);
                // The designer starts by this cash box's printer (CAJAS.IMPRESORA 2).
                if (c.disenador) {
                    EXPECT_EQ(r.printer->text(layout::IMPRESORAS::COMANDO).substr(0, 13), "PRINT /D:LPT2");
                }
            }
        }
        EXPECT_EQ(f.commands.lines,
                  c.drawer ? std::vector<std::string>{"PRINT /D:LPT1 ABRECAJA.TXT"} : std::vector<std::string>{});
    }
}

// At a quick-sale cash box a table chosen on the map with an unpaid invoice
// pays that invoice, not the table's order.
TEST(PaymentScreen, AtAQuickSaleCashBoxATableChosenOnTheMapPaysItsInvoice) {
    PaymentFixture f;
    f.session.reg07Par.setNum(C::CAJA_RAPIDA, 1);
    f.open();
    EXPECT_EQ(f.caption("lblConsecutivo"), "7");
    EXPECT_EQ(f.caption("lblTotalFactura"), "1.000,00");
    f.typeAmount(1, "1000");
    f.host.answerNext(MsgAnswer::Yes);
    f.host.click("btnAceptar");
    EXPECT_TRUE(f.paid());
    EXPECT_EQ(f.invoice().text(FT::ESTADO), "C");
    EXPECT_EQ(f.invoice().num(FT::PAGO.MONTO[0]), m("1000.00"));
    EXPECT_TRUE(f.read(PT::def, "LL01")->num(PT::PAGO.MONTO[0]).isZero());
}

// The switches the screen reads: the user's NO-CREDITO hides "Crédito";
// the cash box's pole display shows the amount due; the table's
// MONTO-AUTOMATICO opens with box 1 empty, puts the total there when the
// customer's data reload the document, and accepts without asking.
TEST(PaymentScreen, SwitchesOfTheUserTheCashBoxAndTheTable) {
    for (int noCredito : {0, 1, 2}) {
        PaymentFixture f;
        f.session.regUsrPar.setNum(U::NO_CREDITO, noCredito);
        f.open();
        EXPECT_EQ(f.host.top()->c("btnCuentasPorCobrar").visible, noCredito != 1) << noCredito;
    }

    PaymentFixture f;
    f.session.reg07Par.setNum(C::VISOR, 1);
    f.request.table.table->setNum(M::MONTO_AUTOMATICO, 1);
    std::filesystem::create_directories(*f.paths.resolve("C:\\CONFIGKOVRA"));
    f.open();
    EXPECT_EQ(f.commands.lines, (std::vector<std::string>{"RVISOR.BAT", "VISOR.BAT"}));
    EXPECT_TRUE(ludramek::testing::matchesGolden(
        std::filesystem::path(LUDRAMEK_SOURCE) / "forms/payment/golden/visor-total.txt",
        ludramek::testing::readBytes(*f.paths.resolve(kPoleDisplayFile))));
    EXPECT_EQ(f.host.top()->c("txtMonto", 1).text, "");
    f.host.click("btnDatosCliente");
    EXPECT_EQ(f.others.names(), std::vector<std::string>{"FRMDATOSCLIENTE"});
    EXPECT_EQ(f.host.top()->c("txtMonto", 1).text, "1.000,00");
    f.host.click("btnAceptar");
    EXPECT_EQ(shown(f.host), std::vector<std::string>{});
    EXPECT_EQ(f.invoice().text(FT::ESTADO), "C");
}

TEST(PaymentScreen, ASecondWorkstationIsRefusedAndAChangedDocumentIsNotStored) {
    PaymentFixture f;
    // Another workstation holds the table.
    auto other = f.store->connect(B::def);
    other->open(OpenMode::InputOutput);
    Record held(B::def);
    held.setText(B::MESA, "01");
    other->read(held);
    ASSERT_TRUE(other->ok());
    f.host.answerNext(MsgAnswer::Ok);
    f.open();
    EXPECT_EQ(f.host.messages.back().text, "Mesa bloqueada por otra estación!");
    EXPECT_FALSE(f.screenOpen());
    other->close();

    // Opened; meanwhile the document changes elsewhere: accepting is refused.
    f.open();
    ASSERT_TRUE(f.screenOpen());
    f.typeAmount(1, "1000");
    Record changed = f.invoice();
    changed.setText(FT::RIF_CLIENTE, "V12345678");
    f.write(changed);
    f.host.answerNext(MsgAnswer::Yes);
    f.host.answerNext(MsgAnswer::Ok);
    f.host.click("btnAceptar");
    EXPECT_EQ(f.host.messages.back().text, "El documento fue modificado en otra estación!");
    EXPECT_TRUE(f.screenOpen());
    EXPECT_FALSE(f.paid());
    EXPECT_EQ(f.invoice().text(FT::ESTADO), " ");
    EXPECT_TRUE(f.commands.lines.empty());
}

TEST(PaymentScreen, AfterAFailedLoadOnlyTheExitIsPossible) {
    PaymentFixture f;
    f.request.document = "0100000099";
    f.host.answerNext(MsgAnswer::Ok);
    f.open();
    EXPECT_EQ(f.host.messages.back().text, "Factura título no existe!");
    ASSERT_TRUE(f.screenOpen());
    EXPECT_FALSE(f.host.top()->c("btnAceptar").enabled);
    EXPECT_FALSE(f.host.top()->c("btnCuentasPorCobrar").enabled);
    f.host.click("btnAceptar");
    f.host.click("btnCuentasPorCobrar");
    EXPECT_EQ(f.host.messages.size(), 1u);
    f.host.click("btnSalir");
    EXPECT_FALSE(f.screenOpen());
    EXPECT_FALSE(f.paid());
}

// Escape in an amount box leaves without paying and frees the table; a
// document that is no longer unpaid (paid meanwhile, or on credit) is not
// offered again: only the exit.
TEST(PaymentScreen, EscapeLeavesItUnpaidAndAPaidDocumentIsNotOfferedAgain) {
    PaymentFixture f;
    f.open();
    f.typeAmount(1, "500");
    f.host.key(keys::Escape);
    EXPECT_FALSE(f.screenOpen());
    EXPECT_FALSE(f.paid());
    EXPECT_EQ(f.invoice().text(FT::ESTADO), " ");
    auto other = f.store->connect(B::def);
    other->open(OpenMode::InputOutput);
    Record lock(B::def);
    lock.setText(B::MESA, "01");
    other->read(lock);
    EXPECT_EQ(other->status(), "00");
    other->close();

    Record paid = f.invoice();
    paid.setText(FT::ESTADO, "C");
    f.write(paid);
    f.host.answerNext(MsgAnswer::Ok);
    f.open();
    EXPECT_EQ(shown(f.host), std::vector<std::string>{"Documento ya no está pendiente de pago!"});
    EXPECT_FALSE(f.host.top()->c("btnAceptar").enabled);
    EXPECT_FALSE(f.host.top()->c("btnFormaPago", 1).visible);
    f.host.click("btnSalir");
    EXPECT_FALSE(f.screenOpen());
}

TEST(PaymentScreen, TheOrderPaidFirstStoresItsPaymentsInTheOrder) {
    PaymentFixture f;
    f.session.reg07Par.setNum(C::CAJA_RAPIDA, 1);
    f.request.table.code = "LL01";
    f.request.origin = PaymentCall::Origin::Order;
    f.open();
    EXPECT_EQ(f.caption("lblCaja"), "0");
    f.typeAmount(1, "300");
    f.host.key(keys::Enter);
    EXPECT_EQ(f.caption("lblVuelto"), "50,00");
    f.host.answerNext(MsgAnswer::Yes);
    f.host.click("btnAceptar");
    EXPECT_TRUE(f.paid());
    const Record order = *f.read(PT::def, "LL01");
    EXPECT_EQ(order.num(PT::PAGO.MONTO[0]), m("300.00"));
    EXPECT_EQ(order.num(PT::VUELTO), m("50.00"));
    EXPECT_TRUE(f.commands.lines.empty());   // no drawer before the invoice exists
    EXPECT_EQ(f.call->answer().change, m("50.00"));
}

// Enter in an amount box marks it typed in its currency and moves on (the
// last box to Aceptar). With two payment forms of currency 1 the later one
// is the currency-1 slot until an amount is confirmed in the other. Leaving
// the currency-1 box recomputes nothing; leaving any other box does.
TEST(PaymentScreen, EnterMarksTheCurrencySlotAndMovesOn) {
    PaymentFixture f;
    f.load(R"json({"FORMASPAGO": [{"CODIGO": 8, "NOMBRE": "DÓLARES EFECTIVO", "PORCENTAJE-IGTF": "3.00",
                                   "TIPO-PAGO": 7, "APLICA-IGTF": 1, "CODIGO-FISCAL": "22"}]})json");
    f.open();
    Form& s = *f.host.top();
    f.typeAmount(5, "2");
    f.typeAmount(1, "");
    EXPECT_EQ(f.caption("lblTotalRecibido"), "0,00");   // left the currency-1 box: nothing counted yet
    f.typeAmount(5, "");
    f.host.key(keys::Enter);
    EXPECT_EQ(s.c("txtMonto", 5).text, "73,00");
    EXPECT_EQ(s.focused()->name(), "btnAceptar");
    f.typeAmount(3, "10");
    f.host.key(keys::Enter);
    EXPECT_EQ(s.c("txtMonto", 3).text, "365,00");
    EXPECT_EQ(s.focused()->name(), "txtMonto");
    EXPECT_EQ(s.focused()->index(), 4);
    EXPECT_EQ(f.caption("lblIgtf"), "13,14");
    f.typeAmount(4, "1");
    f.typeAmount(1, "");                                // left the currency-2 box: counted, as bolívares
    EXPECT_EQ(f.caption("lblTotalRecibido"), "439,00");
}

// 9.999.999.999 dollars at 36,50 are 364.999.999.963,50 bolívares, one digit
// more than a payment amount holds: refused with the message, the box
// emptied and back in focus, nothing paid, and the invoice cannot be accepted.
TEST(PaymentScreen, ACurrencyAmountTooLargeForItsFieldIsRefusedNotCut) {
    PaymentFixture f;
    f.open();
    Form& s = *f.host.top();
    f.typeAmount(3, "9999999999");
    f.host.answerNext(MsgAnswer::Ok);
    f.host.key(keys::Enter);
    EXPECT_EQ(shown(f.host), std::vector<std::string>{"Monto excede el tamaño del campo!"});
    EXPECT_EQ(s.c("txtMonto", 3).text, "");
    EXPECT_EQ(s.focused()->name(), "txtMonto");
    EXPECT_EQ(s.focused()->index(), 3);
    EXPECT_EQ(f.caption("lblTotalRecibido"), "0,00");
    EXPECT_EQ(f.caption("lblFaltante"), "1.000,00");
    f.host.answerNext(MsgAnswer::Ok);
    f.host.click("btnAceptar");
    EXPECT_EQ(shown(f.host).back(), "Montos incorrectos!");
    const Record inv = f.invoice();
    EXPECT_NE(inv.text(FT::ESTADO), "C");
    EXPECT_EQ(inv.num(FT::TOTAL_PAGOS), m("0.00"));
    EXPECT_EQ(inv.num(FT::PAGO.MONTO[2]), m("0.00"));
}

// The customer's data from the screen (the real dialog): the invoice is
// stamped, the screen reads it again and shows the new customer, and the
// payment is then stored over the stamped header, not refused as changed.
TEST(PaymentScreen, TheCustomersDataStampTheInvoiceBeforeItIsPaid) {
    PaymentFixture f;
    registerCustomersForms(FormRegistry::instance());   // the real dialog in place of the stand-in
    f.open();
    f.typeAmount(1, "1000");
    f.host.click("btnDatosCliente");
    ASSERT_NE(f.host.find("FRMDATOSCLIENTE"), nullptr);
    auto typeInto = [&f](int box, const std::string& text) {
        f.host.clear("txtDatosCliente", box);
        for (unsigned char ch : utf8ToCp1252(text)) f.host.key(ch);
    };
    typeInto(1, "V7777777");
    typeInto(2, "PEDRO PÉREZ");
    f.host.click("btnAceptar");
    ASSERT_EQ(f.host.find("FRMDATOSCLIENTE"), nullptr);
    EXPECT_EQ(f.caption("lblRif"), "V7777777");
    EXPECT_EQ(f.caption("lblCliente"), "PEDRO PÉREZ");
    EXPECT_EQ(f.host.top()->c("txtMonto", 1).text, "1000");
    f.host.answerNext(MsgAnswer::Yes);
    f.host.click("btnAceptar");
    EXPECT_EQ(shown(f.host), std::vector<std::string>{"Desea cancelar el documento?"});
    EXPECT_EQ(f.invoice().text(FT::ESTADO), "C");
    EXPECT_EQ(f.invoice().trimmed(FT::RIF_CLIENTE), "V7777777");
}

TEST(PaymentScreen, KeypadAndCorrection) {
    PaymentFixture f;
    f.open();
    Form& s = *f.host.top();
    for (int key : {1, 2, 3}) f.host.click("btnNumero", key);
    EXPECT_EQ(s.c("txtMonto", 1).text, " 123");
    f.host.click("btnBorrar");
    EXPECT_EQ(s.c("txtMonto", 1).text, " 12");
    EXPECT_EQ(f.caption("lblTotalRecibido"), "12,00");
    f.host.click("btnBorrar");
    f.host.click("btnBorrar");
    f.host.click("btnBorrar");
    EXPECT_EQ(s.c("txtMonto", 1).text, "");
    f.typeAmount(2, "56");
    f.host.click("btnNumero", 7);
    EXPECT_EQ(s.c("txtMonto", 2).text, "56 7");
    f.host.click("btnBorrarTodo");
    EXPECT_EQ(s.c("txtMonto", 2).text, "");
    // Not enough: refused.
    f.typeAmount(1, "999,99");
    f.host.answerNext(MsgAnswer::Ok);
    f.host.click("btnAceptar");
    EXPECT_EQ(f.host.messages.back().text, "Montos incorrectos!");
    EXPECT_TRUE(f.screenOpen());
}

TEST(PaymentScreen, CompletingWithAPaymentFormPaysTheRestWithItsIgtf) {
    PaymentFixture f;
    f.session.regEmpPar.setNum(E::COMPLETA_MONTO_PAGO, 1);
    f.open();
    f.typeAmount(1, "400");
    f.host.click("btnFormaPago", 2);
    EXPECT_EQ(f.host.top()->c("txtMonto", 2).text, "600,00");
    f.host.click("btnFormaPago", 4);   // euros carry IGTF: the box holds what pays the rest with it
    EXPECT_EQ(f.host.top()->c("txtMonto", 2).text, "");
    EXPECT_EQ(f.host.top()->c("txtMonto", 4).text, "618,56");
    EXPECT_EQ(f.caption("lblFaltante"), "0,00");
    EXPECT_EQ(f.caption("lblPropina"), "0,00");
}

TEST(PaymentScreen, CreditSaleWritesTheDebtAndRefusesWithoutCustomer) {
    PaymentFixture f;
    f.open();
    f.host.answerNext(MsgAnswer::Yes);   // Desea enviar documento a cuentas por cobrar?
    f.host.click("btnCuentasPorCobrar");
    EXPECT_FALSE(f.screenOpen());
    const Record inv = f.invoice();
    EXPECT_EQ(inv.text(FT::ESTADO), "P");
    EXPECT_TRUE(inv.trimmed(FT::USUARIO).empty());
    for (size_t e : {0u, 3u}) {   // the loaded entries are emptied, their fiscal code blank
        EXPECT_EQ(inv.sw(FT::PAGO.TIPO[e]), 0);
        EXPECT_EQ(inv.text(FT::PAGO.CODIGO_FISCAL[e]), "  ");
    }
    const auto debts = f.all(layout::CUENTASPORCOBRAR::def);
    ASSERT_EQ(debts.size(), 1u);
    EXPECT_EQ(debts[0].at(1, 28), "J123456789  0000000712000000");
    EXPECT_EQ(debts[0].at(97, 2), "FA");
    EXPECT_EQ(debts[0].at(671, 2), "01");
    EXPECT_EQ(debts[0].at(49, 8), "20240305");

    Record noCustomer = f.invoice();
    noCustomer.setText(FT::ESTADO, " ");
    noCustomer.setText(FT::RIF_CLIENTE, "");
    f.write(noCustomer);
    f.open();
    f.host.answerNext(MsgAnswer::Ok);
    f.host.click("btnCuentasPorCobrar");
    EXPECT_EQ(f.host.messages.back().text, "Documento sin cliente: indique los datos del cliente!");
    EXPECT_TRUE(f.screenOpen());
    EXPECT_EQ(f.all(layout::CUENTASPORCOBRAR::def).size(), 1u);
}

// The printing form is the real one: declining the fiscal invoice prints the
// invoice just paid as a payment document through the station's format box
// (CAJAS.CAJA-FORMATO-9), with the payments as stored; then the drawer.
TEST(PaymentScreen, DecliningTheFiscalInvoicePrintsThePaymentDocument) {
    documents::testing::PrintingInstallation in;
    Fixture& f = in.fx;
    paymenttest::unpaidInvoice(in);
    f.load(R"json({"FORMASPAGO": [
  {"CODIGO": 1, "NOMBRE": "EFECTIVO Bs.", "TIPO-PAGO": 1, "CODIGO-FISCAL": "01"},
  {"CODIGO": 6, "NOMBRE": "DÓLARES (USD)", "PORCENTAJE-IGTF": "3.00", "TIPO-PAGO": 7, "APLICA-IGTF": 1, "CODIGO-FISCAL": "20"}
]})json");
    testing::CallUnderTest<PaymentCall> call(
        f, {.origin = PaymentCall::Origin::Order, .document = "0100000007", .table = {.code = "M1"}});
    ASSERT_NE(f.host.find("FRMCANCELACION"), nullptr);
    // Two dollars (73,00 and 2,19 of IGTF), the rest in bolívares.
    f.host.focus("txtMonto", 2);
    f.host.key('2');
    f.host.key(keys::Enter);
    f.host.focus("txtMonto", 1);
    for (char ch : std::string("29,19")) f.host.key(static_cast<unsigned char>(ch));
    f.host.answerNext(MsgAnswer::Yes);   // Desea cancelar el documento?
    f.host.answerNext(MsgAnswer::No);    // Desea Continuar?
    f.host.click("btnAceptar");
    EXPECT_EQ(f.host.find("FRMCANCELACION"), nullptr);
    EXPECT_EQ(f.host.pendingMessage(), nullptr);
    EXPECT_EQ(shown(f.host), (std::vector<std::string>{"Desea cancelar el documento?", "Desea Continuar?"}));
    EXPECT_TRUE(ludramek::testing::matchesGolden(
        std::filesystem::path(LUDRAMEK_SOURCE) / "forms/payment/golden/documento-pago.txt",
        ludramek::testing::readBytes(f.dir / "DOCUMENTOS/01-00000007.TXT")));
    EXPECT_EQ(f.commands.lines, (std::vector<std::string>{"PRINT /D:LPT1 DOCUMENTOS\\01-00000007.TXT",
                                                          "PRINT /D:LPT1 ABRECAJA.TXT"}));
}

TEST(PaymentStoring, PaymentAndCreditLandWholeOrNotAtAll) {
    PaymentFixture f;
    const Record loaded = f.invoice();
    const std::string loadedBytes(loaded.bytes());
    Record paid = loaded;
    paid.setText(FT::ESTADO, "C");
    paid.setNum(FT::PAGO.MONTO[0], m("1000.00"));
    const Record credited = creditedHeader(loaded);
    const Record debt = receivableDebt(credited, "12000000");
    FailingStore failing(*f.store);
    auto unchanged = [&] {
        EXPECT_EQ(f.invoice().bytes(), loaded.bytes());
        EXPECT_TRUE(f.all(layout::CUENTASPORCOBRAR::def).empty());
    };
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        failing.failChange(n);
        const std::string problem = postCreditSale(failing, loadedBytes, credited, debt);
        if (failing.changes() < n) {
            failing.failChange(0);
            f.write(loaded);
            ASSERT_TRUE(f.store->create(layout::CUENTASPORCOBRAR::def));
            break;
        }
        EXPECT_FALSE(problem.empty());
        unchanged();
    }
    failing.failCommit();
    EXPECT_EQ(postCreditSale(failing, loadedBytes, credited, debt), "Problemas al actualizar facturas titulos!");
    unchanged();
    failing.failChange(1);
    EXPECT_EQ(rewriteLoadedHeader(failing, loadedBytes, paid, "Problemas al actualizar facturas titulos!"),
              "Problemas al actualizar facturas titulos!");
    unchanged();
    failing.failCommit();
    EXPECT_EQ(rewriteLoadedHeader(failing, loadedBytes, paid, "X"), "X");
    unchanged();
    // A debt already on file with the same key is never overwritten.
    failing.failChange(0);
    f.write(debt);
    EXPECT_EQ(postCreditSale(failing, loadedBytes, credited, debt), "Problemas al actualizar cuentas por cobrar!");
    EXPECT_EQ(f.invoice().bytes(), loaded.bytes());
}

// The data server lost while the payment screen waits, its connections
// open: the rewrite finds it gone as it begins its unit, the cashier hears
// so, and the invoice stays as it was.
TEST(PaymentHeader, AServerLostWhileThePaymentIsTypedIsNamed) {
    const std::string invoice = R"({"FACTURAS-T": [{"DOCUMENTO": "0100000005", "MESA": "01", "TOTAL": "10.00"}]})";
    Record loaded(FT::def);   // as the screen read it
    const std::vector<testing::OutageCase<Fixture>> cases = {
        {"storing the paid header", invoice,
         [&](Runtime& rt, Fixture&) {
             Record paid = loaded;
             paid.setText(FT::ESTADO, "C");
             return rewriteLoadedHeader(rt.store(), std::string(loaded.bytes()), paid,
                                        "Problemas al actualizar facturas titulos!");
         },
         testing::kServerLostNothingChanged, [&](Runtime&, Fixture& f) { loaded = *f.read(FT::def, "0100000005"); },
         [&](Fixture& f) { EXPECT_EQ(f.read(FT::def, "0100000005")->bytes(), loaded.bytes()); }},
    };
    testing::expectEachNamesTheLostServer(cases, testing::formFixtures(), testing::LostServer::WhileIdle);
}

// The data server lost inside the unit, once the header was rewritten: the
// commit finds it gone, the cashier hears so, and the invoice stays as it
// was.
TEST(PaymentHeader, AServerLostInsideTheUnitIsNamed) {
    std::string why;
    const auto outage = test_support::ServerOutage::prepare(why);
    if (!outage) GTEST_SKIP() << "no server to take away: " << why;
    Fixture f(outage->conninfo());
    f.load(R"({"FACTURAS-T": [{"DOCUMENTO": "0100000005", "MESA": "01", "TOTAL": "10.00"}]})");
    const Record loaded = *f.read(FT::def, "0100000005");
    Record paid = loaded;
    paid.setText(FT::ESTADO, "C");
    const auto loseTheServer = [&] {
        outage->away();
        return std::string();
    };
    EXPECT_EQ(rewriteLoadedHeader(*f.store, std::string(loaded.bytes()), paid,
                                  "Problemas al actualizar facturas titulos!", loseTheServer),
              testing::kServerLostNothingChanged);
    outage->back();
    EXPECT_EQ(f.read(FT::def, "0100000005")->bytes(), loaded.bytes());
}

// The data server lost as the payment is stored, on the screen the
// invoice's press opened: the cashier hears that the invoice stands and
// that the payment was not taken, and the invoice stays unpaid.
TEST(PaymentHeader, AServerLostAsThePaymentIsStoredSaysThePaymentWasNotTaken) {
    const std::string invoiceKept = "La factura 0100000007 quedó grabada.";
    const std::vector<testing::OutageCase<PaymentFixture>> cases = {
        {"the payment accepted", "",
         [](Runtime&, PaymentFixture& f) {
             f.host.click("btnAceptar");
             return std::string();
         },
         testing::kServerLost + " " + invoiceKept + " El pago no quedó grabado.",
         [invoiceKept](Runtime& rt, PaymentFixture& f) {
             f.session.regEmpPar.setNum(E::CANCELA_SIN_CONFIRMAR, 1);
             f.host.start([&rt, &f, invoiceKept] {
                 rt.keep(invoiceKept);
                 rt.call<PaymentCall>(f.request);
             });
             f.typeAmount(1, "1000");
         },
         [](PaymentFixture& f) { EXPECT_EQ(f.invoice().text(FT::ESTADO), " "); }},
    };
    testing::expectEachNamesTheLostServer(
        cases, [](const std::string& server) { return std::make_unique<PaymentFixture>(server); });
}

// The data server lost as a paid or credited invoice's header is rewritten:
// the cashier hears so, and the invoice stays as it was.
TEST(PaymentHeader, AServerLostAsTheRewriteBeginsIsNamed) {
    std::string why;
    const auto outage = test_support::ServerOutage::prepare(why);
    if (!outage) GTEST_SKIP() << "no server to take away: " << why;
    Fixture f(outage->conninfo());
    Record paid(FT::def);
    paid.setText(FT::DOCUMENTO, "0100000005");
    const auto losing = outage->awayAtBegin(*f.store);
    EXPECT_EQ(rewriteLoadedHeader(*losing, "", paid, "Problemas al actualizar facturas titulos!"),
              testing::kServerLost + " No se cambió nada.");
    outage->back();
}

} // namespace
} // namespace ludramek
