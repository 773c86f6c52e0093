// The printing form of a new invoice, chosen by the model of the cash box's
// printer (the record that the invoice button read into the shared
// IMPRESORAS area).
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace ludramek {

class Runtime;

struct PrintingForm {
    std::string program;   // "frmImprimirBixolon"
    bool fiscal;           // true: TIPO-FISCAL "1"; false: TIPO-FACTURA "1"
};

// The form for a 20-character model field (the whole field compared, case
// and blanks included); nullopt when the model matches none.
// `designer`: CAJAS.IMPRESION-DISENADOR is 1.
std::optional<PrintingForm> printingFormFor(std::string_view model20, bool designer);

// IMPRIMIRFACTURA: opens the one printing form of the model in the shared
// IMPRESORAS area for the document in REFERENCIA-07 (set by the caller),
// after setting TIPO-FACTURA or TIPO-FISCAL to "1". A model that matches none
// opens nothing and says so. True when a form was opened.
bool imprimirFactura(Runtime& rt);

} // namespace ludramek
