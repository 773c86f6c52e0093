#include "app/calls/receivables.h"
#include "app/item_builders.h"

namespace ludramek {

const CallKind& ReceivablesCall::kind() {
    static const CallKind k = declareCall<ReceivablesCall>("ReceivablesCall", {});
    return k;
}

const CallKind& DebtChoiceCall::kind() {
    static const CallKind k = declareCall<DebtChoiceCall>("DebtChoiceCall", {});
    return k;
}

const CallKind& ReceivablePaymentCall::kind() {
    static const CallKind k = declareCall<ReceivablePaymentCall>(
        "ReceivablePaymentCall",
        {.request = {text("NOMBREPAGADOR", &Request::payer, "the name of the customer paying his debts"),
                     text("ARREGLO-PAGO", &Request::debts, "the debts the receivables payment screen settles")}});
    return k;
}

std::vector<const CallKind*> receivablesCallKinds() {
    return {&ReceivablesCall::kind(), &DebtChoiceCall::kind(), &ReceivablePaymentCall::kind()};
}

} // namespace ludramek
