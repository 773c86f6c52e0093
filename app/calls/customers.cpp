#include "app/calls/customers.h"
#include "app/item_builders.h"

namespace ludramek {

const CallKind& CustomerDialogCall::kind() {
    static const CallKind k = declareCall<CustomerDialogCall>(
        "CustomerDialogCall",
        {.request = {code("ACTUALIZACION-CLIENTE", &Request::mode,
                          {{Update::Order, "PEDIDO  "},
                           {Update::Invoice, "FACTURA "},
                           {Update::HistoryInvoice, "HISTORIA"},
                           {Update::None, ""}},
                          "which record the customer dialog stamps"),
                     text("DOCUMENTO-FISCAL", &Request::invoice, "the invoice the customer dialog stamps"),
                     text("MESA-LECTURA", &Request::table, "the table whose order the customer dialog stamps")},
         .answer = {flag("ACTIVA-2602", &Answer::decreeActive, "1", "0", "decree rates for the order"),
                    area("CLIENTES", &Answer::customer, layout::CLIENTES::def, "the customer stored")},
         .inOut = {inOut(
             [](auto p) {
                 return code("FORMA-PAGO-2602", p,
                             {{DecreePayment::None, "0"}, {DecreePayment::Electronic, "1"}, {DecreePayment::Cash, "2"}},
                             "how the customer pays, for the decree");
             },
             &Request::decreePayment, &Answer::decreePayment)}});
    return k;
}

const CallKind& CustomerLookupCall::kind() {
    static const CallKind k = declareCall<CustomerLookupCall>(
        "CustomerLookupCall", {.answer = {text("CLIENTE-TRAIDO", &Answer::id, "the customer a look-up chose")}});
    return k;
}

std::vector<const CallKind*> customersCallKinds() { return {&CustomerDialogCall::kind(), &CustomerLookupCall::kind()}; }

} // namespace ludramek
