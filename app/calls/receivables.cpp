/*
 * Binds the fields of the receivables calls to the named items that carry them. kind() builds a
 * call's description on first use in a function-local static and hands out that same object from
 * then on, so the pointers in receivablesCallKinds() stay valid while the program runs.
 */
#include "app/calls/receivables.h"
#include "app/item_builders.h"

namespace ludramek {

namespace {

// The customer whose debts are paid and the cash box that takes the payment:
// CLIENTE-TRAIDO, NOMBREPAGADOR and CAJA-GLOBAL-EXTERNAL.
template <class Owner>
std::vector<ItemBinding> payerItems(Shared<Item<12>> Owner::*customer, Shared<Item<80>> Owner::*payer,
                                    Shared<Item<2>> Owner::*cashBox) {
    // Member pointers go in, not values, so one template serves both Request types; a field of
    // another item width does not compile.
    return {text("CLIENTE-TRAIDO", customer), text("NOMBREPAGADOR", payer), text("CAJA-GLOBAL-EXTERNAL", cashBox)};
}

} // namespace

const CallKind& ReceivablesCall::kind() {
    static const CallKind k =
        declareCall<ReceivablesCall>("ReceivablesCall", {.request = {text("CAJA-GLOBAL-EXTERNAL", &Request::cashBox)},
                                                          .answer = {text("CLIENTE-TRAIDO", &Answer::customer)}});
    return k;
}

const CallKind& DebtChoiceCall::kind() {
    static const CallKind k = declareCall<DebtChoiceCall>(
        "DebtChoiceCall", {.request = payerItems(&Request::customer, &Request::payer, &Request::cashBox)});
    return k;
}

const CallKind& ReceivablePaymentCall::kind() {
    // The debt choice's three items plus the debts: a change in payerItems reaches both calls.
    static const CallKind k = declareCall<ReceivablePaymentCall>(
        "ReceivablePaymentCall", {.request = withItems(payerItems(&Request::customer, &Request::payer, &Request::cashBox),
                                                       {text("ARREGLO-PAGO", &Request::debts)})});
    return k;
}

std::vector<const CallKind*> receivablesCallKinds() {
    return {&ReceivablesCall::kind(), &DebtChoiceCall::kind(), &ReceivablePaymentCall::kind()};
}

} // namespace ludramek
