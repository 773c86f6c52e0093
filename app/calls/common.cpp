/*
 * Binds the fields of the shared dialogs' calls to named items, as request, answer or both. An
 * in-out item is given by one generic lambda and two member pointers; the lambda takes auto
 * because the request's and the answer's pointers differ in type. Each description is a static
 * built on first use, and commonCallKinds lists them by address.
 */
#include "app/calls/common.h"
#include "app/calls/call_items.h"

namespace ludramek {

// The authorizer is an answer item alone, while the grant is in-out, so the "NO" a caller presets
// and the "SI" of a granted key share one item.
const CallKind& AuthorizationCall::kind() {
    static const CallKind k = declareCall<AuthorizationCall>(
        "AuthorizationCall",
        {.request = {text("TIPO-AUTORIZACION", &Request::operation)},
         .answer = {text("USUARIO-QUE-AUTORIZA", &Answer::authorizer)},
         .inOut = {inOut([](auto p) { return flag("AUTORIZACION", p, "SI", "NO"); }, &Request::granted, &Answer::granted)}});
    return k;
}

const CallKind& WaiterKeyCall::kind() {
    static const CallKind k = declareCall<WaiterKeyCall>(
        "WaiterKeyCall",
        {.request = {text("MESONERO-LECTURA", &Request::waiter)},
         .inOut = {inOut([](auto p) { return flag("AUTORIZACIONMESONERO", p, "SI", "NO"); }, &Request::accepted,
                         &Answer::accepted)}});
    return k;
}

// The second argument is the fallback level: "2" reads as 2, but "4" or a blank reads as 1 instead
// of being refused.
const CallKind& PriceLevelCall::kind() {
    static const CallKind k = declareCall<PriceLevelCall>(
        "PriceLevelCall",
        {.inOut = {inOut([](auto p) { return priceLevelItem(p, 1); }, &Request::level, &Answer::level)}});
    return k;
}

const CallKind& KeypadCall::kind() {
    static const CallKind k =
        declareCall<KeypadCall>("KeypadCall", {.answer = {text("CODIGO-DEFECTO", &Answer::code)}});
    return k;
}

const CallKind& DatePickerCall::kind() {
    static const CallKind k = declareCall<DatePickerCall>(
        "DatePickerCall", {.inOut = {inOut([](auto p) { return text("FECHA-LECTURA", p); }, &Request::date, &Answer::date)}});
    return k;
}

// The answer's written flag has no item bound to it, so it is available just through the typed
// answer.
const CallKind& BoxReportCall::kind() {
    static const CallKind k =
        declareCall<BoxReportCall>("BoxReportCall", {.request = {text("CAJA-GLOBAL-EXTERNAL", &Request::cashBox)}});
    return k;
}

std::vector<const CallKind*> commonCallKinds() {
    return {&AuthorizationCall::kind(), &WaiterKeyCall::kind(), &PriceLevelCall::kind(),
            &KeypadCall::kind(),        &DatePickerCall::kind(), &BoxReportCall::kind()};
}

} // namespace ludramek
