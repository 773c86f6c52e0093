#include "app/calls/orders.h"
#include "app/item_builders.h"

namespace ludramek {

// Transition: app/calls/bridge_orders.cpp.
extern const CallBridge kOrderBridge, kCustomerDisplayBridge;

const CallKind& OrderCall::kind() {
    static const CallKind k = declareCall<OrderCall>(
        "OrderCall",
        {.request = {text("MESA-LECTURA", member(&Request::table, &TableInUse::code), "the table of the order"),
                     area("REG-08-PAR", member(&Request::table, &TableInUse::table), layout::MESAS::def,
                          "the table of the order (MESAS)"),
                     text("MESONERO-LECTURA", &Request::waiter, "the waiter of the order")}},
        &kOrderBridge);
    return k;
}

const CallKind& CustomerDisplayCall::kind() {
    static const CallKind k = declareCall<CustomerDisplayCall>(
        "CustomerDisplayCall", {.request = {text("MESA-LECTURA", &Request::table, "the table of the order shown")}},
        &kCustomerDisplayBridge);
    return k;
}

std::vector<const CallKind*> ordersCallKinds() { return {&OrderCall::kind(), &CustomerDisplayCall::kind()}; }

} // namespace ludramek
