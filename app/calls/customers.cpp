/*
 * Binds the fields of the two customer dialogs to the named items that carry them. Each
 * description is a function-local static, built at the first kind() call and kept, so the pointers
 * listed at the end stay valid while the program runs.
 */
#include "app/calls/customers.h"
#include "app/calls/call_items.h"

namespace ludramek {

const CallKind& CustomerDialogCall::kind() {
    // The mode's codes are padded to eight characters, so Order is PEDIDO plus two blanks.
    // FORMA-PAGO-2602 is one item tied to two fields, the request's going in and the answer's
    // coming back.
    static const CallKind k = declareCall<CustomerDialogCall>(
        "CustomerDialogCall",
        {.request = {code("ACTUALIZACION-CLIENTE", &Request::mode,
                          {{Update::Order, "PEDIDO  "},
                           {Update::Invoice, "FACTURA "},
                           {Update::HistoryInvoice, "HISTORIA"},
                           {Update::None, ""}},
                          std::optional(Update::None)),
                     text("DOCUMENTO-FISCAL", &Request::invoice), text("MESA-LECTURA", &Request::table)},
         .answer = {flag("ACTIVA-2602", &Answer::decreeActive, "1", "0"), area("CLIENTES", &Answer::customer)},
         .inOut = {inOut([](auto p) { return decreePaymentItem(p); }, &Request::decreePayment,
                         &Answer::decreePayment)}});
    return k;
}

const CallKind& CustomerLookupCall::kind() {
    static const CallKind k =
        declareCall<CustomerLookupCall>("CustomerLookupCall", {.answer = {text("CLIENTE-TRAIDO", &Answer::id)}});
    return k;
}

std::vector<const CallKind*> customersCallKinds() { return {&CustomerDialogCall::kind(), &CustomerLookupCall::kind()}; }

} // namespace ludramek
