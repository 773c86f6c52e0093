#include "app/calls/tableops.h"
#include "app/item_builders.h"

namespace ludramek {

// Transition: app/calls/bridge_tableops.cpp.
extern const CallBridge kMoveOrderBridge, kMoveProductsChoiceBridge, kMoveProductsBridge, kSplitBridge,
    kReopenBridge;

const CallKind& MoveOrderCall::kind() {
    static const CallKind k = declareCall<MoveOrderCall>("MoveOrderCall", {}, &kMoveOrderBridge);
    return k;
}

const CallKind& MoveProductsChoiceCall::kind() {
    static const CallKind k = declareCall<MoveProductsChoiceCall>("MoveProductsChoiceCall", {}, &kMoveProductsChoiceBridge);
    return k;
}

const CallKind& MoveProductsCall::kind() {
    static const CallKind k = declareCall<MoveProductsCall>(
        "MoveProductsCall",
        {.request = {text("MESA-DESTINO-LECTURA", &Request::destination, "the table the lines move to")}},
        &kMoveProductsBridge);
    return k;
}

const CallKind& SplitCall::kind() {
    static const CallKind k = declareCall<SplitCall>(
        "SplitCall", {.request = {count("SILLAS", &Request::seats, "the seats the table is split into")}},
        &kSplitBridge);
    return k;
}

const CallKind& ReopenCall::kind() {
    static const CallKind k = declareCall<ReopenCall>(
        "ReopenCall",
        {.inOut = {inOut([](auto p) { return count("AMBIENTE-TRABAJO", p, "the dining area shown, 1..6"); },
                         &Request::area, &Answer::area)}},
        &kReopenBridge);
    return k;
}

std::vector<const CallKind*> tableopsCallKinds() {
    return {&MoveOrderCall::kind(), &MoveProductsChoiceCall::kind(), &MoveProductsCall::kind(), &SplitCall::kind(),
            &ReopenCall::kind()};
}

} // namespace ludramek
