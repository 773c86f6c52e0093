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
        {.answer = {flag("SALIR-ESCOGER-SILLA", &Answer::left, "SI", "NO", "the seat choice was left"),
                    count("SILLAS", &Answer::seat, "the seat the seat choice chose")},
         .inOut = {inOut([](auto p) { return tableCodeItem(p, "the split table; the seat chosen comes back"); },
                         &Request::table, &Answer::table)}});
    return k;
}

const CallKind& SeatCountCall::kind() {
    static const CallKind k = declareCall<SeatCountCall>(
        "SeatCountCall",
        {.request = withItems(tableItems(&Request::table, "the table split into seats",
                                         "the table split into seats (MESAS)"),
                              {waiterItem(&Request::waiter, "the waiter of the split table's order")})});
    return k;
}

const CallKind& WaiterChoiceCall::kind() {
    static const CallKind k = declareCall<WaiterChoiceCall>(
        "WaiterChoiceCall",
        {.request = withItems(tableItems(&Request::table, "the table a waiter is chosen for",
                                         "the table a waiter is chosen for (MESAS)"),
                              {diningAreaItem(&Request::area, "the floor map's dining area, for the order screen")}),
         .answer = {waiterItem(&Answer::waiter, "the last waiter the waiter choice tried")}});
    return k;
}

const CallKind& WaiterChangeCall::kind() {
    static const CallKind k = declareCall<WaiterChangeCall>(
        "WaiterChangeCall",
        {.request = withItems(tableItems(&Request::table, "the table whose waiter changes",
                                         "the table whose waiter changes (MESAS)"),
                              {optionsOriginItem(&Request::origin,
                                                 "\"DESDE PEDIDOS\": the waiter change only hands the waiter back"),
                               diningAreaItem(&Request::area, "the floor map's dining area, for the order screen")}),
         .inOut = {inOut([](auto p) { return waiterItem(p, "the order's waiter; the waiter chosen comes back"); },
                         &Request::waiter, &Answer::waiter)}});
    return k;
}

std::vector<const CallKind*> tablesCallKinds() {
    return {&TableLookupCall::kind(),  &WaiterLookupCall::kind(), &SeatChoiceCall::kind(),
            &SeatCountCall::kind(),    &WaiterChoiceCall::kind(), &WaiterChangeCall::kind()};
}

} // namespace ludramek
