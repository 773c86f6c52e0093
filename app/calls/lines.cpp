#include "app/calls/lines.h"
#include "app/item_builders.h"

namespace ludramek {

const CallKind& QuantityCall::kind() {
    static const CallKind k = declareCall<QuantityCall>(
        "QuantityCall",
        {.answer = {flag("AGREGAR-PRODUCTO", &Answer::add, "SI", "NO", "\"NO\": the quantity dialog adds nothing"),
                    flag("QUITAR-PORCENTAJE", &Answer::withoutService, "1", "0",
                         "the next line goes without service charge")},
         .inOut = {inOut([](auto p) { return number("CANTIDAD-DEFECTO", p, 8, 3, "the quantity of the next line"); },
                         &Request::quantity, &Answer::quantity)}});
    return k;
}

const CallKind& PriceCall::kind() {
    static const CallKind k = declareCall<PriceCall>(
        "PriceCall", {.answer = {number("PRECIO-LECTURA", &Answer::price, 13, 2, "the price typed for the next line")}});
    return k;
}

const CallKind& CommentCall::kind() {
    static const CallKind k = declareCall<CommentCall>(
        "CommentCall", {.answer = {text("PRODUCTO-COMENTARIO", &Answer::comment, "the comment dialog's answer")}});
    return k;
}

const CallKind& RepeatLineCall::kind() {
    static const CallKind k = declareCall<RepeatLineCall>(
        "RepeatLineCall",
        {.answer = {count("RENGLON-REPETIR", &Answer::line, "the line the repeat dialog chose (0: none)")}});
    return k;
}

const CallKind& ReduceLineCall::kind() {
    static const CallKind k = declareCall<ReduceLineCall>(
        "ReduceLineCall", {.request = {tableCodeItem(&Request::table, "the table whose line is reduced")}});
    return k;
}

const CallKind& DeleteLineCall::kind() {
    static const CallKind k = declareCall<DeleteLineCall>(
        "DeleteLineCall",
        {.request = withItems(tableItems(&Request::table, "the table whose lines are deleted",
                                         "the table whose lines are deleted (MESAS)"),
                              {text("CAJA-LECTURA", &Request::cashBox,
                                    "the cash box the voided-line tickets print for")})});
    return k;
}

const CallKind& TotalDiscountCall::kind() {
    static const CallKind k = declareCall<TotalDiscountCall>(
        "TotalDiscountCall",
        {.request = {tableCodeItem(&Request::table, "the table whose order is discounted")},
         .answer = {flag("DESCUENTO-APLICADO", &Answer::applied, "SI", "NO", "the total discount changed lines")}});
    return k;
}

const CallKind& ProductLookupCall::kind() {
    static const CallKind k = declareCall<ProductLookupCall>(
        "ProductLookupCall",
        {.request = {flag("VIENE-CON-ENTER", &Request::typed, "1", "0", "the code came with Enter"),
                     text("PRODUCTO-CON-ENTER", &Request::text, "the code typed, the product look-up's filter")},
         .answer = {text("PRODUCTO-TRAIDO", &Answer::code, "the product code a product look-up chose")}});
    return k;
}

std::vector<const CallKind*> linesCallKinds() {
    return {&QuantityCall::kind(),   &PriceCall::kind(),         &CommentCall::kind(),
            &RepeatLineCall::kind(), &ReduceLineCall::kind(),    &DeleteLineCall::kind(),
            &TotalDiscountCall::kind(), &ProductLookupCall::kind()};
}

} // namespace ludramek
