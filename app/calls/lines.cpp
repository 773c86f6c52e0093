/*
 * Describes the items of the order-line dialogs. Values a dialog may change are in-out: one item
 * is filled from the request and read back into the answer; the others go one way. Each kind is
 * built at its first kind() call, and asking for the list builds those still missing.
 */
#include "app/calls/lines.h"
#include "app/calls/call_items.h"

namespace ludramek {

const CallKind& QuantityCall::kind() {
    // Each flag gives its true text first, then its false one, and the pairs differ: add as false
    // is NO, while withoutService as false is 0. The lambdas take auto because one builder must
    // accept both a Request and an Answer member pointer.
    static const CallKind k = declareCall<QuantityCall>(
        "QuantityCall",
        {.inOut = {inOut([](auto p) { return number("CANTIDAD-DEFECTO", p); }, &Request::quantity, &Answer::quantity),
                   inOut([](auto p) { return flag("AGREGAR-PRODUCTO", p, "SI", "NO"); }, &Request::add, &Answer::add),
                   inOut([](auto p) { return flag("QUITAR-PORCENTAJE", p, "1", "0"); }, &Request::withoutService,
                         &Answer::withoutService)}});
    return k;
}

const CallKind& PriceCall::kind() {
    static const CallKind k = declareCall<PriceCall>(
        "PriceCall", {.inOut = {inOut([](auto p) { return number("PRECIO-LECTURA", p); }, &Request::price, &Answer::price)}});
    return k;
}

const CallKind& CommentCall::kind() {
    static const CallKind k =
        declareCall<CommentCall>("CommentCall", {.answer = {text("PRODUCTO-COMENTARIO", &Answer::comment)}});
    return k;
}

const CallKind& RepeatLineCall::kind() {
    static const CallKind k =
        declareCall<RepeatLineCall>("RepeatLineCall", {.inOut = {inOut([](auto p) { return count("RENGLON-REPETIR", p); },
                                                                       &Request::line, &Answer::line)}});
    return k;
}

const CallKind& ReduceLineCall::kind() {
    static const CallKind k =
        declareCall<ReduceLineCall>("ReduceLineCall", {.request = {text("MESA-LECTURA", &Request::table)}});
    return k;
}

const CallKind& DeleteLineCall::kind() {
    static const CallKind k = declareCall<DeleteLineCall>(
        "DeleteLineCall",
        {.request = withItems(tableItems(&Request::table), {text("CAJA-LECTURA", &Request::cashBox)})});
    return k;
}

const CallKind& TotalDiscountCall::kind() {
    static const CallKind k = declareCall<TotalDiscountCall>(
        "TotalDiscountCall", {.request = {text("MESA-LECTURA", &Request::table)},
                              .answer = {flag("DESCUENTO-APLICADO", &Answer::applied, "SI", "NO")}});
    return k;
}

const CallKind& ProductLookupCall::kind() {
    static const CallKind k = declareCall<ProductLookupCall>(
        "ProductLookupCall",
        {.request = {flag("VIENE-CON-ENTER", &Request::typed, "1", "0"), text("PRODUCTO-CON-ENTER", &Request::text)},
         .answer = {text("PRODUCTO-TRAIDO", &Answer::code)}});
    return k;
}

// A new dialog's kind has to be added here by hand; declaring it does not put it in the list.
std::vector<const CallKind*> linesCallKinds() {
    return {&QuantityCall::kind(),   &PriceCall::kind(),         &CommentCall::kind(),
            &RepeatLineCall::kind(), &ReduceLineCall::kind(),    &DeleteLineCall::kind(),
            &TotalDiscountCall::kind(), &ProductLookupCall::kind()};
}

} // namespace ludramek
