// Transition: the session items of the options menu's call.
#include "app/calls/bridge.h"
#include "app/calls/options.h"
#include "app/session.h"

namespace ludramek {

// Copies the options menu's request through the shared where helpers, and its answer, a waiter and
// the change shown, through lambdas of its own.
extern const CallBridge kOptionsBridge;

const CallBridge kOptionsBridge{
    .requestToSession = bridge::whereToSession<OptionsCall>,
    .requestFromSession = bridge::whereFromSession<OptionsCall>,
    .answerToSession =
        [](const CallSlot& c, Session& s) {
            const auto& a = answerOf<OptionsCall>(c);
            // A blank waiter means nothing to store, so the session's waiter survives; the reverse
            // lambda copies unconditionally, blank or not.
            if (!a.waiter.blank()) s.mesoneroLectura = a.waiter;
            bridge::changeToSession(a.change, s);
        },
    .answerFromSession =
        [](CallSlot& c, const Session& s) {
            auto& a = answerOf<OptionsCall>(c);
            a.waiter = s.mesoneroLectura;
            bridge::changeFromSession(a.change, s);
        },
    .callersPresetAnswer = true};

} // namespace ludramek
