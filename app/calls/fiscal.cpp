#include "app/calls/fiscal.h"
#include "app/item_builders.h"

namespace ludramek {

const CallKind& GenerateInvoiceCall::kind() {
    static const CallKind k = declareCall<GenerateInvoiceCall>(
        "GenerateInvoiceCall",
        {.request = {text("REFERENCIA-07", &Request::document, "the document the invoice is generated from"),
                     tableRecordItem(member(&Request::table, &TableInUse::table),
                                     "the workstation's current table (MESAS), for the invoice's printing")},
         .answer = {text("DOCUMENTO-FISCAL", &Answer::invoice, "the invoice generated; blanks when none was written"),
                    flag("DATOS-CLIENTE-LEC", &Answer::asksCustomerData, "1", "0",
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
        {.request = {text("REFERENCIA-07", &Request::document, "the document printed: its cash box and number"),
                     code("TIPO-FISCAL", &Request::kind, {{FiscalKind::Invoice, "1"}, {FiscalKind::CreditNote, "2"}},
                          "what the fiscal printing form prints"),
                     tableRecordItem(&Request::table, "the workstation's current table (MESAS): "
                                                      "NO-IMPRIME-DOCUMENTO refuses the print")}});
    return k;
}

std::vector<const CallKind*> fiscalCallKinds() {
    return {&GenerateInvoiceCall::kind(), &StatusCheckCall::kind(), &FiscalPrintCall::kind()};
}

} // namespace ludramek
