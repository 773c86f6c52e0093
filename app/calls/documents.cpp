#include "app/calls/documents.h"
#include "app/item_builders.h"

namespace ludramek {

const CallKind& DocumentPrintCall::kind() {
    static const CallKind k = declareCall<DocumentPrintCall>(
        "DocumentPrintCall",
        {.request = {text("REFERENCIA-07", &Request::document, "the document printed: its cash box and number"),
                     code("TIPO-FACTURA", &Request::format,
                          {{DocumentFormat::OwnBox, "1"},
                           {DocumentFormat::Format9, "9"},
                           {DocumentFormat::FormatP, "P"},
                           {DocumentFormat::CashBox09, "N"}},
                          "the format the document printing form prints in"),
                     tableRecordItem(&Request::table,
                                     "the workstation's current table (MESAS): NO-IMPRIME-DOCUMENTO refuses the print"),
                     area("IMPRESORAS", &Request::printer, layout::IMPRESORAS::def,
                          "the printer (IMPRESORAS) the designer export goes to")}});
    return k;
}

const CallKind& PreBillCall::kind() {
    static const CallKind k = declareCall<PreBillCall>(
        "PreBillCall", {.request = tableItems(&Request::table, "the table whose order's pre-bill prints",
                                              "that table (MESAS): NO-IMPRIME-DOCUMENTO refuses the print")});
    return k;
}

std::vector<const CallKind*> documentsCallKinds() { return {&DocumentPrintCall::kind(), &PreBillCall::kind()}; }

} // namespace ludramek
