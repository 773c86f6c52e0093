// Transition: the session items of the receivables screens' calls.
#include "app/calls/bridge.h"
#include "app/calls/receivables.h"
#include "app/session.h"

namespace ludramek {

extern const CallBridge kReceivablesBridge, kDebtChoiceBridge, kReceivablePaymentBridge;

namespace {

template <class C>
void changeToSession(const CallSlot& c, Session& s) {
    bridge::changeToSession(answerOf<C>(c).change, s);
}
template <class C>
void changeFromSession(CallSlot& c, const Session& s) {
    bridge::changeFromSession(answerOf<C>(c).change, s);
}

// The cash box, the customer and the payer of each kind, and the change
// shown of its answer.
template <class C>
constexpr CallBridge receivablesBridge(std::array<std::string_view, 4> byHand = {}) {
    return {.requestToSession = bridge::cashBoxToSession<C>,
            .requestFromSession = bridge::cashBoxFromSession<C>,
            .answerToSession = changeToSession<C>,
            .answerFromSession = changeFromSession<C>,
            .byHand = byHand};
}

} // namespace

constinit const CallBridge kReceivablesBridge = receivablesBridge<ReceivablesCall>();
constinit const CallBridge kDebtChoiceBridge = receivablesBridge<DebtChoiceCall>();
constinit const CallBridge kReceivablePaymentBridge = receivablesBridge<ReceivablePaymentCall>({"NOMBREPAGADOR"});

} // namespace ludramek
