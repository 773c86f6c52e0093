// Until the order display's and invoicing's own procedures are in: the send
// button sends the tickets (equal lines grouped first where the cash box
// asks), the pre-bill opens its form after the tickets, and the invoice
// button leaves the order as it is.
#include "forms/orders/order_procedures.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "forms/orders/kitchen_step.h"
#include "forms/orders/line_grouping.h"

namespace ludramek {

void sendTicketsButton(Runtime& rt, Form&, OrderScreenState&) {
    if (rt.session().reg07Par.sw(layout::CAJAS::OPCION_228) == 1) groupOrderLines(rt);
    sendKitchenTickets(rt);
}
void preBillButton(Runtime& rt, Form&, OrderScreenState&) {
    sendKitchenTickets(rt);
    rt.openForm("FRMIMPRIMIRPRECUENTA");
}
void ivaButton(Runtime&, Form&, OrderScreenState&) {}
void applyDecree2602(Runtime&, Form&, OrderScreenState&) {}

} // namespace ludramek
