#include "app/calls/orders.h"
#include "app/item_builders.h"

namespace ludramek {

const CallKind& OrderCall::kind() {
    static const CallKind k = declareCall<OrderCall>(
        "OrderCall",
        {.request = withItems(tableItems(&Request::table, "the table of the order", "the table of the order (MESAS)"),
                              {text("MESONERO-LECTURA", &Request::waiter, "the waiter of the order")})});
    return k;
}

const CallKind& CustomerDisplayCall::kind() {
    static const CallKind k = declareCall<CustomerDisplayCall>(
        "CustomerDisplayCall", {.request = {text("MESA-LECTURA", &Request::table, "the table whose order is shown")}});
    return k;
}

std::vector<const CallKind*> ordersCallKinds() { return {&OrderCall::kind(), &CustomerDisplayCall::kind()}; }

} // namespace ludramek
