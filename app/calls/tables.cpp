#include "app/calls/tables.h"
#include "app/item_builders.h"

namespace ludramek {

const CallKind& TableLookupCall::kind() {
    static const CallKind k = declareCall<TableLookupCall>(
        "TableLookupCall", {.answer = {text("MESA-TRAIDO", &Answer::table, "the table a table look-up chose")}});
    return k;
}

const CallKind& WaiterLookupCall::kind() {
    static const CallKind k = declareCall<WaiterLookupCall>(
        "WaiterLookupCall",
        {.answer = {text("MESONERO-TRAIDO", &Answer::waiter, "the waiter a waiter look-up chose")}});
    return k;
}

const CallKind& SeatChoiceCall::kind() {
    static const CallKind k = declareCall<SeatChoiceCall>(
        "SeatChoiceCall",
        {.answer = {flag("SALIR-ESCOGER-SILLA", &Answer::left, "SI", "NO", "the seat choice was left")}});
    return k;
}

const CallKind& SeatCountCall::kind() {
    static const CallKind k = declareCall<SeatCountCall>("SeatCountCall", {});
    return k;
}

const CallKind& WaiterChoiceCall::kind() {
    static const CallKind k = declareCall<WaiterChoiceCall>("WaiterChoiceCall", {});
    return k;
}

const CallKind& WaiterChangeCall::kind() {
    static const CallKind k = declareCall<WaiterChangeCall>("WaiterChangeCall", {});
    return k;
}

std::vector<const CallKind*> tablesCallKinds() {
    return {&TableLookupCall::kind(),  &WaiterLookupCall::kind(), &SeatChoiceCall::kind(),
            &SeatCountCall::kind(),    &WaiterChoiceCall::kind(), &WaiterChangeCall::kind()};
}

} // namespace ludramek
