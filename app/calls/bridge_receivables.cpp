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

} // namespace

const CallBridge kReceivablesBridge{
    .requestToSession = [](const CallSlot& c, Session& s) { s.cajaGlobalExternal = requestOf<ReceivablesCall>(c).cashBox; },
    .requestFromSession = [](CallSlot& c, const Session& s) { requestOf<ReceivablesCall>(c).cashBox = s.cajaGlobalExternal; },
    .answerToSession = changeToSession<ReceivablesCall>,
    .answerFromSession = changeFromSession<ReceivablesCall>};

const CallBridge kDebtChoiceBridge{
    .requestToSession =
        [](const CallSlot& c, Session& s) {
            const auto& r = requestOf<DebtChoiceCall>(c);
            s.clienteTraido = r.customer;
            s.nombrePagador = r.payer;
            s.cajaGlobalExternal = r.cashBox;
        },
    .requestFromSession =
        [](CallSlot& c, const Session& s) {
            auto& r = requestOf<DebtChoiceCall>(c);
            r.customer = s.clienteTraido;
            r.payer = s.nombrePagador;
            r.cashBox = s.cajaGlobalExternal;
        },
    .answerToSession = changeToSession<DebtChoiceCall>,
    .answerFromSession = changeFromSession<DebtChoiceCall>};

const CallBridge kReceivablePaymentBridge{
    .requestToSession =
        [](const CallSlot& c, Session& s) {
            const auto& r = requestOf<ReceivablePaymentCall>(c);
            s.clienteTraido = r.customer;
            s.cajaGlobalExternal = r.cashBox;
        },
    .requestFromSession =
        [](CallSlot& c, const Session& s) {
            auto& r = requestOf<ReceivablePaymentCall>(c);
            r.customer = s.clienteTraido;
            r.cashBox = s.cajaGlobalExternal;
        },
    .answerToSession = changeToSession<ReceivablePaymentCall>,
    .answerFromSession = changeFromSession<ReceivablePaymentCall>};

} // namespace ludramek
