#include "app/calls/options.h"
#include "app/item_builders.h"

namespace ludramek {

const CallKind& OptionsCall::kind() {
    static const CallKind k = declareCall<OptionsCall>(
        "OptionsCall",
        {.request = {code("ORIGEN-OPCIONES", &Request::origin,
                          {{Origin::Tables, "DESDE MESAS"}, {Origin::Order, "DESDE PEDIDOS"}, {Origin::None, ""}},
                          "where the options menu was opened from")},
         .answer = {flag("PEDIDO-ELIMINADO", &Answer::orderCancelled, "1", "0", "the options menu cancelled the order"),
                    flag("MESONERO-CAMBIADO", &Answer::waiterChanged, "SI", "NO",
                         "the options menu changed the waiter")}});
    return k;
}

std::vector<const CallKind*> optionsCallKinds() { return {&OptionsCall::kind()}; }

} // namespace ludramek
