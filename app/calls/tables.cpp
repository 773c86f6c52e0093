/*
 * Maps the fields of the floor map's dialogs to named items. The look-ups just answer, while the
 * seat choice and the waiter change also have in-out items, where one name carries the request's
 * value in and the answer's value out. Each description is a static built on first use, and
 * tablesCallKinds() gathers their addresses.
 */
#include "app/calls/tables.h"
#include "app/calls/call_items.h"

namespace ludramek {

const CallKind& TableLookupCall::kind() {
    static const CallKind k =
        declareCall<TableLookupCall>("TableLookupCall", {.answer = {text("MESA-TRAIDO", &Answer::table)}});
    return k;
}

const CallKind& WaiterLookupCall::kind() {
    static const CallKind k =
        declareCall<WaiterLookupCall>("WaiterLookupCall", {.answer = {text("MESONERO-TRAIDO", &Answer::waiter)}});
    return k;
}

const CallKind& SeatChoiceCall::kind() {
    // MESA-LECTURA holds the table's code going in and the chosen seat's code, if there is one,
    // coming out; SILLAS is answer-only.
    static const CallKind k = declareCall<SeatChoiceCall>(
        "SeatChoiceCall",
        {.answer = {count("SILLAS", &Answer::seat)},
         .inOut = {inOut([](auto p) { return text("MESA-LECTURA", p); }, &Request::table, &Answer::table),
                   inOut([](auto p) { return flag("SALIR-ESCOGER-SILLA", p, "SI", "NO"); }, &Request::left,
                         &Answer::left)}});
    return k;
}

const CallKind& SeatCountCall::kind() {
    static const CallKind k = declareCall<SeatCountCall>(
        "SeatCountCall", {.request = withItems(tableItems(&Request::table), {text("MESONERO-LECTURA", &Request::waiter)})});
    return k;
}

const CallKind& WaiterChoiceCall::kind() {
    // Request::waiter and Answer::area are plain fields without a binding, so the waiter's item is
    // used for the answer alone.
    static const CallKind k = declareCall<WaiterChoiceCall>(
        "WaiterChoiceCall",
        {.request = withItems(tableItems(&Request::table), {count("AMBIENTE-TRABAJO", &Request::area)}),
         .answer = {text("MESONERO-LECTURA", &Answer::waiter)}});
    return k;
}

const CallKind& WaiterChangeCall::kind() {
    // Here the waiter is in-out, unlike in the waiter choice: the request's waiter and the
    // answer's share MESONERO-LECTURA.
    static const CallKind k = declareCall<WaiterChangeCall>(
        "WaiterChangeCall",
        {.request = withItems(tableItems(&Request::table),
                              {optionsOriginItem(&Request::origin), count("AMBIENTE-TRABAJO", &Request::area)}),
         .inOut = {inOut([](auto p) { return text("MESONERO-LECTURA", p); }, &Request::waiter, &Answer::waiter)}});
    return k;
}

std::vector<const CallKind*> tablesCallKinds() {
    return {&TableLookupCall::kind(),  &WaiterLookupCall::kind(), &SeatChoiceCall::kind(),
            &SeatCountCall::kind(),    &WaiterChoiceCall::kind(), &WaiterChangeCall::kind()};
}

} // namespace ludramek
