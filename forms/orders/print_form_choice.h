// The printing form of a new invoice, chosen by the model of the cash box's
// printer (the IMPRESORAS record the invoice button looked up).
#pragma once
#include "data/record.h"
#include "printing/fiscal/fiscal_models.h"
#include <optional>
#include <string>
#include <string_view>

namespace ludramek {

class Runtime;

// The model table is the one of every dispatcher (printing/fiscal/fiscal_models.h).
using printing::fiscal::PrintingForm;
using printing::fiscal::printingFormFor;

// IMPRIMIRFACTURA: calls the one printing form of `printer`'s model for
// `document` as an invoice, on `table` (its MESAS record). A model that
// matches none opens nothing and says so. True when a form was opened.
bool imprimirFactura(Runtime& rt, const Record& printer, std::string_view document, const Record& table);

} // namespace ludramek
