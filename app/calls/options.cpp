#include "app/calls/options.h"
#include "app/item_builders.h"

namespace ludramek {

const CallKind& OptionsCall::kind() {
    static const CallKind k = declareCall<OptionsCall>(
        "OptionsCall",
        {.request = withItems(tableItems(&Request::table, "the table whose order the options menu cancels or discounts",
                                         "the table of the options menu's order (MESAS)"),
                              {optionsOriginItem(&Request::origin, "where the options menu was opened from"),
                               diningAreaItem(&Request::area, "the floor map's dining area, for the waiter change")}),
         .answer = {flag("PEDIDO-ELIMINADO", &Answer::orderCancelled, "1", "0", "the options menu cancelled the order"),
                    flag("MESONERO-CAMBIADO", &Answer::waiterChanged, "SI", "NO",
                         "the options menu changed the waiter"),
                    flag("DESCUENTO-APLICADO", &Answer::discountApplied, "SI", "NO",
                         "the options menu's total discount changed lines")},
         .inOut = {inOut([](auto p) { return waiterItem(p, "the waiter of the order, as the waiter change left it"); },
                         &Request::waiter, &Answer::waiter)}});
    return k;
}

std::vector<const CallKind*> optionsCallKinds() { return {&OptionsCall::kind()}; }

} // namespace ludramek
