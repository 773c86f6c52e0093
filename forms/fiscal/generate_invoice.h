// FRMGENERARFACTURA: the working form that runs GENERARFACTURA
// (forms/common/generate_invoice.h) for the document and table of its call
// when it opens, answers whether the new invoice's cash box asks for the
// customer's data, and closes itself.
#pragma once
#include "app/calls/fiscal.h"
#include "app/form.h"
#include "forms/common/generate_invoice.h"

namespace ludramek {

class GenerateInvoiceForm : public Called<GenerateInvoiceCall> {
public:
    GenerateInvoiceForm();
};

} // namespace ludramek
