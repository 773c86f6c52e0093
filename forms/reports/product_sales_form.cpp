/*
 * Runs the sales-by-product report, either at once for a batch caller or from a selection screen.
 * On the screen, the handlers bound in the constructor keep the chosen source and order in origin_
 * and order_, and the rest is read from the boxes when criteria() gathers it for build(). Preview
 * and print each build the file again and go on only if that worked. Giving the focus to cmbCaja
 * has a side effect, clearing the product and close ranges, which opening, preview and print all
 * set off.
 */
#include "forms/reports/product_sales_form.h"

#include "app/calls/call_items.h"
#include "app/calls/lines.h"
#include "app/runtime.h"
#include "data/layouts/productos.h"
#include "data/record_read.h"
#include "data/text1252.h"
#include "forms/common/read_problem.h"
#include "forms/common/report_output.h"
#include "forms/common/report_screen.h"

#include <cctype>

namespace ludramek {

namespace {
// The controls showSource shows for closes and for dates. A control added to either range in
// definition() must be named here too, or it stays as it is when the source changes.
const std::vector<std::string> kCloseGroup = {"txtCierreDesde", "txtCierreHasta", "lblCierreDesde",
                                              "lblCierreHasta", "btnConsultarCierreDesde", "btnConsultarCierreHasta"};
const std::vector<std::string> kDateGroup = {"txtFechaDesde", "txtFechaHasta", "lblFechaDesde", "lblFechaHasta",
                                             "btnFechaDesde", "btnFechaHasta", "txtHoraDesde", "txtHoraHasta",
                                             "lblHoraDesde", "lblHoraHasta"};

// "HHMM" typed: HHMM0000; anything else gives 00000000.
std::string hourKey(const std::string& text) {
    // Signs between the digits are dropped, so "21:30" gives 21300000, while "9:30" has three
    // digits and gives 00000000, as do "2400" and "2160". Hours and minutes are compared as
    // two-character text, which orders them as numbers.
    std::string digits;
    for (char ch : text)
        if (std::isdigit(static_cast<unsigned char>(ch))) digits += ch;
    if (digits.size() != 4 || digits.substr(0, 2) > "23" || digits.substr(2, 2) > "59") return "00000000";
    return digits + "0000";
}
} // namespace

FormDef ProductSalesForm::definition() {
    ReportScreenLayout l("frmRepVentasProductos", "Reporte de Ventas por Productos");
    l.cashBoxAndSource();
    l.ranges();
    l.textRow("lblHoraDesde", "Desde Hora:", "txtHoraDesde", 4);
    l.textRow("lblHoraHasta", "Hasta Hora:", "txtHoraHasta", 4);
    // The number of the chosen caption is stored in order_ as it is, so the captions must stay in
    // the order of the values in ProductSalesCriteria.
    l.options("CmOrdenamiento", "Orden del Reporte", "optOrdenamiento", {"Código", "Nombre", "Grupo"});
    l.textRow("CmStatic1", "Desde:", "txtDesde", 20);
    l.textRow("CmStatic2", "Hasta:", "txtHasta", 20);
    l.lookUpButton("btnConsultarDesde", "Presione para consultar desde", "txtDesde");
    l.lookUpButton("btnConsultarHasta", "Presione para consultar hasta", "txtHasta");
    l.printerAndButtons();
    return l.def;
}

ProductSalesForm::ProductSalesForm() : Called(definition()) {
    onForm(Event::Opened, [this] { opening(); });
    // A click changes just which boxes show. The number that criteria() uses is stored when the
    // option group loses the focus.
    on("optOrigenReporte", Event::Click, [this](EventArgs& a) { showSource(a.index); });
    on("optOrigenReporte", Event::LostFocus, [this](EventArgs&) { origin_ = chosenOption(*this, "optOrigenReporte", 3); });
    on("optOrdenamiento", Event::LostFocus, [this](EventArgs&) { order_ = chosenOption(*this, "optOrdenamiento", 3); });
    // The file is built before it is shown, and a failed build shows nothing. The focus moves back
    // to the cash-box list either way, which resets the ranges after they have been used.
    on("btnPreliminar", Event::Click, [this](EventArgs&) {
        if (build()) previewReport(rt(), kProductSalesReportFile);
        setFocus("cmbCaja");
    });
    on("btnImprimir", Event::Click, [this](EventArgs&) {
        const auto printer = printers_.chosen(c("cmbImpresora"));
        if (build()) printReport(rt(), kProductSalesReportFile, printer.comando, printer.comandoFinal);
        setFocus("cmbCaja");
    });
    on("btnSalir", Event::Click, [this](EventArgs&) { close(); });
    on("btnFechaDesde", Event::Click, [this](EventArgs&) { pickReportDate(*this, "txtFechaDesde"); });
    on("btnFechaHasta", Event::Click, [this](EventArgs&) { pickReportDate(*this, "txtFechaHasta"); });
    on("btnConsultarCierreDesde", Event::Click, [this](EventArgs&) { rt().call<CloseLookupCall>(); });
    on("btnConsultarCierreHasta", Event::Click, [this](EventArgs&) { rt().call<CloseLookupCall>(); });
    on("btnConsultarDesde", Event::Click, [this](EventArgs&) { lookUp("txtDesde"); });
    on("btnConsultarHasta", Event::Click, [this](EventArgs&) { lookUp("txtHasta"); });
    // The product range and the close range start again whenever the
    // cash-box list takes the focus: when the user moves to it, and after the
    // opening, a preview or a print, which all give it the focus.
    on("cmbCaja", Event::GotFocus, [this](EventArgs&) {
        c("txtDesde").text.clear();
        c("txtHasta").text.clear();
        c("txtCierreDesde").text = "0";
        c("txtCierreHasta").text = "0";
    });
    bindReportScreenKeys(*this,
                         {{"txtCierreDesde", "txtCierreHasta"}, {"txtFechaDesde", "txtFechaHasta"},
                          {"txtHoraDesde", "txtHoraHasta"}, {"txtDesde", "txtHasta"}, {"cmbCaja", "optOrigenReporte"}},
                         {"optOrdenamiento", "btnSalir", "btnImprimir", "btnPreliminar", "cmbImpresora",
                          "btnConsultarCierreHasta", "btnConsultarCierreDesde", "btnFechaHasta", "btnFechaDesde",
                          "optOrigenReporte", "btnConsultarDesde", "btnConsultarHasta"});
}

void ProductSalesForm::opening() {
    // A batch run needs no lists, pictures or focus, so it builds for the box in the request,
    // closes and returns before any of that is set up.
    if (request().batch) {
        buildProductSalesReport(rt(), ProductSalesCriteria::batch(request().cashBox.view()));
        close();
        return;
    }
    setReportButtonPictures(*this);
    // A failed read leaves the opening here, with the source and focus not yet set.
    if (readFailed(rt(), boxes_.fill(rt(), c("cmbCaja"), true))) return;
    if (readFailed(rt(), printers_.fill(rt(), c("cmbImpresora")))) return;
    // Hides both range groups, to match the open-box source stored next.
    showSource(1);
    origin_ = ProductSalesCriteria::OpenBox;
    order_ = ProductSalesCriteria::ByCode;
    // Comes last because it fires the GotFocus handler, which puts the ranges at their starting
    // values.
    setFocus("cmbCaja");
}

void ProductSalesForm::showSource(int option) {
    for (const auto& n : kCloseGroup) c(n).visible = option == 2;
    for (const auto& n : kDateGroup) c(n).visible = option == 3;
}

// Fills in the ranges of all sources, also the hidden ones; origin tells the report which to use.
// Dates go in twice, as typed and as a key.
ProductSalesCriteria ProductSalesForm::criteria() {
    ProductSalesCriteria k;
    k.order = order_;
    k.origin = origin_;
    k.caja = boxes_.chosen(c("cmbCaja"));
    k.desde = c("txtDesde").text;
    k.hasta = c("txtHasta").text;
    k.fechaDesdeTexto = c("txtFechaDesde").text;
    k.fechaHastaTexto = c("txtFechaHasta").text;
    k.fechaDesde = typedDateKey(k.fechaDesdeTexto);
    k.fechaHasta = typedDateKey(k.fechaHastaTexto);
    k.horaDesde = hourKey(c("txtHoraDesde").text);
    k.horaHasta = hourKey(c("txtHoraHasta").text);
    k.cierreDesde = typedCloseNumber(c("txtCierreDesde").text);
    k.cierreHasta = typedCloseNumber(c("txtCierreHasta").text);
    return k;
}

bool ProductSalesForm::build() {
    return buildProductSalesReport(rt(), criteria());
}

// The list holds a pointer to the member, not to one form's data, so a single static copy serves
// all instances; keep() ties it to this one.
Form::KeptItems ProductSalesForm::keptItems() {
    static const std::vector<ItemBinding> items = productLookupItems(&ProductSalesForm::lookUp_);
    return keep(*this, items);
}

// The group look-up for a range by group (no such screen in this version:
// the user is told so), the product look-up otherwise; the product chosen
// fills the box (its name when the range is by name).
void ProductSalesForm::lookUp(const std::string& box) {
    // Read from the screen at the moment of the click, not from order_, which is stored on
    // LostFocus.
    const int order = chosenOption(*this, "optOrdenamiento", 3);
    if (order == ProductSalesCriteria::ByGroup) {
        rt().call<GroupLookupCall>();
        return;
    }
    const auto found = rt().call<ProductLookupCall>(lookUp_);
    // Leaving the look-up without a product, or with a blank code, keeps what the box held.
    if (!found) return;
    const std::string code(found->code.trimmed());
    if (code.empty()) return;
    if (order == ProductSalesCriteria::ByCode) {
        c(box).text = code;
        return;
    }
    // The look-up result is used for its code, so a range by name needs the product read to get
    // the name.
    Record p(layout::PRODUCTOS::def);
    p.setText(layout::PRODUCTOS::CODIGO, code);
    const ReadResult r = readRecord(rt().store(), p);
    if (readFailed(rt(), r)) return;
    // The stored name is Windows-1252 and the screen takes UTF-8. A product not found leaves the
    // box unchanged.
    if (r.found()) c(box).text = cp1252ToUtf8(p.trimmed(layout::PRODUCTOS::NOMBRE));
}

} // namespace ludramek
