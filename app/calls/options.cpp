#include "app/calls/options.h"
#include "app/calls/call_items.h"

namespace ludramek {

const CallKind& OptionsCall::kind() {
    static const CallKind k = declareCall<OptionsCall>(
        "OptionsCall",
        {.request = withItems(tableItems(&Request::table),
                              {optionsOriginItem(&Request::origin), count("AMBIENTE-TRABAJO", &Request::area)}),
         .answer = {flag("PEDIDO-ELIMINADO", &Answer::orderCancelled, "1", "0"),
                    flag("MESONERO-CAMBIADO", &Answer::waiterChanged, "SI", "NO"),
                    flag("DESCUENTO-APLICADO", &Answer::discountApplied, "SI", "NO")},
         .inOut = {inOut([](auto p) { return text("MESONERO-LECTURA", p); }, &Request::waiter, &Answer::waiter)}});
    return k;
}

std::vector<const CallKind*> optionsCallKinds() { return {&OptionsCall::kind()}; }

} // namespace ludramek
