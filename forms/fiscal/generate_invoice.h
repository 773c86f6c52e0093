// FRMGENERARFACTURA: the working form that runs GENERARFACTURA
// (forms/common/generate_invoice.h) when it opens and closes itself.
#pragma once
#include "app/form.h"
#include "forms/common/generate_invoice.h"

namespace ludramek {

class GenerateInvoiceForm : public Form {
public:
    GenerateInvoiceForm();
};

} // namespace ludramek
