#include "app/calls/tableops.h"
#include "app/item_builders.h"

namespace ludramek {

namespace {

// MESA-DESTINO-LECTURA: the table an order or its lines move to.
template <class P>
ItemBinding destinationItem(P place, std::string_view meaning) {
    return text("MESA-DESTINO-LECTURA", place, meaning);
}

// What the two destination maps (the whole order's and the lines') read and
// answer: the order's table and waiter; the dining area shown last and the
// last table tried.
template <class C>
CallItems destinationMapItems() {
    using Rq = typename C::Request;
    using An = typename C::Answer;
    return {.request = withItems(tableItems(&Rq::table, "the table whose order or lines move",
                                            "the table whose order or lines move (MESAS)"),
                                 {waiterItem(&Rq::waiter, "the waiter of the order that moves")}),
            .answer = {diningAreaItem(&An::area, "the dining area the destination map showed last"),
                       destinationItem(&An::destination, "the last table the order or its lines were to move to")}};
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
        {.request = withItems(tableItems(&Request::table, "the table the lines come from",
                                         "the table the lines come from (MESAS)"),
                              {waiterItem(&Request::waiter, "the waiter of a new order at the destination"),
                               destinationItem(&Request::destination, "the table the lines move to")})});
    return k;
}

const CallKind& SplitCall::kind() {
    static const CallKind k = declareCall<SplitCall>(
        "SplitCall",
        {.request = withItems(tableItems(&Request::table, "the table split among its seats",
                                         "the table split among its seats (MESAS)"),
                              {waiterItem(&Request::waiter, "the waiter of a new seat order"),
                               count("SILLAS", &Request::seats, "the seats the table is split into")}),
         .answer = {destinationItem(&Answer::destination, "the seat whose order the split screen showed last")}});
    return k;
}

const CallKind& ReopenCall::kind() {
    static const CallKind k = declareCall<ReopenCall>(
        "ReopenCall", {.inOut = {inOut([](auto p) { return diningAreaItem(p, "the dining area shown, 1..6"); },
                                       &Request::area, &Answer::area)}});
    return k;
}

std::vector<const CallKind*> tableopsCallKinds() {
    return {&MoveOrderCall::kind(), &MoveProductsChoiceCall::kind(), &MoveProductsCall::kind(), &SplitCall::kind(),
            &ReopenCall::kind()};
}

} // namespace ludramek
