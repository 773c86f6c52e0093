// FRMCANCELACION ("Cancelación"): the payment of one document (PaymentCall).
// Called by the table screen and the order screen's table reload from a
// table choice (an unpaid invoice, the request's document) and by the order
// screen's invoice button from the order (the invoice just written, or, at a
// quick-sale cash box or on a take-away table, the table's open order, paid
// before it is invoiced). Opened from a table choice it holds the table's
// lock record until it closes (unless the order screen below already holds
// it), so a second workstation is refused. Its steps that read or write
// the document (the opening under the caller's hold, accepting, "Crédito",
// the customer's data) go on only while that hold stands: one that lapsed
// and that another workstation took meanwhile is told ("Mesa bloqueada por
// otra estación!"), nothing is written, and the screen closes answering so
// (PaymentCall::Answer::tableTaken).
//
// Nine payment slots, one per payment form in code order, each a button and
// an amount box bound to the slot's payment entry of the document. Totals:
// sales/payment_totals.h through payment_boxes.h; the boxes' text:
// amount_text.h. Accepting stores the
// payments from a fresh read of the header under lock (header_rewrite.h)
// and answers that the document is paid, with its change; "Crédito" sends the invoice to the
// customer's receivables instead (credit_sale.h). After a load that failed
// only the exit is possible.
#pragma once
#include "app/form.h"
#include <memory>

namespace ludramek {

class FormRegistry;

FormDef paymentScreenDefinition();
std::unique_ptr<Form> makePaymentScreen();

} // namespace ludramek
