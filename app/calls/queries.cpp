#include "app/calls/queries.h"
#include "app/item_builders.h"

namespace ludramek {

const CallKind& DocumentQueryCall::kind() {
    static const CallKind k = declareCall<DocumentQueryCall>(
        "DocumentQueryCall",
        {.request = {code("TIPO-CONSULTA", &Request::mode,
                          {{Mode::Annul, "ANULAR DOCUMENTO"}, {Mode::Reprint, "REIMPRIMIR DOCUMENTO"}, {Mode::Both, ""}},
                          std::optional(Mode::Both))}});
    return k;
}

std::vector<const CallKind*> queriesCallKinds() { return {&DocumentQueryCall::kind()}; }

} // namespace ludramek
