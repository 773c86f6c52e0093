/*
 * Maps the fields of the table operations to named items. The calls that work on an order start
 * from tableItems() and add their own items with withItems(); the reopening takes no table and
 * passes just the dining area, both ways. Each description is a static built on first use, whose
 * address tableopsCallKinds() returns.
 */
#include "app/calls/tableops.h"
#include "app/calls/call_items.h"

namespace ludramek {

namespace {

// What the two destination maps (the whole order's and the lines') read and
// answer: the order's table and waiter; the dining area shown last and the
// last table tried.
template <class C>
CallItems destinationMapItems() {
    using Rq = typename C::Request;
    using An = typename C::Answer;
    // C must have table and waiter in its Request, area and destination in its Answer.
    // Request::area is a plain int and is not bound: AMBIENTE-TRABAJO belongs to the answer alone
    // here.
    return {.request = withItems(tableItems(&Rq::table), {text("MESONERO-LECTURA", &Rq::waiter)}),
            .answer = {count("AMBIENTE-TRABAJO", &An::area), text("MESA-DESTINO-LECTURA", &An::destination)}};
}

} // namespace

const CallKind& MoveOrderCall::kind() {
    static const CallKind k = declareCall<MoveOrderCall>("MoveOrderCall", destinationMapItems<MoveOrderCall>());
    return k;
}

const CallKind& MoveProductsChoiceCall::kind() {
    static const CallKind k =
        declareCall<MoveProductsChoiceCall>("MoveProductsChoiceCall", destinationMapItems<MoveProductsChoiceCall>());
    return k;
}

const CallKind& MoveProductsCall::kind() {
    static const CallKind k = declareCall<MoveProductsCall>(
        "MoveProductsCall",
        {.request = withItems(tableItems(&Request::table), {text("MESONERO-LECTURA", &Request::waiter),
                                                            text("MESA-DESTINO-LECTURA", &Request::destination)})});
    return k;
}

const CallKind& SplitCall::kind() {
    static const CallKind k = declareCall<SplitCall>(
        "SplitCall",
        {.request = withItems(tableItems(&Request::table),
                              {text("MESONERO-LECTURA", &Request::waiter), count("SILLAS", &Request::seats)}),
         .answer = {text("MESA-DESTINO-LECTURA", &Answer::destination)}});
    return k;
}

const CallKind& ReopenCall::kind() {
    // The lambda is generic because it takes pointers to members of two classes, Request and
    // Answer; naming the item once keeps both directions on it.
    static const CallKind k = declareCall<ReopenCall>(
        "ReopenCall", {.inOut = {inOut([](auto p) { return count("AMBIENTE-TRABAJO", p); }, &Request::area, &Answer::area)}});
    return k;
}

std::vector<const CallKind*> tableopsCallKinds() {
    return {&MoveOrderCall::kind(), &MoveProductsChoiceCall::kind(), &MoveProductsCall::kind(), &SplitCall::kind(),
            &ReopenCall::kind()};
}

} // namespace ludramek
