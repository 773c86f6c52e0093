// Transition: the session items of the customer screens' calls.
#include "app/calls/bridge.h"
#include "app/calls/customers.h"
#include "app/session.h"

namespace ludramek {

extern const CallBridge kCustomerDialogBridge, kCustomerLookupBridge;

// ACTIVA-2602 and CLIENTES change only when the customer was stored.
const CallBridge kCustomerDialogBridge{
    .requestToSession = bridge::whereToSession<CustomerDialogCall>,
    .requestFromSession = bridge::whereFromSession<CustomerDialogCall>,
    .answerToSession =
        [](const CallSlot& c, Session& s) {
            const auto& a = answerOf<CustomerDialogCall>(c);
            if (!a.accepted) return;
            s.activa2602 = a.decreeActive ? "1" : "0";
            s.clientes = a.customer;
        },
    .answerFromSession =
        [](CallSlot& c, const Session& s) {
            auto& a = answerOf<CustomerDialogCall>(c);
            a.accepted = true;   // what the session holds is current
            a.decreeActive = s.activa2602 == "1";
            a.customer = s.clientes;
        },
    .byHand = {"ACTIVA-2602", "CLIENTES"}};

const CallBridge kCustomerLookupBridge{};

} // namespace ludramek
