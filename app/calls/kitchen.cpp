#include "app/calls/kitchen.h"
#include "app/item_builders.h"

namespace ludramek {

const CallKind& KitchenTicketsCall::kind() {
    static const CallKind k = declareCall<KitchenTicketsCall>(
        "KitchenTicketsCall",
        {.request = withItems(
             tableItems(&Request::table, "the table whose open order (or removed line) the tickets are of",
                        "that table (MESAS): NO-IMPRIME-DOCUMENTO, IMPRESORA-COMANDA1"),
             {code("TIPO-FACTURA", &Request::source, {{Source::Order, "2"}, {Source::Invoice, "3"}},
                   "what the kitchen tickets are of: the table's open order or the invoice REFERENCIA-07"),
              text("REFERENCIA-07", &Request::reference, "the invoice whose lines the kitchen tickets are of"),
              text("CAJA-LECTURA", &Request::cashBox, "the cash box the kitchen tickets print for"),
              area("REG-ANULACION", &Request::removedLine, layout::PEDIDOS_R::def,
                   "the order line removed (PEDIDOS-R), with its reason, for the voided-line tickets"),
              text("USUARIO-QUE-AUTORIZA", &Request::authorizer,
                   "who authorized the removal, printed on the voided-line tickets")})});
    return k;
}

std::vector<const CallKind*> kitchenCallKinds() { return {&KitchenTicketsCall::kind()}; }

} // namespace ludramek
