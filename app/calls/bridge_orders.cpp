// Transition: the session items of the order screen's call.
#include "app/calls/bridge.h"
#include "app/calls/orders.h"
#include "app/session.h"

namespace ludramek {

// Keeps the order screen's work area in step with the session. The request's area is assigned
// straight to and from ambienteTrabajo, while the answer's area goes through the shared area
// helpers.
extern const CallBridge kOrderBridge, kCustomerDisplayBridge;

const CallBridge kOrderBridge{
    .requestToSession = [](const CallSlot& c, Session& s) { s.ambienteTrabajo = requestOf<OrderCall>(c).area; },
    .requestFromSession = [](CallSlot& c, const Session& s) { requestOf<OrderCall>(c).area = s.ambienteTrabajo; },
    .answerToSession = bridge::areaToSession<OrderCall>,
    .answerFromSession = bridge::areaFromSession<OrderCall>};

const CallBridge kCustomerDisplayBridge{};

} // namespace ludramek
