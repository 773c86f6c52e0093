// Transition: the session items of the payment screen's call.
#include "app/calls/bridge.h"
#include "app/calls/payment.h"
#include "app/session.h"

namespace ludramek {

extern const CallBridge kPaymentBridge;

// The lock the order screen holds is named by Session::tableLockHeld.
const CallBridge kPaymentBridge{
    .requestToSession =
        [](const CallSlot& c, Session& s) {
            const auto& r = requestOf<PaymentCall>(c);
            bridge::tableToSession(r.table, s);
            s.tableLockHeld = r.lockHeld ? r.table.code : Item<20>();
        },
    .requestFromSession =
        [](CallSlot& c, const Session& s) {
            auto& r = requestOf<PaymentCall>(c);
            bridge::tableFromSession(r.table, s);
            r.lockHeld = s.tableLockHeld.view() == s.mesaLectura.view();
        },
    .callersPresetAnswer = true};

} // namespace ludramek
