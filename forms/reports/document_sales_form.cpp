/*
 * Runs the sales-by-document report either from its screen or as a batch. A batch request builds
 * the file on opening and closes the form without filling the lists. On the screen, the event
 * handlers keep the chosen source and document type in origin_ and kind_, and criteria() joins
 * them with the box, dates and close numbers read from the controls. Preview and print both build
 * the file anew before using it, then return the focus to the cash-box list.
 */
#include "forms/reports/document_sales_form.h"

#include "app/picture_path.h"
#include "app/runtime.h"
#include "data/calendar.h"
#include "forms/common/read_problem.h"
#include "forms/common/report_output.h"
#include "forms/common/report_screen.h"

namespace ludramek {

namespace {
// These controls show only for source option 2, and the date group below only for option 3; a
// control added to either range belongs in its list, or showSource() will not hide it.
const std::vector<std::string> kCloseGroup = {"txtCierreDesde", "txtCierreHasta", "lblCierreDesde",
                                              "lblCierreHasta", "btnConsultarCierreDesde", "btnConsultarCierreHasta"};
const std::vector<std::string> kDateGroup = {"txtFechaDesde", "txtFechaHasta", "lblFechaDesde",
                                             "lblFechaHasta", "btnFechaDesde", "btnFechaHasta"};
} // namespace

// The constructor passes this result to its base, so it runs before the object's members exist and
// must not use them. The number of document types here goes with the 5 given to chosenOption().
FormDef DocumentSalesForm::definition() {
    ReportScreenLayout l("frmRepVentasDocumentos", "Reporte de Ventas por Documentos");
    l.cashBoxAndSource();
    l.ranges();
    l.options("CmOrdenamiento", "Tipos de Documentos", "optTipoDocumento",
              {"Cancelados", "Por Cobrar", "Anulados", "Pendientes", "Todos"});
    l.printerAndButtons();
    return l.def;
}

DocumentSalesForm::DocumentSalesForm() : Called(definition()) {
    onForm(Event::Opened, [this] { opening(); });
    on("optOrigenReporte", Event::Click, [this](EventArgs& a) { showSource(a.index); });
    // A click only changes which range is visible; the choice itself is stored when the group
    // loses the focus, and criteria() reads that stored value, not the buttons.
    on("optOrigenReporte", Event::LostFocus, [this](EventArgs&) { origin_ = chosenOption(*this, "optOrigenReporte", 3); });
    on("optTipoDocumento", Event::LostFocus, [this](EventArgs&) { kind_ = chosenOption(*this, "optTipoDocumento", 5); });
    on("btnPreliminar", Event::Click, [this](EventArgs&) { preview(); });
    on("btnImprimir", Event::Click, [this](EventArgs&) { print(); });
    on("btnSalir", Event::Click, [this](EventArgs&) { close(); });
    on("btnFechaDesde", Event::Click, [this](EventArgs&) { pickReportDate(*this, "txtFechaDesde"); });
    on("btnFechaHasta", Event::Click, [this](EventArgs&) { pickReportDate(*this, "txtFechaHasta"); });
    on("btnConsultarCierreDesde", Event::Click, [this](EventArgs&) { rt().call<CloseLookupCall>(); });
    on("btnConsultarCierreHasta", Event::Click, [this](EventArgs&) { rt().call<CloseLookupCall>(); });
    // The close range starts again whenever the cash-box list takes the
    // focus: when the user moves to it, and after the opening, a preview or
    // a print, which all give it the focus.
    on("cmbCaja", Event::GotFocus, [this](EventArgs&) {
        c("txtCierreDesde").text = "0";
        c("txtCierreHasta").text = "0";
    });
    bindReportScreenKeys(*this, {{"txtCierreDesde", "txtCierreHasta"}, {"txtFechaDesde", "txtFechaHasta"},
                                 {"cmbCaja", "optOrigenReporte"}},
                         {"optTipoDocumento", "btnSalir", "btnImprimir", "btnPreliminar", "cmbImpresora",
                          "btnConsultarCierreHasta", "btnConsultarCierreDesde", "btnFechaHasta", "btnFechaDesde",
                          "optOrigenReporte"});
}

void DocumentSalesForm::opening() {
    // The build result is not looked at here: the form closes either way.
    if (request().batch) {
        buildDocumentSalesReport(rt(), DocumentSalesCriteria::batch(rt(), request().cashBox.view()));
        close();
        return;
    }
    setReportButtonPictures(*this);
    if (readFailed(rt(), boxes_.fill(rt(), c("cmbCaja")))) return;
    if (readFailed(rt(), printers_.fill(rt(), c("cmbImpresora")))) return;
    // Option 1 matches neither group, so both ranges start hidden.
    showSource(1);
    // Set here because the LostFocus handlers have not run yet; without these values a report
    // built straight after opening would have no defined source or type.
    origin_ = DocumentSalesCriteria::OpenBox;
    kind_ = DocumentSalesCriteria::Paid;
    setFocus("cmbCaja");
}

void DocumentSalesForm::showSource(int option) {
    for (const auto& n : kCloseGroup) c(n).visible = option == 2;
    for (const auto& n : kDateGroup) c(n).visible = option == 3;
}

// Both ranges are read whatever the source, hidden controls included, so origin tells the builder
// which one applies. The dates go along twice, as typed and as the keys made from that text, so
// the texts must be filled first.
DocumentSalesCriteria DocumentSalesForm::criteria() {
    DocumentSalesCriteria k;
    k.origin = origin_;
    k.kind = kind_;
    k.caja = boxes_.chosen(c("cmbCaja"));
    k.fechaDesdeTexto = c("txtFechaDesde").text;
    k.fechaHastaTexto = c("txtFechaHasta").text;
    k.fechaDesde = typedDateKey(k.fechaDesdeTexto);
    k.fechaHasta = typedDateKey(k.fechaHastaTexto);
    k.cierreDesde = typedCloseNumber(c("txtCierreDesde").text);
    k.cierreHasta = typedCloseNumber(c("txtCierreHasta").text);
    return k;
}

// Builds the file from the screen's choices; a file that could not be
// written is said and neither shown nor printed.
bool DocumentSalesForm::build() {
    return buildDocumentSalesReport(rt(), criteria());
}

void DocumentSalesForm::preview() {
    if (build()) previewReport(rt(), kDocumentSalesReportFile);
    // The focus moves only after the build, since the list's GotFocus handler resets both close
    // numbers to 0. Moved earlier, a typed range of 5 to 9 would reach criteria() as 0 to 0.
    setFocus("cmbCaja");
}

void DocumentSalesForm::print() {
    // The printer is taken from the list before the build, and its two commands go to
    // printReport() only if the file was written.
    const auto printer = printers_.chosen(c("cmbImpresora"));
    if (build()) printReport(rt(), kDocumentSalesReportFile, printer.comando, printer.comandoFinal);
    setFocus("cmbCaja");
}


} // namespace ludramek
