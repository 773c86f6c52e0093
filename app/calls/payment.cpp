#include "app/calls/payment.h"
#include "app/item_builders.h"

namespace ludramek {

const CallKind& PaymentCall::kind() {
    static const CallKind k = declareCall<PaymentCall>(
        "PaymentCall",
        {.request = {code("ORIGEN-CANCELACION", &Request::origin,
                          {{Origin::ChooseTable, "ESCOGER MESA"}, {Origin::Order, "PEDIDO"}, {Origin::None, ""}},
                          "where the payment screen was opened from"),
                     text("DOCUMENTO-A-CANCELAR", &Request::document, "the order document the payment settles")},
         .answer = {flag("DOCUMENTO-PAGADO", &Answer::paid, "SI", "NO", "the payment settled the document"),
                    number("MONTO-VUELTO-LEC", &Answer::change, 13, 2, "the change of the payment")}});
    return k;
}

std::vector<const CallKind*> paymentCallKinds() { return {&PaymentCall::kind()}; }

} // namespace ludramek
