/*
 * Builds the one description shared by the kitchen ticket forms, joining the table's items to
 * those of the ticket run.
 */
#include "app/calls/kitchen.h"
#include "app/calls/call_items.h"

namespace ludramek {

const CallKind& KitchenTicketsCall::kind() {
    // orderHeader, owed, sentBefore and allSent have no item and travel only in the structs. The
    // codes 2 and 3 must stay equal to those of sourceCode().
    static const CallKind k = declareCall<KitchenTicketsCall>(
        "KitchenTicketsCall",
        {.request = withItems(tableItems(&Request::table),
                              {code("TIPO-FACTURA", &Request::source, {{Source::Order, "2"}, {Source::Invoice, "3"}},
                                    std::optional(Source::Order)),
                               text("REFERENCIA-07", &Request::reference), text("CAJA-LECTURA", &Request::cashBox),
                               area("REG-ANULACION", &Request::removedLine),
                               text("USUARIO-QUE-AUTORIZA", &Request::authorizer)})});
    return k;
}

std::vector<const CallKind*> kitchenCallKinds() { return {&KitchenTicketsCall::kind()}; }

} // namespace ludramek
