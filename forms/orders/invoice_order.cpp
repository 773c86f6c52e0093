// The invoice button as the order screen calls it: the screen's own
// procedures lent to the button, and what the screen does afterwards.
#include "app/runtime.h"
#include "app/session.h"
#include "data/clock.h"
#include "forms/orders/decree2602.h"
#include "forms/orders/invoice_button.h"
#include "forms/orders/line_grouping.h"
#include "forms/orders/next_number.h"
#include "forms/orders/order_display.h"
#include "forms/orders/order_procedures.h"
#include "forms/orders/order_state.h"

namespace ludramek {

InvoiceOutcome invoiceOrder(Runtime& rt, Form& screen, OrderScreenState& st) {
    InvoiceOutcome after;
    InvoiceScreen lent;
    lent.table = st.table;
    lent.decreePayment = st.decreePayment;
    lent.paymentAsked = &st.paymentAsked;
    lent.decreeChosen = [&](bool active) { st.decreeActive = active; };
    lent.tableHold = st.hold.open() ? &st.hold : nullptr;
    lent.tableTaken = [&] {
        st.refused = true;
        after.next = InvoiceOutcome::Next::Close;
    };
    lent.reviseOrder = [&]() -> std::optional<Record> {
        if (!reReadHeader(rt, st)) return std::nullopt;
        return st.header;
    };
    lent.applyDecree = [&] {
        decreto2602(rt, st);
        mostrarPedido(rt, screen, st);
    };
    lent.focusProduct = [] {};   // the screen gives txtProducto the focus whenever it stays open
    lent.close = [&] { after.next = InvoiceOutcome::Next::Close; };
    lent.reopen = [&] { after.next = InvoiceOutcome::Next::NextSale; };
    lent.invoiced = [&] {
        showNextNumber(rt, screen, st);
        screen.c("lblFecha").caption = showDate(rt.session().fechaSistema.view());
    };
    // Inside the invoice's unit of work: the grouping (its own unit nests in
    // it), the decree and the header written again from the lines.
    lent.steps.groupLines = [&] { return groupLines(rt.store(), st.table.code.view()).failure; };
    lent.steps.applyDecree = [&] {
        decreto2602(rt, st);
        return std::string();
    };
    lent.steps.recomputeHeader = [&] { return mostrarPedidoInUnit(rt, screen, st); };
    lent.steps.nameKitchenSender = [&](std::string_view documento) { return nameKitchenSender(st.hold, documento); };
    after.written = invoiceButton(rt, lent).documento;
    return after;
}

} // namespace ludramek
