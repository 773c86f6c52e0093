#include "app/calls/payment.h"
#include "app/item_builders.h"

namespace ludramek {

const CallKind& PaymentCall::kind() {
    static const CallKind k = declareCall<PaymentCall>(
        "PaymentCall",
        {.request = withItems(
             {code("ORIGEN-CANCELACION", &Request::origin,
                   {{Origin::ChooseTable, "ESCOGER MESA"}, {Origin::Order, "PEDIDO"}, {Origin::None, ""}},
                   "where the payment screen was opened from"),
              text("DOCUMENTO-A-CANCELAR", &Request::document, "the order document the payment settles")},
             tableItems(&Request::table, "the table whose order is paid first, and whose lock the table choice takes",
                        "the table's record: its take-away and automatic-amount switches")),
         .answer = {number("MONTO-VUELTO-LEC", &Answer::change, 13, 2, "the change of the payment")},
         .inOut = {inOut([](auto p) { return flag("DOCUMENTO-PAGADO", p, "SI", "NO", "the payment settled the document"); },
                         &Request::paid, &Answer::paid)}});
    return k;
}

std::vector<const CallKind*> paymentCallKinds() { return {&PaymentCall::kind()}; }

} // namespace ludramek
