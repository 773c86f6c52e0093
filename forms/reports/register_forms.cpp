// Sales, audit and inventory-movement reports.
#include "forms/all_forms.h"
#include "forms/reports/document_sales_form.h"

namespace ludramek {
void registerReportsForms(FormRegistry& r) {
    r.add("FRMREPVENTASDOCUMENTOS", [] { return std::make_unique<DocumentSalesForm>(); });
}
}
