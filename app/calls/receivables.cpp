#include "app/calls/receivables.h"
#include "app/item_builders.h"

namespace ludramek {

namespace {

// CAJA-GLOBAL-EXTERNAL as the receivables screens hand it on to the payment.
template <class Owner>
ItemBinding paymentCashBox(Item<2> Owner::*cashBox) {
    return text("CAJA-GLOBAL-EXTERNAL", cashBox, "the cash box that takes the receivable payments");
}

// The customer whose debts are paid: CLIENTE-TRAIDO and NOMBREPAGADOR.
template <class Owner>
std::vector<ItemBinding> payerItems(Item<12> Owner::*customer, Item<80> Owner::*payer) {
    return {text("CLIENTE-TRAIDO", customer, "the customer whose debts are paid (CLIENTES.RIF)"),
            text("NOMBREPAGADOR", payer, "the name of the customer paying his debts")};
}

} // namespace

const CallKind& ReceivablesCall::kind() {
    static const CallKind k =
        declareCall<ReceivablesCall>("ReceivablesCall", {.request = {paymentCashBox(&Request::cashBox)}});
    return k;
}

const CallKind& DebtChoiceCall::kind() {
    static const CallKind k = declareCall<DebtChoiceCall>(
        "DebtChoiceCall",
        {.request = withItems(payerItems(&Request::customer, &Request::payer), {paymentCashBox(&Request::cashBox)})});
    return k;
}

const CallKind& ReceivablePaymentCall::kind() {
    static const CallKind k = declareCall<ReceivablePaymentCall>(
        "ReceivablePaymentCall",
        {.request = withItems(payerItems(&Request::customer, &Request::payer),
                              {paymentCashBox(&Request::cashBox),
                               text("ARREGLO-PAGO", &Request::debts,
                                    "the debts the receivables payment screen settles")})});
    return k;
}

std::vector<const CallKind*> receivablesCallKinds() {
    return {&ReceivablesCall::kind(), &DebtChoiceCall::kind(), &ReceivablePaymentCall::kind()};
}

} // namespace ludramek
