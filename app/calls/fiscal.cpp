/*
 * Describes how the fiscal calls pass their values: generating an invoice takes items in and hands
 * others back, the status check only answers, and printing only takes items in.
 */
#include "app/calls/fiscal.h"
#include "app/item_builders.h"

namespace ludramek {

const CallKind& GenerateInvoiceCall::kind() {
    // Only the record inside TableInUse is bound, through member().
    static const CallKind k = declareCall<GenerateInvoiceCall>(
        "GenerateInvoiceCall",
        {.request = {text("REFERENCIA-07", &Request::document),
                     area("REG-08-PAR", member(&Request::table, &TableInUse::table))},
         .answer = {text("DOCUMENTO-FISCAL", &Answer::invoice),
                    flag("DATOS-CLIENTE-LEC", &Answer::asksCustomerData, "1", "0")}});
    return k;
}

const CallKind& StatusCheckCall::kind() {
    static const CallKind k = declareCall<StatusCheckCall>(
        "StatusCheckCall", {.answer = {flag("RESPUESTA-FISCAL", &Answer::ready, "1", "0")}});
    return k;
}

const CallKind& FiscalPrintCall::kind() {
    // An unlisted TIPO-FISCAL, say 5, reads as CreditNote although a new Request starts as
    // Invoice. The owed mark and the outcome have no item and pass only in the structs.
    static const CallKind k = declareCall<FiscalPrintCall>(
        "FiscalPrintCall",
        {.request = {text("REFERENCIA-07", &Request::document),
                     code("TIPO-FISCAL", &Request::kind, {{FiscalKind::Invoice, "1"}, {FiscalKind::CreditNote, "2"}},
                          std::optional(FiscalKind::CreditNote)),
                     area("REG-08-PAR", &Request::table)}});
    return k;
}

std::vector<const CallKind*> fiscalCallKinds() {
    return {&GenerateInvoiceCall::kind(), &StatusCheckCall::kind(), &FiscalPrintCall::kind()};
}

} // namespace ludramek
