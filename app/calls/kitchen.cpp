#include "app/calls/kitchen.h"
#include "app/item_builders.h"

namespace ludramek {

const CallKind& KitchenTicketsCall::kind() {
    static const CallKind k = declareCall<KitchenTicketsCall>(
        "KitchenTicketsCall",
        {.request = {text("CAJA-LECTURA", &Request::cashBox, "the cash box the kitchen tickets print for"),
                     area("REG-ANULACION", &Request::removedLine, layout::PEDIDOS_R::def,
                          "the order line removed (PEDIDOS-R), with its reason, for the voided-line tickets")}});
    return k;
}

std::vector<const CallKind*> kitchenCallKinds() { return {&KitchenTicketsCall::kind()}; }

} // namespace ludramek
