/*
 * Runs the order recomputation for the screen's table and carries its result into the session's
 * decree rate, the screen state and the controls. Both entry points share one helper and differ in
 * who owns the unit of work: mostrarPedido opens it, hands it over for the commit, and on failure
 * rolls it back and reports, while mostrarPedidoInUnit passes none and returns the first message
 * to its caller. The header and rate copied back after a success are also the input of the next
 * pass, so state and file have to move together.
 */
#include "forms/orders/order_display.h"
#include "forms/common/read_problem.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/money.h"
#include "data/layouts/pedidos_t.h"
#include "data/layouts/usuarios.h"
#include "data/picture.h"
#include "data/record_read.h"
#include "data/text1252.h"
#include "forms/common/station_of.h"
#include "forms/orders/order_state.h"
#include "sales/order_recompute.h"

namespace ludramek {

namespace T = layout::PEDIDOS_T;
namespace U = layout::USUARIOS;

std::string rateCaption(const Decimal& rate) {
    // Two fixed decimals guarantee a point for the zero stripping to stop at: 10.00 becomes "10."
    // and then "10", where a bare "10" would shrink to "1".
    std::string s = rate.withScale(2).toString();
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    for (char& c : s)
        if (c == '.') c = ',';
    return s;
}

namespace {

// What a listing on the order screen leaves: the change of the last payment
// (MONTO-VUELTO-LEC) cleared, the decree rate the lines carried (also when
// the pass failed after meeting it).
void applyToScreen(Session& s, OrderScreenState& st, const OrderRecomputation& r) {
    st.change = money(0);
    // Without a decree in the result, the rate and the active flag of the earlier pass stay.
    if (r.decree) {
        s.ivaDecreto2602 = r.decree->rate;
        st.decreeActive = r.decree->active;
    }
}

// The header's FORMA-PAGO-2602 as the customer dialog takes it.
CustomerDialogCall::DecreePayment decreePaymentOf(const Record& header) {
    const int code = header.sw(T::FORMA_PAGO_2602);
    // The range check comes before the cast so that a stored code such as 3 gives None and not an
    // enum value without a name.
    return code >= 0 && code <= 2 ? CustomerDialogCall::DecreePayment(code) : CustomerDialogCall::DecreePayment::None;
}

void show(Form& screen, OrderScreenState& st, const Session& s, const OrderListing& listing) {
    const bool hideAmounts = s.regUsrPar.sw(U::OCULTA_TOTALES) == 1;
    if (screen.has("ListViewPedido")) {
        Control& list = screen.c("ListViewPedido");
        list.clearRows();
        for (const OrderListing::Row& r : listing.rows) {
            // Such a row gets a single cell; the renglon still counts, so the numbers on screen
            // keep matching the file.
            if (r.onlyNumber) {
                list.addRow({std::to_string(r.renglon)});
                continue;
            }
            list.addRow({std::to_string(r.renglon), std::string(trim(editNumber(r.cantidad, st.quantityPicture))),
                         cp1252ToUtf8(trimRight(r.descripcion)),
                         hideAmounts ? std::string() : std::string(trim(editNumber(r.subtotal, "ZZZ.ZZZ.ZZ9,99"))),
                         std::to_string(r.nivel)});
        }
    }
    const Record& h = st.header;
    const std::pair<const char*, const Field*> labels[] = {{"lblSubtotal", &T::SUBTOTAL},
                                                           {"lblIva", &T::MONTO_IVA},
                                                           {"lblPorcentaje", &T::MONTO_PORCENTAJE},
                                                           {"lblTotal", &T::TOTAL}};
    for (const auto& [name, field] : labels)
        if (screen.has(name)) screen.c(name).caption = editAmount(h.num(*field));
    if (screen.has("btnIva")) screen.c("btnIva").caption = rateCaption(s.ivaDecreto2602);
    if (screen.has("lblVR")) {
        Control& vr = screen.c("lblVR");
        if (listing.referenceShown) vr.caption = std::string(trim(editNumber(listing.reference, "ZZZ.ZZ9,99")));
        if (hideAmounts) vr.visible = false;
    }
}

} // namespace

namespace {

// The pass for the order screen inside the caller's unit of work: "" when
// it wrote and `commit` (the caller's unit, or none when the caller commits
// later) landed, else the messages of the failure, with the screen's header
// and line counters as they were and nothing shown.
std::vector<std::string> listOnScreen(Runtime& rt, Form& screen, OrderScreenState& st, UnitOfWork* commit) {
    Session& s = rt.session();
    const OrderRecomputation r = recomputeOrder(rt.store(), stationOf(s, st.table), rt.clock(),
                                                {.pass = RecomputeFor::OrderScreen,
                                                 .vatRates = s.regIvaPar,
                                                 .decreeRate = s.ivaDecreto2602,
                                                 .waiter = st.waiter.trimmed(),
                                                 .headerArea = st.header},
                                                commit);
    // Comes before the success check, so a failed pass clears the change too, and before show(),
    // which captions btnIva from the session's rate.
    applyToScreen(s, st, r);
    if (!r.ok()) return r.messages;
    // Copied before show(), which takes the totals from st.header and not from the result.
    st.header = r.header;
    st.entry.contadorRenglones = r.counters.contadorRenglones;
    st.entry.ultimoRenglon = r.counters.ultimoRenglon;
    st.entry.renglonRepetible = r.counters.renglonRepetible;
    st.decreePayment = decreePaymentOf(r.header);
    show(screen, st, s, r.listing);
    rt.host().changed(screen);
    return {};
}

} // namespace

void mostrarPedido(Runtime& rt, Form& screen, OrderScreenState& st) {
    auto [work, failure] = beginWork(rt.store());
    if (!work) {
        rt.message(failure, "Ludramek", MsgIcon::Stop);
        return;
    }
    const auto messages = listOnScreen(rt, screen, st, work.get());
    if (messages.empty()) return;
    // The unit is undone first, so it does not stay open while the messages are shown. There is no
    // commit here because the recomputation does it through the unit it was given.
    work->rollback();
    for (const std::string& m : messages) rt.message(m, "Ludramek", MsgIcon::Stop);
}

std::string mostrarPedidoInUnit(Runtime& rt, Form& screen, OrderScreenState& st) {
    // With no unit to commit, a success means only that the writes were made: the state and
    // controls already show the new order while the caller's commit is still to come.
    const auto messages = listOnScreen(rt, screen, st, nullptr);
    return messages.empty() ? std::string() : messages.front();
}

} // namespace ludramek
