/*
 * Describes the options menu's exchange: the table, origin and area only go in, while the waiter
 * and three marks go in and come back through the same items.
 */
#include "app/calls/options.h"
#include "app/calls/call_items.h"

namespace ludramek {

const CallKind& OptionsCall::kind() {
    // The request's hold and the answer's tableTaken and area have no item, so they pass only in
    // the structs; AMBIENTE-TRABAJO carries the area inwards, and a changed one is read from
    // Answer::area.
    static const CallKind k = declareCall<OptionsCall>(
        "OptionsCall",
        {.request = withItems(tableItems(&Request::table),
                              {optionsOriginItem(&Request::origin), count("AMBIENTE-TRABAJO", &Request::area)}),
         .inOut = {inOut([](auto p) { return text("MESONERO-LECTURA", p); }, &Request::waiter, &Answer::waiter),
                   inOut([](auto p) { return flag("PEDIDO-ELIMINADO", p, "1", "0"); }, &Request::orderCancelled,
                         &Answer::orderCancelled),
                   inOut([](auto p) { return flag("MESONERO-CAMBIADO", p, "SI", "NO"); }, &Request::waiterChanged,
                         &Answer::waiterChanged),
                   inOut([](auto p) { return flag("DESCUENTO-APLICADO", p, "SI", "NO"); }, &Request::discountApplied,
                         &Answer::discountApplied)}});
    return k;
}

std::vector<const CallKind*> optionsCallKinds() { return {&OptionsCall::kind()}; }

} // namespace ludramek
