#include "app/calls/close.h"
#include "app/item_builders.h"

namespace ludramek {

const CallKind& CloseCall::kind() {
    static const CallKind k = declareCall<CloseCall>(
        "CloseCall",
        {.request = {code("TIPO-CIERRE", &Request::kind,
                          {{Kind::X, kindName(Kind::X)}, {Kind::Z, kindName(Kind::Z)}, {Kind::Unset, kindName(Kind::Unset)}},
                          std::optional(Kind::Unset)),
                     optionalText("IMPRESORA-PARA-CORTESXZ", &Request::fiscalPrinter)}});
    return k;
}

std::string_view CloseCall::kindName(Kind k) {
    switch (k) {
    case Kind::X: return "CORTE X";
    case Kind::Z: return "CORTE Z";
    case Kind::Unset: break;
    }
    return "";
}

std::vector<const CallKind*> closeCallKinds() { return {&CloseCall::kind()}; }

} // namespace ludramek
