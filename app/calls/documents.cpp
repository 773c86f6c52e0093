/*
 * Ties the requests of the two printing calls to their named items; both answers are empty, so
 * nothing comes back through an item. The kinds are built on first use and shared by later calls.
 */
#include "app/calls/documents.h"
#include "app/calls/call_items.h"

namespace ludramek {

const CallKind& DocumentPrintCall::kind() {
    // The optional is the fallback: an unlisted TIPO-FACTURA, say 5, is read as OwnBox, the same
    // as 1.
    static const CallKind k = declareCall<DocumentPrintCall>(
        "DocumentPrintCall",
        {.request = {text("REFERENCIA-07", &Request::document),
                     code("TIPO-FACTURA", &Request::format,
                          {{DocumentFormat::OwnBox, "1"},
                           {DocumentFormat::Format9, "9"},
                           {DocumentFormat::FormatP, "P"},
                           {DocumentFormat::CashBox09, "N"}},
                          std::optional(DocumentFormat::OwnBox)),
                     area("REG-08-PAR", &Request::table), area("IMPRESORAS", &Request::printer)}});
    return k;
}

const CallKind& PreBillCall::kind() {
    static const CallKind k = declareCall<PreBillCall>("PreBillCall", {.request = tableItems(&Request::table)});
    return k;
}

std::vector<const CallKind*> documentsCallKinds() { return {&DocumentPrintCall::kind(), &PreBillCall::kind()}; }

} // namespace ludramek
