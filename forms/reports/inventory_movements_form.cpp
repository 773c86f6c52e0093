/*
 * Builds the inventory-movement report for the system date as soon as the screen opens, then
 * closes the screen without waiting for the user.
 */
#include "forms/reports/inventory_movements_form.h"

#include "app/runtime.h"
#include "app/session.h"
#include "data/clock.h"
#include "forms/reports/inventory_movements_report.h"
#include "forms/common/report_screen.h"

namespace ludramek {

FormDef InventoryMovementsForm::definition() {
    ReportScreenLayout l("frmRepKardexLineal", "Reporte de Movimientos del Inventario");
    l.textRow("lblFechaDesde", "Desde Fecha:", "txtFechaDesde", 10);
    l.textRow("lblFechaHasta", "Hasta Fecha:", "txtFechaHasta", 10);
    l.def.height = l.top + 480;
    return l.def;
}

InventoryMovementsForm::InventoryMovementsForm() : Called(definition()) {
    onForm(Event::Opened, [this] {
        const std::string today = showDate(rt().session().fechaSistema.view());
        c("txtFechaDesde").text = today;
        c("txtFechaHasta").text = today;
        // Both ends are the same day, so what moved before it goes into the opening quantity. The
        // keys select the records and the texts are for the heading.
        InventoryPeriod p{typedDateKey(today), typedDateKey(today), today, today};
        buildInventoryMovementsReport(rt(), p);
        close();
    });
}

} // namespace ludramek
