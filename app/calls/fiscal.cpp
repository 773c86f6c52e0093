#include "app/calls/fiscal.h"
#include "app/item_builders.h"

namespace ludramek {

const CallKind& GenerateInvoiceCall::kind() {
    static const CallKind k = declareCall<GenerateInvoiceCall>(
        "GenerateInvoiceCall",
        {.answer = {flag("DATOS-CLIENTE-LEC", &Answer::asksCustomerData, "1", "0",
                         "the generated invoice's cash box asks for the customer's data")}});
    return k;
}

const CallKind& StatusCheckCall::kind() {
    static const CallKind k = declareCall<StatusCheckCall>(
        "StatusCheckCall",
        {.answer = {flag("RESPUESTA-FISCAL", &Answer::ready, "1", "0", "the fiscal printer is ready")}});
    return k;
}

const CallKind& FiscalPrintCall::kind() {
    static const CallKind k = declareCall<FiscalPrintCall>(
        "FiscalPrintCall",
        {.request = {code("TIPO-FISCAL", &Request::kind, {{FiscalKind::Invoice, "1"}, {FiscalKind::CreditNote, "2"}},
                          "what the fiscal printing form prints")}});
    return k;
}

std::vector<const CallKind*> fiscalCallKinds() {
    return {&GenerateInvoiceCall::kind(), &StatusCheckCall::kind(), &FiscalPrintCall::kind()};
}

} // namespace ludramek
