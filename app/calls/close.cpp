/*
 * Describes the cash close call, whose request binds the kind of close and an optional printer,
 * and names each kind.
 */
#include "app/calls/close.h"
#include "app/calls/call_items.h"

namespace ludramek {

const CallKind& CloseCall::kind() {
    static const CallKind k = declareCall<CloseCall>(
        "CloseCall",
        {.request = {closeKindItem(&Request::kind), optionalText("IMPRESORA-PARA-CORTESXZ", &Request::fiscalPrinter)}});
    return k;
}

// closeKindItem uses these names as the TIPO-CIERRE codes, so changing a literal changes the
// item's text as well as the title.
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
