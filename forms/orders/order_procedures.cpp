// The order display's buttons as the screen calls them; invoicing keeps the
// order as it is until its own procedure is in.
#include "forms/orders/order_procedures.h"
#include "forms/orders/decree2602.h"
#include "forms/orders/kitchen_send.h"

namespace ludramek {

void sendTicketsButton(Runtime& rt, Form& screen, OrderScreenState& st) { btnEnviarComandasClick(rt, screen, st); }
void preBillButton(Runtime& rt, Form& screen, OrderScreenState& st) { btnPrecuentaClick(rt, screen, st); }
void ivaButton(Runtime& rt, Form& screen, OrderScreenState& st) { btnIvaClick(rt, screen, st); }
void applyDecree2602(Runtime& rt, Form&, OrderScreenState& st) { decreto2602(rt, st); }

InvoiceOutcome invoiceOrder(Runtime&, Form&, OrderScreenState&) { return InvoiceOutcome::Stay; }

} // namespace ludramek
