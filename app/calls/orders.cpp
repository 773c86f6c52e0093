#include "app/calls/orders.h"
#include "app/item_builders.h"

namespace ludramek {

const CallKind& OrderCall::kind() {
    static const CallKind k = declareCall<OrderCall>(
        "OrderCall",
        {.request = {text("MESA-LECTURA", member(&Request::table, &TableInUse::code), "the table of the order"),
                     area("REG-08-PAR", member(&Request::table, &TableInUse::table), layout::MESAS::def,
                          "the table of the order (MESAS)"),
                     text("MESONERO-LECTURA", &Request::waiter, "the waiter of the order")}});
    return k;
}

const CallKind& CustomerDisplayCall::kind() {
    static const CallKind k = declareCall<CustomerDisplayCall>("CustomerDisplayCall", {});
    return k;
}

std::vector<const CallKind*> ordersCallKinds() { return {&OrderCall::kind(), &CustomerDisplayCall::kind()}; }

} // namespace ludramek
