#include "app/calls/orders.h"
#include "app/item_builders.h"

namespace ludramek {

const CallKind& OrderCall::kind() {
    static const CallKind k = declareCall<OrderCall>(
        "OrderCall",
        {.request = withItems(tableItems(&Request::table, "the table of the order", "the table of the order (MESAS)"),
                              {waiterItem(&Request::waiter, "the waiter of the order"),
                               diningAreaItem(&Request::area, "the floor map's dining area, handed on to the "
                                                              "table operations and the options menu")})});
    return k;
}

const CallKind& CustomerDisplayCall::kind() {
    static const CallKind k = declareCall<CustomerDisplayCall>(
        "CustomerDisplayCall", {.request = {tableCodeItem(&Request::table, "the table whose order is shown")}});
    return k;
}

std::vector<const CallKind*> ordersCallKinds() { return {&OrderCall::kind(), &CustomerDisplayCall::kind()}; }

} // namespace ludramek
