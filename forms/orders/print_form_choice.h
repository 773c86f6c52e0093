// The printing form of a new invoice, chosen by the model of the cash box's
// printer (the record that the invoice button read into the shared
// IMPRESORAS area).
#pragma once
#include "printing/fiscal/fiscal_models.h"
#include <optional>
#include <string>
#include <string_view>

namespace ludramek {

class Runtime;

// The model table is the one of every dispatcher (printing/fiscal/fiscal_models.h).
using printing::fiscal::PrintingForm;
using printing::fiscal::printingFormFor;

// IMPRIMIRFACTURA: opens the one printing form of the model in the shared
// IMPRESORAS area for the document in REFERENCIA-07 (set by the caller),
// after setting TIPO-FACTURA or TIPO-FISCAL to "1". A model that matches none
// opens nothing and says so. True when a form was opened.
bool imprimirFactura(Runtime& rt);

} // namespace ludramek
