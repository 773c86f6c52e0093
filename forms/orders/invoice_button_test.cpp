// The invoice and customer-data buttons, with stand-ins for the screens they
// open (payment, customer data, fiscal status, authorization, printing and
// kitchen-ticket forms, invoice generation).
#include "forms/orders/invoice_button.h"
#include "app/calls/customers.h"
#include "app/calls/documents.h"
#include "app/calls/fiscal.h"
#include "app/calls/kitchen.h"
#include "app/calls/payment.h"
#include "data/layouts/clientes.h"
#include "data/layouts/impresoras.h"
#include "data/testing/failing_store.h"
#include "data/text1252.h"
#include "sales/customer_store.h"
#include "forms/testing/invoice.h"
#include "forms/testing/fixture.h"
#include "forms/testing/stand_in_forms.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

using namespace invoice_testing;
namespace C = layout::CAJAS;
namespace E = layout::EMPRESAS;
namespace M = layout::MESAS;
namespace U = layout::USUARIOS;
using testing::StandIns;

// Blank-padded to the full width of a table code, because the tests compare it with str() of the
// requests' fixed-width table item.
const std::string kMesa = "MESA 12             ";

// The payment screen accepting the order's payment, its press keeping it.
StandIns::Answer pays() {
    // Setting paid lets the press go on to the invoice. The kept sentence is what a later fault
    // message repeats, so the last test finds it in its expected texts.
    return [](Form& f) {
        f.answer<PaymentCall>().paid = true;
        f.rt().keep("El pago del pedido quedó grabado.");
    };
}
StandIns::Answer fiscalCheck(bool ready) {
    return StandIns::answering<StatusCheckCall>([ready](StatusCheckCall::Answer& a) { a.ready = ready; });
}

// Presses the button against a real fixture store, with an order screen made of callbacks that
// only log their names. The hold, paymentAsked, decreeChosen and tableTaken stay unset; the button
// tests each of them before use, and without a hold the table always counts as still its own.
class InvoiceButtonTest : public ::testing::Test {
protected:
    InvoiceButtonTest() {
        createFiles(*fx.store);
        // Cash box 1 gets 125 as its next number, so the first invoice written is 0100000125: the
        // box in two digits, then the number in eight.
        counters(*fx.store, 1, 125);
        table(*fx.store, kMesa);
        product(*fx.store, "CAFE");
        order(*fx.store, kMesa, {{"CAFE", "2", "10.00"}});
        screen.table = cashier(fx.session, 1, kMesa);
        // With both rights granted no authorization form opens; the rights test takes them away
        // one at a time.
        fx.session.regUsrPar.setNum(U::IMPRIMIR_DOCUMENTO, 1);
        fx.session.regUsrPar.setNum(U::CANCELAR_DOCUMENTOS, 1);
        // Reads the stored header afresh on each call, so a customer stored during the press is
        // seen. A missing order gives a record with only its table set, hence total zero and no
        // customer. It does not return nullopt, so a failed re-read is not played here.
        screen.reviseOrder = [this]() -> std::optional<Record> {
            calls.push_back("revise");
            if (auto h = fx.read(PT::def, kMesa)) return *h;
            Record none(PT::def);
            none.setText(PT::MESA, kMesa);
            return none;
        };
        screen.applyDecree = [this] { calls.push_back("decree"); };
        screen.focusProduct = [this] { calls.push_back("focus"); };
        screen.close = [this] { calls.push_back("close"); };
        screen.reopen = [this] { calls.push_back("reopen"); };
        screen.invoiced = [this] { calls.push_back("invoiced"); };
    }
    // The press runs inside the host because it may stop at a message. Replies must therefore be
    // queued with answerNext() beforehand; a message nobody answered is reported as a failure,
    // since the press has then not run to its end.
    InvoiceButtonResult press() {
        InvoiceButtonResult r;
        fx.host.start([&] { r = invoiceButton(fx.rt, screen); });
        if (const Message* m = fx.host.pendingMessage()) ADD_FAILURE() << "message left open: " << m->text;
        return r;
    }
    // Looks only at the first number the counter gives. Tests that write more than one invoice
    // read the later ones through the result's documento.
    std::optional<Record> invoice() { return fx.read(FT::def, "0100000125"); }
    // The calls after the order was read.
    std::vector<std::string> screenCalls() const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c != "revise") out.push_back(c);
        return out;
    }

    testing::Fixture fx;
    InvoiceScreen screen;
    std::vector<std::string> calls;
};

// The road follows CAJA-RAPIDA and PARA-LLEVAR (any value but 0 takes the
// payment first), and the invoice's status follows the road taken.
TEST_F(InvoiceButtonTest, BothRoadsForEverySwitchValue) {
    // The value 2 is there because the code tests these switches in two ways: the road asks
    // whether they are 0, the ending whether CAJA-RAPIDA is exactly 1. Of the nine pairs only 0
    // and 0 writes the invoice first.
    for (int rapida : {0, 1, 2}) {
        for (int llevar : {0, 1, 2}) {
            SCOPED_TRACE(::testing::Message() << "CAJA-RAPIDA " << rapida << " PARA-LLEVAR " << llevar);
            const bool paymentFirst = rapida != 0 || llevar != 0;
            // Stored again on each turn, because writing the invoice removes the order, as checked
            // below.
            order(*fx.store, kMesa, {{"CAFE", "2", "10.00"}});
            fx.session.reg07Par.setNum(C::CAJA_RAPIDA, rapida);
            screen.table.table->setNum(M::PARA_LLEVAR, llevar);
            calls.clear();
            // A null answer stands for a form that opens and closes without setting anything. The
            // object is new on each turn, so the list of opened forms starts empty.
            StandIns forms{{"FRMCANCELACION", pays()}, {"FRMIMPRIMIRDOCUMENTO", nullptr},
                           {"FRMIMPRIMIRCOMANDA", nullptr}, {"FRMIMPRIMIRCOMANDA2", nullptr}};
            const InvoiceButtonResult r = press();
            ASSERT_TRUE(r.written);
            EXPECT_EQ(r.road, paymentFirst ? InvoiceRoad::PaymentFirst : InvoiceRoad::InvoiceFirst);
            EXPECT_EQ(fx.read(FT::def, r.documento)->text(FT::ESTADO), paymentFirst ? "C" : " ");
            EXPECT_FALSE(fx.read(PT::def, kMesa));
            if (paymentFirst) {
                EXPECT_EQ(forms.names(), (std::vector<std::string>{"FRMCANCELACION", "FRMIMPRIMIRDOCUMENTO",
                                                                   "FRMIMPRIMIRCOMANDA", "FRMIMPRIMIRCOMANDA2"}));
                // The payment is asked for before any invoice exists, so the request names no
                // document and means the order itself.
                EXPECT_TRUE(forms.opened[0].request<PaymentCall>().document.blank());
                // CAJA-RAPIDA 2 takes the payment first like 1 but closes the screen like 0,
                // because only the exact value 1 reopens it for the next sale.
                EXPECT_EQ(screenCalls(), rapida == 1 ? (std::vector<std::string>{"invoiced", "reopen", "focus"})
                                                     : (std::vector<std::string>{"invoiced", "close"}));
            } else {
                EXPECT_EQ(forms.names(), (std::vector<std::string>{"FRMIMPRIMIRDOCUMENTO", "FRMIMPRIMIRCOMANDA",
                                                                   "FRMIMPRIMIRCOMANDA2", "FRMCANCELACION"}));
                // On this road the payment comes last, at index 3, and must carry the number of
                // the invoice just written.
                EXPECT_EQ(forms.opened[3].request<PaymentCall>().document.str(), r.documento);
                EXPECT_EQ(screenCalls(), (std::vector<std::string>{"invoiced", "close"}));
            }
            for (const auto& o : forms.opened) {
                if (o.form == "FRMCANCELACION") {
                    EXPECT_EQ(o.request<PaymentCall>().origin, PaymentCall::Origin::Order);
                    EXPECT_EQ(o.request<PaymentCall>().table.code.str(), kMesa);
                    EXPECT_EQ(o.request<PaymentCall>().hold, nullptr);   // no order screen holds it here
                }
                if (o.form == "FRMIMPRIMIRDOCUMENTO") {
                    EXPECT_EQ(o.request<DocumentPrintCall>().format, DocumentPrintCall::DocumentFormat::OwnBox);
                    EXPECT_EQ(o.request<DocumentPrintCall>().document.str(), r.documento);
                }
                // A prefix match, so the same checks cover both kitchen ticket forms.
                if (o.form.rfind("FRMIMPRIMIRCOMANDA", 0) == 0) {
                    const auto& tickets = o.request<KitchenTicketsCall>();
                    EXPECT_EQ(tickets.source, KitchenTicketsCall::Source::Invoice);
                    EXPECT_EQ(tickets.cashBox.str(), "01");
                    EXPECT_EQ(tickets.reference.str(), r.documento);
                    EXPECT_EQ(tickets.table.code.str(), kMesa);
                }
            }
        }
    }
}

TEST_F(InvoiceButtonTest, NothingHappensWithoutATotalOrAPayment) {
    StandIns forms{{"FRMCANCELACION", nullptr}};
    order(*fx.store, kMesa, {});   // a header whose total is zero
    // The reply is queued before the press, which would otherwise stay waiting at the zero total
    // message.
    fx.host.answerNext(MsgAnswer::Ok);
    EXPECT_FALSE(press().written);
    ASSERT_EQ(fx.host.messages.size(), 1u);   // a press that writes nothing says why
    EXPECT_EQ(fx.host.messages[0].text, "Pedido con total cero, no hay nada que facturar!");
    EXPECT_TRUE(forms.opened.empty());
    EXPECT_EQ(screenCalls(), std::vector<std::string>{"focus"});

    order(*fx.store, kMesa, {{"CAFE"}});
    fx.session.reg07Par.setNum(C::CAJA_RAPIDA, 1);
    calls.clear();
    EXPECT_FALSE(press().written);   // the payment screen closed without payment
    EXPECT_EQ(forms.names(), std::vector<std::string>{"FRMCANCELACION"});
    EXPECT_TRUE(screenCalls().empty());
    EXPECT_FALSE(invoice());
    EXPECT_TRUE(fx.read(PT::def, kMesa));
}

TEST_F(InvoiceButtonTest, CustomerDataFirstWhenTheCashBoxAsks) {
    fx.session.reg07Par.setNum(C::PIDE_DATOS_CLIENTE, 1);
    fx.session.regEmpPar.setNum(E::DECRETO_2602, 1);
    {   // left without a customer: the decree is recomputed, nothing invoiced
        StandIns forms{{"FRMDATOSCLIENTE", nullptr}};
        EXPECT_FALSE(press().written);
        ASSERT_EQ(forms.names(), std::vector<std::string>{"FRMDATOSCLIENTE"});
        EXPECT_EQ(forms.opened[0].request<CustomerDialogCall>().mode, CustomerDialogCall::Update::Order);
        EXPECT_EQ(forms.opened[0].request<CustomerDialogCall>().table.str(), kMesa);
        // The dialog was closed without an answer, yet the decree step runs, since it depends on
        // the company switch alone. The second re-read still finds no customer id, so the focus
        // goes back and the press ends before any invoice.
        EXPECT_EQ(calls, (std::vector<std::string>{"revise", "decree", "revise", "focus"}));
    }
    calls.clear();
    StandIns forms{{"FRMDATOSCLIENTE",
                    [this](Form&) {
                        Record h = *fx.read(PT::def, kMesa);
                        h.setText(PT::RIF_CLIENTE, "V12345678");
                        put(*fx.store, h);
                    }},
                   {"FRMIMPRIMIRDOCUMENTO", nullptr}, {"FRMIMPRIMIRCOMANDA", nullptr},
                   {"FRMIMPRIMIRCOMANDA2", nullptr}, {"FRMCANCELACION", nullptr}};
    ASSERT_TRUE(press().written);
    // The id reached the invoice from the stored order, which shows that the re-read header was
    // current.
    EXPECT_EQ(invoice()->trimmed(FT::RIF_CLIENTE), "V12345678");
    calls.clear();
    order(*fx.store, kMesa, {{"CAFE"}});
    Record h = *fx.read(PT::def, kMesa);
    h.setText(PT::RIF_CLIENTE, "J000000001");
    put(*fx.store, h);
    ASSERT_TRUE(press().written);   // a customer already on the order: no dialog
    const std::vector<std::string> names = forms.names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "FRMDATOSCLIENTE"), 1);
}

TEST_F(InvoiceButtonTest, BixolonStatusCheck) {
    Record printer(layout::IMPRESORAS::def);
    printer.setNum(layout::IMPRESORAS::IMPRESORA, 5);
    // The cash box and the printer record share number 5; this is how the press finds the model
    // that each case sets.
    fx.session.reg07Par.setNum(C::IMPRESORA, 5);
    fx.session.reg07Par.setNum(C::REVISA_ESTADO_FISCAL, 1);
    struct Case {
        const char* model;
        int check;
        bool ready;
        std::vector<std::string> forms;
    };
    // The first two cases differ in the check's answer, and only the first is refused. The third
    // has the same model with the switch off, so no check is made. The last two have the switch on
    // but a model that is not checked, although THHKA prints through the same form as the checked
    // ones.
    const Case cases[] = {
        {"BIXOLON 270", 1, false, {"FRMSTATUSFISCAL"}},
        {"BIXOLON 350", 1, true, {"FRMSTATUSFISCAL", "FRMIMPRIMIRBIXOLON"}},
        {"BIXOLON 270", 0, false, {"FRMIMPRIMIRBIXOLON"}},
        {"THHKA", 1, false, {"FRMIMPRIMIRBIXOLON"}},
        {"DT 230", 1, false, {"FRMIMPRIMIRDT230"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " check " + std::to_string(c.check));
        printer.setText(layout::IMPRESORAS::MODELO, c.model);
        // Saved under the same number on each turn, so the next lookup meets the new model.
        fx.write(printer);
        fx.session.reg07Par.setNum(C::REVISA_ESTADO_FISCAL, c.check);
        fx.session.reg07Par.setNum(C::CAJA_RAPIDA, 1);   // payment first, to see the printing form alone
        order(*fx.store, kMesa, {{"CAFE"}});
        StandIns forms{{"FRMSTATUSFISCAL", fiscalCheck(c.ready)},
                       {"FRMCANCELACION", pays()}, {"FRMIMPRIMIRBIXOLON", nullptr}, {"FRMIMPRIMIRDT230", nullptr},
                       {"FRMIMPRIMIRCOMANDA", nullptr}, {"FRMIMPRIMIRCOMANDA2", nullptr}};
        // A refusal needs all three: the switch on, a model of the checked family and a printer
        // that is not ready. Only then is a message expected and a reply queued.
        const bool refused = c.check == 1 && std::string_view(c.model).starts_with("BIXOLON") && !c.ready;
        if (refused) fx.host.answerNext(MsgAnswer::Ok);
        const InvoiceButtonResult r = press();
        EXPECT_EQ(r.written, !refused);
        std::vector<std::string> printing;
        // Payment and kitchen forms are dropped, leaving the status check and the printing form in
        // the order they opened.
        for (const auto& n : forms.names())
            if (n != "FRMCANCELACION" && n.rfind("FRMIMPRIMIRCOMANDA", 0) != 0) printing.push_back(n);
        EXPECT_EQ(printing, c.forms);
        if (refused) {
            EXPECT_EQ(fx.host.messages.back().text, "Documento no puede ser impreso, impresora fiscal no está lista!");
            // The check runs before either road starts, so a refusal leaves the order untouched.
            EXPECT_TRUE(fx.read(PT::def, kMesa));
        }
    }
}

// Invoice first: the rights to print and to take payment, the question
// before printing, and a user who may not take payment.
TEST_F(InvoiceButtonTest, InvoiceFirstRightsAndQuestion) {
    StandIns forms{{"FRMAUTORIZACION", nullptr}, {"FRMIMPRIMIRDOCUMENTO", nullptr},
                   {"FRMIMPRIMIRCOMANDA", nullptr}, {"FRMIMPRIMIRCOMANDA2", nullptr}, {"FRMCANCELACION", nullptr}};
    // No right to print and the supervisor refuses: nothing written.
    fx.session.regUsrPar.setNum(U::IMPRIMIR_DOCUMENTO, 0);
    EXPECT_FALSE(press().written);
    EXPECT_EQ(forms.names(), std::vector<std::string>{"FRMAUTORIZACION"});
    // The operation is a fixed-width item, so the expected text is padded to its 60 characters.
    EXPECT_EQ(forms.opened[0].request<AuthorizationCall>().operation.str(), padRight("IMPRIMIR DOCUMENTO", 60));
    EXPECT_EQ(screenCalls(), std::vector<std::string>{"focus"});
    EXPECT_FALSE(invoice());

    // No right to take payment, refused; "Desea Imprimir?" answered No.
    forms.opened.clear();
    calls.clear();
    fx.session.regUsrPar.setNum(U::IMPRIMIR_DOCUMENTO, 1);
    fx.session.regUsrPar.setNum(U::CANCELAR_DOCUMENTOS, 0);
    fx.session.reg07Par.setNum(C::PREGUNTA_IMPRIMIR, 1);
    // Answers the question about printing. No skips the printed document only: the kitchen tickets
    // still go out, as the list of forms shows.
    fx.host.answerNext(MsgAnswer::No);
    ASSERT_TRUE(press().written);
    EXPECT_EQ(fx.host.messages.back().text, "Desea Imprimir?");
    EXPECT_EQ(forms.names(), (std::vector<std::string>{"FRMIMPRIMIRCOMANDA", "FRMIMPRIMIRCOMANDA2", "FRMAUTORIZACION"}));
    EXPECT_EQ(forms.opened[2].request<AuthorizationCall>().operation.str(), padRight("CANCELAR DOCUMENTOS", 60));
    EXPECT_EQ(invoice()->text(FT::ESTADO), " ");
    // The refused authorization skips the payment, but the screen closes all the same.
    EXPECT_EQ(screenCalls(), (std::vector<std::string>{"invoiced", "close"}));

    // A user who may not take payment: the invoice stays unpaid, the screen open.
    forms.opened.clear();
    calls.clear();
    // The stage before turned the order into an invoice, so this press needs a new one.
    order(*fx.store, kMesa, {{"CAFE"}});
    fx.session.reg07Par.setNum(C::PREGUNTA_IMPRIMIR, 0);
    // This switch is tested before the right to take payment. That right is still 0 here, yet no
    // authorization form opens.
    fx.session.regUsrPar.setNum(U::NO_COBRA_MESAS, 1);
    fx.host.answerNext(MsgAnswer::Ok);
    const InvoiceButtonResult r = press();
    ASSERT_TRUE(r.written);
    // The next number after 125: the press refused at the start wrote nothing and used no number.
    EXPECT_EQ(r.documento, "0100000126");
    EXPECT_EQ(fx.host.messages.back().text, "Usuario no tiene autorización para cancelar mesas!");
    EXPECT_EQ(forms.names(), (std::vector<std::string>{"FRMIMPRIMIRDOCUMENTO", "FRMIMPRIMIRCOMANDA", "FRMIMPRIMIRCOMANDA2"}));
    EXPECT_EQ(screenCalls(), std::vector<std::string>{"invoiced"});
}

TEST_F(InvoiceButtonTest, PaymentFirstOffersInvoiceGenerationAtAnotherSeries) {
    StandIns forms{{"FRMCANCELACION", pays()}, {"FRMIMPRIMIRDOCUMENTO", nullptr}, {"FRMIMPRIMIRCOMANDA", nullptr},
                   {"FRMGENERARFACTURA", nullptr}};
    screen.table.table->setNum(M::PARA_LLEVAR, 1);
    // Series 2 differs from cash box 1, which is what brings up the question about continuing.
    fx.session.reg07Par.setNum(C::SERIE, 2);
    fx.session.regEmpPar.setText(E::NOMBRE, "LA VELA MORENA, C.A.");   // one kitchen-ticket form
    fx.host.answerNext(MsgAnswer::Yes);
    ASSERT_TRUE(press().written);
    EXPECT_EQ(fx.host.messages.back().text, "Desea Continuar?");
    EXPECT_EQ(forms.names(), (std::vector<std::string>{"FRMCANCELACION", "FRMIMPRIMIRDOCUMENTO",
                                                       "FRMIMPRIMIRCOMANDA", "FRMGENERARFACTURA"}));
    EXPECT_EQ(forms.opened[3].request<GenerateInvoiceCall>().document.str(), "0100000125");
    // The table switch chose this road while CAJA-RAPIDA stayed 0, so the screen closes instead of
    // reopening.
    EXPECT_EQ(screenCalls(), (std::vector<std::string>{"invoiced", "close"}));
}

// An invoice that was not written is never printed, sent to the kitchen or
// offered for payment.
TEST_F(InvoiceButtonTest, AnInvoiceNotWrittenGoesNowhere) {
    StandIns forms{{"FRMCANCELACION", pays()}, {"FRMIMPRIMIRDOCUMENTO", nullptr}, {"FRMIMPRIMIRCOMANDA", nullptr},
                   {"FRMIMPRIMIRCOMANDA2", nullptr}};
    // Box 10 has no document counter, so facturar refuses before anything is written. The print
    // right is set again after cashier() has prepared the session anew.
    screen.table = cashier(fx.session, 10, kMesa);
    fx.session.regUsrPar.setNum(U::IMPRIMIR_DOCUMENTO, 1);
    fx.host.answerNext(MsgAnswer::Ok);
    EXPECT_FALSE(press().written);
    EXPECT_TRUE(forms.opened.empty());
    EXPECT_EQ(fx.host.messages.back().text,
              "Caja 10 no tiene consecutivo de documentos (solo cajas 01 a 09)! La factura no fue grabada.");
    EXPECT_EQ(fx.host.messages.back().icon, MsgIcon::Stop);
    // On this road a refused invoice returns the focus to the product, and the screen stays open.
    EXPECT_EQ(screenCalls(), std::vector<std::string>{"focus"});

    forms.opened.clear();
    fx.session.reg07Par.setNum(C::CAJA_RAPIDA, 1);
    fx.host.answerNext(MsgAnswer::Ok);
    EXPECT_FALSE(press().written);   // paid first, then refused: the order keeps its payment
    // The payment form opened before the refusal, but no printing or kitchen form followed it.
    EXPECT_EQ(forms.names(), std::vector<std::string>{"FRMCANCELACION"});
    EXPECT_TRUE(fx.read(PT::def, kMesa));
}

// A store fault refuses the invoice after the customer dialog of the same
// press stored the customer (a new CLIENTES record, the order's id and
// decree payment form), or after the order was paid first: the message says
// what stayed, before what was not done. A press that stored nothing still
// says nothing changed.
TEST_F(InvoiceButtonTest, AFailedInvoiceSaysWhatThePressStoredBeforeItStayed) {
    const std::string customerKept = "Los datos del cliente quedaron grabados. La factura no fue grabada.";
    // Each case combines two choices, whether the dialog stores a customer and whether the payment
    // comes first, with one store fault. The message names the fault, then what was kept in the
    // order it was stored, then what was not done.
    const struct {
        const char* name;
        bool asksCustomer;
        int rapida;   // CAJA-RAPIDA 1: the payment first
        StoreFault fault;
        std::string message;
    } cases[] = {
        {"no customer asked", false, 0, StoreFault::DiskFull,
         "Problemas con CONSECUTIVOS: el disco está lleno! No se cambió nada. La factura no fue grabada."},
        {"payment first, no customer asked", false, 1, StoreFault::NoServer,
         "Problemas con CONSECUTIVOS: sin conexión con el servidor de datos! El pago del pedido quedó grabado. La "
         "factura no fue grabada."},
        {"invoice first, full disk", true, 0, StoreFault::DiskFull,
         "Problemas con CONSECUTIVOS: el disco está lleno! " + customerKept},
        {"payment first, server lost", true, 1, StoreFault::NoServer,
         "Problemas con CONSECUTIVOS: sin conexión con el servidor de datos! Los datos del cliente quedaron "
         "grabados. El pago del pedido quedó grabado. La factura no fue grabada."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh header also clears the customer id left by the case before; otherwise the dialog
        // would not open again in the last case.
        order(*fx.store, kMesa, {{"CAFE", "2", "10.00"}});
        fx.session.reg07Par.setNum(C::PIDE_DATOS_CLIENTE, c.asksCustomer ? 1 : 0);
        fx.session.reg07Par.setNum(C::CAJA_RAPIDA, c.rapida);
        FailingStore faulty(*fx.store);
        // The dialog stores the customer in a unit of its own; the invoice's
        // first change (its number) then fails.
        const auto storesTheCustomer = [&](CustomerDialogCall::Answer& a) {
            Record stored(layout::CLIENTES::def);
            const CustomerEntry entry{.id = "V12345678", .name = "ANA", .target = StampTarget::Order, .key = kMesa,
                                      .formaPago = 1};
            ASSERT_EQ(storeCustomer(faulty, entry, stored), "");
            // Armed only after the customer is stored, because it counts from the next change.
            // Armed earlier, it would strike the customer's own records instead of the invoice
            // number.
            faulty.failChange(1, fs_status::PERMANENT_ERROR, c.fault);
            // An accepted answer makes askOrderCustomer return a value, and only then does the
            // press keep the sentence about the customer's data.
            a.accepted = true;
        };
        if (!c.asksCustomer) faulty.failChange(1, fs_status::PERMANENT_ERROR, c.fault);
        StandIns forms{{"FRMDATOSCLIENTE", StandIns::answering<CustomerDialogCall>(storesTheCustomer)},
                       {"FRMCANCELACION", pays()}, {"FRMIMPRIMIRDOCUMENTO", nullptr}};
        // A second runtime over the failing store. The host is attached to it for this press and
        // given back to the fixture's runtime before this one goes out of scope.
        Runtime rt(fx.host, faulty, fx.session, fx.clock, fx.paths, fx.commands);
        fx.host.attach(rt);
        // The host's messages pile up over the cases, so the count before the press is needed to
        // prove that exactly one was added.
        const size_t shown = fx.host.messages.size();
        InvoiceButtonResult r;
        // press() is not used here, because it works with the fixture's own runtime and treats an
        // open message as a failure.
        fx.host.start([&] { r = invoiceButton(rt, screen); });
        while (fx.host.pendingMessage()) fx.host.answer(MsgAnswer::Ok);
        fx.host.attach(fx.rt);

        EXPECT_FALSE(r.written);
        ASSERT_EQ(fx.host.messages.size(), shown + 1);
        EXPECT_EQ(fx.host.messages.back().text, c.message);
        EXPECT_FALSE(invoice());
        // Read from the fixture's store: the customer id outlives the failed invoice, since the
        // dialog stored it in its own unit of work.
        EXPECT_EQ(fx.read(PT::def, kMesa)->trimmed(PT::RIF_CLIENTE), c.asksCustomer ? "V12345678" : "");
        // Customer records stay from case to case, so the two cases that ask for no customer have
        // to come before those that store one.
        EXPECT_EQ(fx.read(layout::CLIENTES::def, "V12345678").has_value(), c.asksCustomer);
    }
}

} // namespace
} // namespace ludramek
