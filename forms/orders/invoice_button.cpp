#include "forms/orders/invoice_button.h"
#include "app/calls/customers.h"
#include "app/calls/fiscal.h"
#include "app/calls/kitchen.h"
#include "app/calls/payment.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "data/layouts/empresas.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/impresoras.h"
#include "data/layouts/mesas.h"
#include "data/layouts/pedidos_t.h"
#include "data/layouts/usuarios.h"
#include "data/text1252.h"
#include "forms/common/authorization.h"
#include "forms/common/printer_lookup.h"
#include "forms/common/read_problem.h"
#include "forms/common/table_lock_step.h"
#include "forms/orders/print_form_choice.h"
#include "printing/fiscal/fiscal_models.h"

namespace ludramek {

namespace C = layout::CAJAS;
namespace E = layout::EMPRESAS;
namespace PT = layout::PEDIDOS_T;
namespace U = layout::USUARIOS;

namespace {

// Why a press writes nothing for an order whose total is zero.
constexpr const char* kNothingToInvoice = "Pedido con total cero, no hay nada que facturar!";

// The client firm whose kitchen tickets go through the first form only.
constexpr std::string_view kOneTicketFormFirm = "LA VELA MORENA, C.A.";

// The kitchen tickets of the lines never sent, printed from the new invoice.
void kitchenTickets(Runtime& rt, const InvoiceScreen& screen, const InvoicingResult& written) {
    const Session& s = rt.session();
    if (written.header.num(layout::FACTURAS_T::TOTAL).isZero()) return;
    KitchenTicketsCall::Request tickets{.source = KitchenTicketsCall::Source::Invoice,
                                              .reference = written.documento(),
                                              .table = screen.table,
                                              .cashBox = s.reg07Par.text(C::CAJA),
                                              .authorizer = s.usuarioQueAutoriza};
    const auto first = rt.call<KitchenTicketsCall>("FRMIMPRIMIRCOMANDA", tickets);
    const bool oneForm = s.regEmpPar.text(E::NOMBRE) == padRight(kOneTicketFormFirm, E::NOMBRE.length) ||
                         s.regEmpPar.sw(E::COMANDA_CUATRO_IMPRESORAS) == 1;
    tickets.sentBefore = first && first->allSent;
    const auto second = oneForm ? first : rt.call<KitchenTicketsCall>("FRMIMPRIMIRCOMANDA2", tickets);
    // Tickets left owed are no longer this workstation's to send: they go at
    // the next log-in, wherever (sales/table_lock.h).
    if (!(first && first->allSent && second && second->allSent) && screen.tableHold)
        (void)nameKitchenSender(*screen.tableHold, "");
}

// True while the screen's hold on its table stands (or it holds none): a
// wait came before, in which the hold may have lapsed. Else told, and the
// screen learns that the table is no longer its own.
bool tableStillOurs(Runtime& rt, const InvoiceScreen& screen) {
    if (!screen.tableHold || tableStillHeld(rt, screen.table.code.view(), screen.tableHold->lock.get())) return true;
    if (screen.tableTaken) screen.tableTaken();
    return false;
}

// The payment screen on the document (blank: the order), asked for from
// the order; true when it was paid.
bool pay(Runtime& rt, const InvoiceScreen& screen, const std::string& document) {
    PaymentCall::Request asked{.origin = PaymentCall::Origin::Order, .document = document, .table = screen.table,
                               .hold = screen.tableHold};
    if (screen.paymentAsked) {
        screen.paymentAsked->origin = asked.origin;
        screen.paymentAsked->paid = false;
    }
    const auto a = rt.call<PaymentCall>(std::move(asked));
    // The payment told it: the screen closes without a word.
    if (a && a->tableTaken && screen.tableTaken) screen.tableTaken();
    return a && a->paid;
}

// FACTURAR, and its message when nothing was written.
InvoicingResult invoice(Runtime& rt, const InvoiceScreen& screen, InvoiceRoad road) {
    InvoicingResult out = facturar(rt.store(), rt.session(), screen.table, rt.clock(), road, screen.steps);
    if (!out.written) {
        rt.message(out.message, "Ludramek", MsgIcon::Stop);
        return out;
    }
    rt.session().referencia07 = out.documento();
    rt.keep(invoiceKeptWords(out.documento()));
    if (screen.invoiced) screen.invoiced();
    return out;
}

// The invoice printed on the cash box's printer and its kitchen tickets sent.
void printInvoice(Runtime& rt, const InvoiceScreen& screen, const Record& printer, const InvoicingResult& written,
                  bool print) {
    if (print) imprimirFactura(rt, printer, written.documento(), screen.table.table);
    kitchenTickets(rt, screen, written);
}

void invoiceFirst(Runtime& rt, const InvoiceScreen& screen, const Record& printer, InvoiceButtonResult& result) {
    const Session& s = rt.session();
    if (!rightOrAuthorization(rt, U::IMPRIMIR_DOCUMENTO, "IMPRIMIR DOCUMENTO")) {
        screen.focusProduct();
        return;
    }
    if (!tableStillOurs(rt, screen)) return;
    const InvoicingResult out = invoice(rt, screen, InvoiceRoad::InvoiceFirst);
    if (!out.written) {
        screen.focusProduct();
        return;
    }
    result.written = true;
    result.documento = out.documento();
    printInvoice(rt, screen, printer, out, s.reg07Par.sw(C::PREGUNTA_IMPRIMIR) != 1 || rt.ask("Desea Imprimir?"));
    // The document to pay, not paid yet, whether or not its payment is then
    // refused.
    if (screen.paymentAsked) {
        screen.paymentAsked->document = out.documento();
        screen.paymentAsked->paid = false;
    }
    if (s.regUsrPar.sw(U::NO_COBRA_MESAS) == 1) {
        rt.message("Usuario no tiene autorización para cancelar mesas!");
        return;
    }
    if (rightOrAuthorization(rt, U::CANCELAR_DOCUMENTOS, "CANCELAR DOCUMENTOS")) pay(rt, screen, out.documento());
    screen.close();
}

void paymentFirst(Runtime& rt, const InvoiceScreen& screen, const Record& printer, InvoiceButtonResult& result) {
    Session& s = rt.session();
    if (!pay(rt, screen, "")) return;   // the order itself: no document yet
    if (!tableStillOurs(rt, screen)) return;
    const InvoicingResult out = invoice(rt, screen, InvoiceRoad::PaymentFirst);
    if (!out.written) return;
    result.written = true;
    result.documento = out.documento();
    printInvoice(rt, screen, printer, out, true);
    if (s.reg07Par.num(C::SERIE) != s.reg07Par.num(C::CAJA) && rt.ask("Desea Continuar?")) {
        s.referencia07 = out.documento();
        rt.call<GenerateInvoiceCall>({.document = out.documento(), .table = screen.table});
    }
    if (s.reg07Par.sw(C::CAJA_RAPIDA) == 1) {
        screen.reopen();
        screen.focusProduct();
    } else {
        screen.close();
    }
}

} // namespace

InvoiceButtonResult invoiceButton(Runtime& rt, const InvoiceScreen& screen) {
    Session& s = rt.session();
    InvoiceButtonResult result;
    std::optional<Record> order = screen.reviseOrder();
    if (!order) return result;
    if (order->num(PT::TOTAL).isZero()) {
        rt.message(kNothingToInvoice);
        screen.focusProduct();
        return result;
    }
    // What the press stores before the invoice is told with any fault that
    // stops it after.
    if (s.reg07Par.sw(C::PIDE_DATOS_CLIENTE) == 1) {
        if (trimRight(order->text(PT::RIF_CLIENTE)).empty()) {
            const std::optional<bool> decree = askOrderCustomer(rt, screen.table.code, screen.decreePayment);
            if (decree) rt.keep("Los datos del cliente quedaron grabados.");
            // The hold may have lapsed while the customer was asked for.
            if (!tableStillOurs(rt, screen)) return result;
            if (decree && screen.decreeChosen) screen.decreeChosen(*decree);
            if (s.regEmpPar.sw(E::DECRETO_2602) == 1) screen.applyDecree();
            order = screen.reviseOrder();
            if (!order) return result;
        }
        if (trimRight(order->text(PT::RIF_CLIENTE)).empty()) {
            screen.focusProduct();
            return result;
        }
    }
    // The printer and its model are read before anything is written: a
    // printer that cannot be read ends the press, never taken for none.
    const PrinterLookup printer = lookUpPrinter(rt.store(), s.reg07Par.text(C::IMPRESORA));
    if (readFailed(rt, printer.read.missingAsEmpty(), "La factura no fue grabada.")) return result;
    if (printing::fiscal::needsStatusCheck(printer.printer, s.reg07Par)) {
        const auto check = rt.call<StatusCheckCall>();   // no check is no ready printer
        if (!check || !check->ready) {
            rt.message("Documento no puede ser impreso, impresora fiscal no está lista!");
            return result;
        }
    }
    const bool invoiceComesFirst =
        s.reg07Par.sw(C::CAJA_RAPIDA) == 0 && screen.table.table->sw(layout::MESAS::PARA_LLEVAR) == 0;
    result.road = invoiceComesFirst ? InvoiceRoad::InvoiceFirst : InvoiceRoad::PaymentFirst;
    if (invoiceComesFirst)
        invoiceFirst(rt, screen, printer.printer, result);
    else
        paymentFirst(rt, screen, printer.printer, result);
    return result;
}

std::optional<bool> askOrderCustomer(Runtime& rt, const Item<20>& table,
                                     CustomerDialogCall::DecreePayment decreePayment) {
    const auto a = rt.call<CustomerDialogCall>(
        {.mode = CustomerDialogCall::Update::Order, .table = table, .decreePayment = decreePayment});
    if (!a || !a->accepted) return std::nullopt;
    return a->decreeActive;
}

} // namespace ludramek
