#include "app/calls/documents.h"
#include "app/item_builders.h"

namespace ludramek {

const CallKind& DocumentPrintCall::kind() {
    static const CallKind k = declareCall<DocumentPrintCall>(
        "DocumentPrintCall",
        {.request = {code("TIPO-FACTURA", &Request::format,
                          {{DocumentFormat::OwnBox, "1"},
                           {DocumentFormat::Format9, "9"},
                           {DocumentFormat::FormatP, "P"},
                           {DocumentFormat::CashBox09, "N"}},
                          "the format the document printing form prints in"),
                     area("IMPRESORAS", &Request::printer, layout::IMPRESORAS::def,
                          "the printer (IMPRESORAS) the designer export goes to")}});
    return k;
}

const CallKind& PreBillCall::kind() {
    static const CallKind k = declareCall<PreBillCall>("PreBillCall", {});
    return k;
}

std::vector<const CallKind*> documentsCallKinds() { return {&DocumentPrintCall::kind(), &PreBillCall::kind()}; }

} // namespace ludramek
