#include "app/calls/close.h"
#include "app/item_builders.h"

namespace ludramek {

// Transition: app/calls/bridge_close.cpp.
extern const CallBridge kCloseBridge;

const CallKind& CloseCall::kind() {
    static const CallKind k = declareCall<CloseCall>(
        "CloseCall",
        {.request = {code("TIPO-CIERRE", &Request::kind, {{Kind::X, "CORTE X"}, {Kind::Z, "CORTE Z"}, {Kind::Unset, ""}},
                          "the fiscal close asked for")}},
        &kCloseBridge);
    return k;
}

std::vector<const CallKind*> closeCallKinds() { return {&CloseCall::kind()}; }

} // namespace ludramek
