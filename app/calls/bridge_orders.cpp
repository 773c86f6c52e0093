// Transition: the session items of the order screen's call.
#include "app/calls/bridge.h"
#include "app/calls/orders.h"
#include "app/session.h"

namespace ludramek {

extern const CallBridge kOrderBridge;

const CallBridge kOrderBridge{
    .requestToSession = [](const CallSlot& c, Session& s) { s.ambienteTrabajo = requestOf<OrderCall>(c).area; },
    .requestFromSession = [](CallSlot& c, const Session& s) { requestOf<OrderCall>(c).area = s.ambienteTrabajo; },
    .answerToSession =
        [](const CallSlot& c, Session& s) {
            const auto& a = answerOf<OrderCall>(c);
            bridge::changeToSession(a.change, s);
            if (a.area) s.ambienteTrabajo = a.area;
        },
    .answerFromSession =
        [](CallSlot& c, const Session& s) {
            auto& a = answerOf<OrderCall>(c);
            bridge::changeFromSession(a.change, s);
            a.area = s.ambienteTrabajo;
        }};

} // namespace ludramek
