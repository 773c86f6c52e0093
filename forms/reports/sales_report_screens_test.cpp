// The sales-by-document and sales-by-product selection screens driven as a
// user would: what the cash-box list resets each time it takes the focus.
#include "data/layouts/cajas.h"
#include "data/testing/golden.h"
#include "forms/reports/testing/report_day.h"
#include "forms/testing/fixture.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

// Box 01 with one paid document of close 11 in history: 01-00000011, a
// PABELLON CRIOLLO.
const char* const kClose11 = R"json({
  "CAJAS": [{"CAJA": 1, "NOMBRE": "CAJA 1"}],
  "IMPRESORAS": [{"IMPRESORA": 1, "NOMBRE": "REPORTES", "COMANDO": "IMPRIMIR.BAT REPORTES"}],
  "GRUPOS": [{"CODIGO": "01", "NOMBRE": "PLATOS"}],
  "PRODUCTOS": [{"CODIGO": "C01", "NOMBRE": "PABELLON CRIOLLO", "GRUPO": "01", "NOMBRE-ORDEN": "A"}],
  "HISTORICO-T": [{"ESTADO": "C", "DOCUMENTO": "0100000011", "DOCUMENTO-2": "0100000011", "FECHA": 20240302,
                   "NUMERO-CIERRE": 11, "SUBTOTAL": "12.00", "TOTAL": "12.00"}],
  "HISTORICO-R": [{"DOCUMENTO": "0100000011", "RENGLON": 1, "PRODUCTO": "C01", "CANTIDAD": "1.000",
                   "SUBTOTAL": "12.00", "TASA-IVA": "0.00"}]})json";

// Closes 11 to 11 typed, a preview (the close's document reported), then a
// print without typing them again: the print reports closes 0 to 0. Moving to
// the cash-box list empties the closes again, and on the product screen its
// product range too.
TEST(SalesReportScreens, TheCashBoxListTakingTheFocusStartsTheClosesAgain) {
    struct Case {
        const char* program;
        const char* report;
        const char* fromClose11;   // what the report shows of close 11
        int box01;                 // the item of box 01 in the list
        std::vector<std::string> emptied;
    };
    const Case cases[] = {
        {"FRMREPVENTASDOCUMENTOS", "REPORTES\\VDOCUMENTOS.TXT", "00000011", 0, {}},
        {"FRMREPVENTASPRODUCTOS", "REPORTES\\VPRODUCTOS.TXT", "PABELLON CRIOLLO", 1, {"txtDesde", "txtHasta"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        testing::Fixture fx;
        testing::setUpReportDay(fx);
        fx.session.reg07Par.setText(layout::CAJAS::CAJA, "01");
        fx.load(kClose11);
        auto report = [&] { return testing::readBytes(*fx.paths.resolve(c.report)); };
        auto typeRanges = [&] {
            fx.host.type("txtCierreDesde", "11");
            fx.host.type("txtCierreHasta", "11");
            for (const std::string& box : c.emptied) fx.host.type(box, "C01");
        };
        auto expectEmptied = [&](const char* after) {
            SCOPED_TRACE(after);
            Form& form = *fx.host.top();
            EXPECT_EQ(form.c("txtCierreDesde").text, "0");
            EXPECT_EQ(form.c("txtCierreHasta").text, "0");
            for (const std::string& box : c.emptied) EXPECT_EQ(form.c(box).text, "") << box;
        };

        fx.host.start(c.program);
        ASSERT_EQ(fx.host.openForms(), std::vector<std::string>{c.program});
        fx.host.select("cmbCaja", c.box01);
        fx.host.select("cmbImpresora", 0);
        fx.host.click("optOrigenReporte", 2);
        typeRanges();
        fx.host.click("btnPreliminar");
        EXPECT_NE(report().find(c.fromClose11), std::string::npos);
        expectEmptied("the preview");

        fx.host.click("btnImprimir");
        EXPECT_EQ(report().find(c.fromClose11), std::string::npos);
        expectEmptied("the print");

        typeRanges();
        fx.host.focus("cmbCaja");
        expectEmptied("moving to the list");
    }
}

} // namespace
} // namespace ludramek
