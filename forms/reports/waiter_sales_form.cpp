/*
 * Runs the sales-by-waiter report either unattended or from a selection screen. The constructor
 * binds the controls, and opening() then chooses: if the session's cash box asks for it, the
 * report is built at once and the form closes; otherwise the lists are filled and the user takes
 * over. Preview and print both go through build(), which reads the controls afresh through
 * criteria().
 */
#include "forms/reports/waiter_sales_form.h"

#include "app/runtime.h"
#include "app/session.h"
#include "data/clock.h"
#include "data/layouts/cajas.h"
#include "forms/common/read_problem.h"
#include "forms/common/report_output.h"
#include "forms/common/report_screen.h"

namespace ludramek {

// Static because the constructor hands its result to the base class, before this object's own
// members exist.
FormDef WaiterSalesForm::definition() {
    ReportScreenLayout l("frmRepVentasMesoneros", "Reporte de Ventas por Mesoneros");
    l.cashBox();
    l.textRow("CmStatic9", "Porcentaje:", "txtPorcentaje", 5);
    l.textRow("CmStatic15", "Mesonero In.:", "txtMesoneroInicial", 3);
    l.textRow("CmStatic16", "Mesonero Fn.:", "txtMesoneroFinal", 3);
    l.check("chkImprimeTotal", "Imprime totales");
    l.dateRows();
    l.printerAndButtons();
    return l.def;
}

WaiterSalesForm::WaiterSalesForm() : Called(definition()) {
    onForm(Event::Opened, [this] { opening(); });
    // The file is shown only if it was built; the focus returns to the cash-box list either way.
    on("btnPreliminar", Event::Click, [this](EventArgs&) {
        if (build()) previewReport(rt(), kWaiterSalesReportFile);
        setFocus("cmbCaja");
    });
    on("btnImprimir", Event::Click, [this](EventArgs&) {
        // The printer is taken from the list before the report is built, then used only if the
        // build succeeds.
        const auto printer = printers_.chosen(c("cmbImpresora"));
        if (build()) printReport(rt(), kWaiterSalesReportFile, printer.comando, printer.comandoFinal);
        setFocus("cmbCaja");
    });
    on("btnSalir", Event::Click, [this](EventArgs&) { close(); });
    on("btnFechaDesde", Event::Click, [this](EventArgs&) { pickReportDate(*this, "txtFechaDesde"); });
    on("btnFechaHasta", Event::Click, [this](EventArgs&) { pickReportDate(*this, "txtFechaHasta"); });
    bindReportScreenKeys(*this, {{"txtFechaDesde", "txtFechaHasta"}},
                         {"cmbCaja", "btnFechaDesde", "btnFechaHasta", "cmbImpresora", "btnPreliminar", "btnImprimir",
                          "btnSalir"});
}

void WaiterSalesForm::opening() {
    // The dates start at the day's date, which the heading shows.
    const std::string today = showDate(rt().session().fechaSistema.view());
    c("txtFechaDesde").text = today;
    c("txtFechaHasta").text = today;
    // The unattended path returns before the lists are filled, so it depends on no control but the
    // dates. Criteria not set here keep their defaults.
    if (rt().session().reg07Par.sw(layout::CAJAS::CIERRE_VENTAS_MESONEROS) == 1) {
        WaiterSalesCriteria batch;
        batch.fechaDesdeTexto = batch.fechaHastaTexto = today;
        buildWaiterSalesReport(rt(), batch);
        close();
        return;
    }
    setReportButtonPictures(*this);
    // A failed read of either list ends the opening here, before the focus is placed.
    if (readFailed(rt(), boxes_.fill(rt(), c("cmbCaja"), true))) return;
    if (readFailed(rt(), printers_.fill(rt(), c("cmbImpresora")))) return;
    setFocus("cmbCaja");
}

WaiterSalesCriteria WaiterSalesForm::criteria() {
    WaiterSalesCriteria k;
    const auto pct = Decimal::parse(c("txtPorcentaje").text);
    // Accepts 0 up to but not including 100 and cuts to two decimals: 12.345 becomes 12.34. Text
    // that is no number, or is out of range, leaves the default percentage.
    if (pct && !pct->isNegative() && *pct < Decimal::integer(100)) k.porcentaje = pct->truncated(2);
    // The remainder keeps the code within three digits, the range the report indexes by. A final
    // waiter of 0 means no upper limit.
    k.mesoneroInicial = int(typedCloseNumber(c("txtMesoneroInicial").text) % 1000);
    k.mesoneroFinal = int(typedCloseNumber(c("txtMesoneroFinal").text) % 1000);
    k.caja = boxes_.chosen(c("cmbCaja"));
    k.fechaDesdeTexto = c("txtFechaDesde").text;
    k.fechaHastaTexto = c("txtFechaHasta").text;
    return k;
}

bool WaiterSalesForm::build() {
    return buildWaiterSalesReport(rt(), criteria());
}

} // namespace ludramek
