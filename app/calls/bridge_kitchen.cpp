// Transition: the session items of the kitchen ticket forms' call.
#include "app/calls/bridge.h"
#include "app/calls/kitchen.h"
#include "app/session.h"

namespace ludramek {

extern const CallBridge kKitchenTicketsBridge;

// TIPO-FACTURA "3" is an invoice's lines, anything else the open order.
const CallBridge kKitchenTicketsBridge{
    .requestToSession =
        [](const CallSlot& c, Session& s) {
            const auto& r = requestOf<KitchenTicketsCall>(c);
            s.tipoFactura = KitchenTicketsCall::sourceCode(r.source);
            s.referencia07 = r.reference;
            bridge::tableToSession(r.table, s);
            s.usuarioQueAutoriza = r.authorizer;
        },
    .requestFromSession =
        [](CallSlot& c, const Session& s) {
            auto& r = requestOf<KitchenTicketsCall>(c);
            const bool invoice = s.tipoFactura == KitchenTicketsCall::sourceCode(KitchenTicketsCall::Source::Invoice);
            r.source = invoice ? KitchenTicketsCall::Source::Invoice : KitchenTicketsCall::Source::Order;
            r.reference = s.referencia07;
            bridge::tableFromSession(r.table, s);
            r.authorizer = s.usuarioQueAutoriza;
        }};

} // namespace ludramek
