// Sales, audit and inventory-movement reports.
#include "forms/all_forms.h"
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "forms/common/report_startup.h"
#include "forms/reports/audit_report.h"
#include "forms/reports/document_sales_form.h"
#include "forms/reports/inventory_movements_form.h"
#include "forms/reports/product_sales_form.h"
#include "forms/reports/waiter_products_report.h"
#include "forms/reports/waiter_sales_form.h"

namespace ludramek {
// Ties each program name to what runs it. Names given to r.add get a factory that makes a new form
// per call, while setReportBuilder ties a name to a function that writes the report for a given
// cash box, with no form class here.
void registerReportsForms(FormRegistry& r) {
    r.add("FRMREPVENTASDOCUMENTOS", [] { return std::make_unique<DocumentSalesForm>(); });
    r.add("FRMREPVENTASPRODUCTOS", [] { return std::make_unique<ProductSalesForm>(); });
    r.add("FRMREPVENTASMESONEROS", [] { return std::make_unique<WaiterSalesForm>(); });
    setReportBuilder("FRMREPAUDITORIAS", buildAuditReport);
    setReportBuilder("FRMREPVENTASPRODSMESONS", buildWaiterProductsReport);
    // Adapts a builder that needs a third argument. The product code is read from the session's
    // cash-box record when the report runs, not at registration.
    setReportBuilder("FRMREPVENTASPRODMESON", [](Runtime& rt, const std::string& cashBox) {
        return buildWaiterSingleProductReport(rt, cashBox,
                                              std::string(rt.session().reg07Par.text(layout::CAJAS::CODIGO_220)));
    });
    r.add("FRMREPKARDEXLINEAL", [] { return std::make_unique<InventoryMovementsForm>(); });
}
}
