#include "app/calls/common.h"
#include "app/calls/table_in_use.h"
#include "app/item_builders.h"

namespace ludramek {

const CallKind& AuthorizationCall::kind() {
    static const CallKind k = declareCall<AuthorizationCall>(
        "AuthorizationCall",
        {.request = {text("TIPO-AUTORIZACION", &Request::operation, "the operation the supervisor's key must grant")},
         .answer = {flag("AUTORIZACION", &Answer::granted, "SI", "NO", "the supervisor's key granted it"),
                    optionalText("USUARIO-QUE-AUTORIZA", &Answer::authorizer, 30,
                                 "the user whose key was typed, blank when refused; unchanged when left")}});
    return k;
}

const CallKind& WaiterKeyCall::kind() {
    static const CallKind k = declareCall<WaiterKeyCall>(
        "WaiterKeyCall",
        {.request = {waiterItem(&Request::waiter, "the waiter whose key is asked for")},
         .answer = {flag("AUTORIZACIONMESONERO", &Answer::accepted, "SI", "NO", "the waiter proved himself")}});
    return k;
}

const CallKind& PriceLevelCall::kind() {
    static const CallKind k = declareCall<PriceLevelCall>(
        "PriceLevelCall",
        {.inOut = {inOut([](auto p) { return priceLevelItem(p, "the price level of the next line"); },
                         &Request::level, &Answer::level)}});
    return k;
}

const CallKind& KeypadCall::kind() {
    static const CallKind k = declareCall<KeypadCall>(
        "KeypadCall", {.answer = {text("CODIGO-DEFECTO", &Answer::code, "the code typed on the keypad")}});
    return k;
}

const CallKind& DatePickerCall::kind() {
    static const CallKind k = declareCall<DatePickerCall>(
        "DatePickerCall",
        {.inOut = {inOut([](auto p) { return text("FECHA-LECTURA", p, "the date picker's date, YYYYMMDD"); },
                         &Request::date, &Answer::date)}});
    return k;
}

const CallKind& BoxReportCall::kind() {
    static const CallKind k = declareCall<BoxReportCall>(
        "BoxReportCall",
        {.request = {text("CAJA-GLOBAL-EXTERNAL", &Request::cashBox, "the cash box a report works on")}});
    return k;
}

std::vector<const CallKind*> commonCallKinds() {
    return {&AuthorizationCall::kind(), &WaiterKeyCall::kind(), &PriceLevelCall::kind(),
            &KeypadCall::kind(),        &DatePickerCall::kind(), &BoxReportCall::kind()};
}

} // namespace ludramek
