// The order screen's invoice button (btnFacturar). It re-reads the order
// (one whose total is zero is refused with a message),
// takes the customer's data when the cash box asks for it, checks a Bixolon
// fiscal printer, and then either takes the payment first and writes the invoice
// paid (a quick-sale cash box or a take-away table: CAJAS.CAJA-RAPIDA or
// MESAS.PARA-LLEVAR not 0) or writes the invoice unpaid first, prints it
// and offers it to the payment screen. An invoice that was not written is
// never printed, sent to the kitchen or offered for payment. What the press
// stores (the customer's data, the order's payment, the invoice) is told
// with any fault met before the press ends (app/kept_work.h).
#pragma once
#include "app/calls/customers.h"
#include "app/calls/payment.h"
#include "app/calls/table_in_use.h"
#include "data/decimal.h"
#include "data/record.h"
#include "forms/common/session_invoice.h"
#include <functional>
#include <optional>
#include <string>

namespace ludramek {

class RecordFile;
class Runtime;

// What the order screen lends the button (invoiceOrder fills it).
struct InvoiceScreen {
    // The order's table.
    TableInUse table;
    // How the order's customer pays under decree 2602 (the customer dialog
    // is told), and what the screen keeps of the dialog's answer: whether
    // the order's lines take the decree rates.
    CustomerDialogCall::DecreePayment decreePayment = CustomerDialogCall::DecreePayment::None;
    std::function<void(bool decreeActive)> decreeChosen;
    // What the screen keeps of the payment it asks for (the document, where
    // it comes from, not paid yet), set as the press goes, before the right
    // to take payment is tested.
    PaymentCall::Request* paymentAsked = nullptr;
    // REVISAEXISTEPEDIDO: the order header area after re-reading it (a
    // missing order reads as total zero and no customer); nullopt after
    // telling a read that failed.
    std::function<std::optional<Record>()> reviseOrder;
    // DECRETO2602 followed by MOSTRARPEDIDO.
    std::function<void()> applyDecree;
    std::function<void()> focusProduct;      // txtProducto takes the focus
    std::function<void()> close;             // closes the order screen
    // SELECCIONARMESA then APERTURAPEDIDO: the same table, a new empty order.
    std::function<void()> reopen;
    // After an invoice was written: the next number and the date label.
    std::function<void()> invoiced;
    // The screen's steps inside the invoice's unit of work.
    OrderSteps steps;
    // The screen's hold on the table (nullptr: none). The payment screen
    // works under that hold, and the invoice is written only while it
    // stands: one lost to another workstation meanwhile is told ("Mesa
    // bloqueada por otra estación!"), nothing more is written, and
    // tableTaken() closes the screen.
    TableHold* tableHold = nullptr;
    std::function<void()> tableTaken;
};

// How a press of the invoice button ended (for the screen and the tests).
struct InvoiceButtonResult {
    bool written = false;
    std::string documento;
    InvoiceRoad road = InvoiceRoad::InvoiceFirst;
};

InvoiceButtonResult invoiceButton(Runtime& rt, const InvoiceScreen& screen);

// FRMDATOSCLIENTE for the order of `table` (the order screen's customer
// button and the invoice button): when the customer was stored, whether the
// order's lines take the decree rates; nullopt otherwise.
std::optional<bool> askOrderCustomer(Runtime& rt, const Item<20>& table,
                                     CustomerDialogCall::DecreePayment decreePayment);

} // namespace ludramek
