/*
 * Describes the two calls that show a table's order; both only take items in, and each kind is
 * built once, on first use.
 */
#include "app/calls/orders.h"
#include "app/calls/call_items.h"

namespace ludramek {

const CallKind& OrderCall::kind() {
    // AMBIENTE-TRABAJO is bound to the request alone; the answer's area comes back in the struct,
    // 0 meaning unchanged.
    static const CallKind k = declareCall<OrderCall>(
        "OrderCall", {.request = withItems(tableItems(&Request::table), {text("MESONERO-LECTURA", &Request::waiter),
                                                                         count("AMBIENTE-TRABAJO", &Request::area)})});
    return k;
}

const CallKind& CustomerDisplayCall::kind() {
    static const CallKind k =
        declareCall<CustomerDisplayCall>("CustomerDisplayCall", {.request = {text("MESA-LECTURA", &Request::table)}});
    return k;
}

std::vector<const CallKind*> ordersCallKinds() { return {&OrderCall::kind(), &CustomerDisplayCall::kind()}; }

} // namespace ludramek
