// The order screen's buttons whose procedures belong to the order display
// and invoicing: sending the tickets, the pre-bill, the decree-2602 VAT and
// the invoice, as the screen calls them.
#pragma once

namespace ludramek {

class Form;
class Runtime;
struct OrderScreenState;

void sendTicketsButton(Runtime& rt, Form& screen, OrderScreenState& st);
void preBillButton(Runtime& rt, Form& screen, OrderScreenState& st);
void ivaButton(Runtime& rt, Form& screen, OrderScreenState& st);
// DECRETO2602 after the customer's data.
void applyDecree2602(Runtime& rt, Form& screen, OrderScreenState& st);

// The invoice button: what the screen does afterwards.
enum class InvoiceOutcome { Stay, Close, NextSale };
InvoiceOutcome invoiceOrder(Runtime& rt, Form& screen, OrderScreenState& st);

} // namespace ludramek
