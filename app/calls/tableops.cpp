#include "app/calls/tableops.h"
#include "app/item_builders.h"

namespace ludramek {

const CallKind& MoveOrderCall::kind() {
    static const CallKind k = declareCall<MoveOrderCall>("MoveOrderCall", {});
    return k;
}

const CallKind& MoveProductsChoiceCall::kind() {
    static const CallKind k = declareCall<MoveProductsChoiceCall>("MoveProductsChoiceCall", {});
    return k;
}

const CallKind& MoveProductsCall::kind() {
    static const CallKind k = declareCall<MoveProductsCall>(
        "MoveProductsCall",
        {.request = {text("MESA-DESTINO-LECTURA", &Request::destination, "the table the lines move to")}});
    return k;
}

const CallKind& SplitCall::kind() {
    static const CallKind k = declareCall<SplitCall>(
        "SplitCall", {.request = {count("SILLAS", &Request::seats, "the seats the table is split into")}});
    return k;
}

const CallKind& ReopenCall::kind() {
    static const CallKind k = declareCall<ReopenCall>(
        "ReopenCall",
        {.inOut = {inOut([](auto p) { return count("AMBIENTE-TRABAJO", p, "the dining area shown, 1..6"); },
                         &Request::area, &Answer::area)}});
    return k;
}

std::vector<const CallKind*> tableopsCallKinds() {
    return {&MoveOrderCall::kind(), &MoveProductsChoiceCall::kind(), &MoveProductsCall::kind(), &SplitCall::kind(),
            &ReopenCall::kind()};
}

} // namespace ludramek
