// frmRepVentasProductos: the sales-by-product report. The close and the
// options menu open it for its batch run (CAJA-GLOBAL-EXTERNAL, by group,
// the open box; the caller prints the file). Otherwise a selection screen:
// cash box (or every box), source (open box, closes, dates and hours), order
// (code, name, group) with its range and look-ups, printer, preview, print.
#pragma once
#include "app/calls/lines.h"
#include "app/calls/reports.h"
#include "app/form.h"
#include "forms/reports/product_sales_report.h"
#include "forms/common/report_lists.h"

namespace ludramek {

class ProductSalesForm : public Called<ProductSalesCall> {
public:
    ProductSalesForm();
    static FormDef definition();
    KeptItems keptItems() override;

private:
    void opening();
    void showSource(int option);
    ProductSalesCriteria criteria();
    bool build();
    void lookUp(const std::string& box);

    CashBoxList boxes_;
    PrinterList printers_;
    int origin_ = ProductSalesCriteria::OpenBox;
    int order_ = ProductSalesCriteria::ByCode;
    // The product look-up's mode and filter, as the order screen left them.
    ProductLookupCall::Request lookUp_;
};

} // namespace ludramek
