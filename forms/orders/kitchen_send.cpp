/*
 * Sends the table's kitchen tickets from two button handlers and then puts the focus back in the
 * product box; both go through one send call, which takes the cash box from the session.
 */
#include "forms/orders/kitchen_send.h"
#include "app/calls/documents.h"
#include "forms/common/kitchen_step.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "forms/orders/order_display.h"
#include "forms/orders/order_state.h"

namespace ludramek {

namespace C = layout::CAJAS;

namespace {

void focusProductBox(Form& screen) {
    if (screen.has("txtProducto")) screen.setFocus("txtProducto");
}

} // namespace

void sendOrderTickets(Runtime& rt, const OrderScreenState& st) {
    sendKitchenTickets(rt, st.table, rt.session().reg07Par.text(C::CAJA));
}

void btnEnviarComandasClick(Runtime& rt, Form& screen, OrderScreenState& st) {
    // With the option off or no merge hook set, the lines go out as they stand; after a merge the
    // order is listed again before the send.
    if (rt.session().reg07Par.sw(C::OPCION_228) == 1 && st.entry.hooks.groupLines) {
        st.entry.hooks.groupLines();
        mostrarPedido(rt, screen, st);
    }
    sendOrderTickets(rt, st);
    focusProductBox(screen);
}

void btnPrecuentaClick(Runtime& rt, Form& screen, OrderScreenState& st) {
    sendOrderTickets(rt, st);
    rt.call<PreBillCall>({.table = st.table});
    focusProductBox(screen);
}

} // namespace ludramek
