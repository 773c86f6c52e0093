/*
 * Describes the payment call: the payment and table items go in, the change comes out, and the
 * paid flag does both.
 */
#include "app/calls/payment.h"
#include "app/calls/call_items.h"

namespace ludramek {

const CallKind& PaymentCall::kind() {
    // The accessor returns the request itself because the fields paymentAskedItems binds lie
    // directly in it, not in a nested struct.
    static const CallKind k = declareCall<PaymentCall>(
        "PaymentCall",
        {.request = withItems(paymentAskedItems(At<Request, Request>([](Request& r) -> Request& { return r; })),
                              tableItems(&Request::table)),
         .answer = {number("MONTO-VUELTO-LEC", &Answer::change)},
         .inOut = {inOut([](auto p) { return flag("DOCUMENTO-PAGADO", p, "SI", "NO"); }, &Request::paid, &Answer::paid)}});
    return k;
}

std::vector<const CallKind*> paymentCallKinds() { return {&PaymentCall::kind()}; }

} // namespace ludramek
