// Transition: the session items of the shared dialogs' calls.
#include "app/calls/bridge.h"
#include "app/calls/common.h"
#include "app/session.h"

namespace ludramek {

// Defines the bridges that copy the authorization and waiter key items between a typed call slot
// and the session; the other three are left at their defaults. The extern declarations come first
// because a namespace-scope const would otherwise have internal linkage.
extern const CallBridge kAuthorizationBridge, kWaiterKeyBridge, kPriceLevelBridge, kKeypadBridge,
    kDatePickerBridge;

const CallBridge kAuthorizationBridge{
    .answerToSession = [](const CallSlot& c, Session& s) {
        // An answer with no authorizer set leaves the session's previous one standing.
        if (const auto& who = answerOf<AuthorizationCall>(c).authorizer) s.usuarioQueAutoriza = *who;
    },
    .callersPresetAnswer = true};

const CallBridge kWaiterKeyBridge{
    .requestToSession = [](const CallSlot& c, Session& s) { s.mesoneroLectura = requestOf<WaiterKeyCall>(c).waiter; },
    .requestFromSession = [](CallSlot& c, const Session& s) { requestOf<WaiterKeyCall>(c).waiter = s.mesoneroLectura; },
    .callersPresetAnswer = true};

const CallBridge kPriceLevelBridge{};
const CallBridge kKeypadBridge{};
const CallBridge kDatePickerBridge{};

} // namespace ludramek
