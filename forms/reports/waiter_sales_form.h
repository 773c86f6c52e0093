// frmRepVentasMesoneros: the sales-by-waiter report. The close opens it when
// the workstation's box asks for the report with the close
// (CAJAS.CIERRE-VENTAS-MESONEROS 1): it builds the file for every waiter at
// percentage 0 and closes. Otherwise a screen with the percentage, the
// waiter range, the dates shown in the heading, the printer, and preview and
// print; the values typed apply to that run.
#pragma once
#include "app/calls/reports.h"
#include "app/form.h"
#include "forms/common/report_lists.h"
#include "forms/reports/waiter_sales_report.h"

namespace ludramek {

class WaiterSalesForm : public Called<WaiterSalesCall> {
public:
    WaiterSalesForm();
    static FormDef definition();

private:
    void opening();
    WaiterSalesCriteria criteria();
    bool build();

    CashBoxList boxes_;
    PrinterList printers_;
};

} // namespace ludramek
