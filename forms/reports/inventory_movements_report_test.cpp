#include "forms/reports/inventory_movements_report.h"

#include "app/session.h"
#include "data/layouts/productos.h"
#include "data/testing/golden.h"
#include "forms/reports/testing/report_day.h"
#include "forms/testing/fixture.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

const std::filesystem::path& kGolden = testing::kReportGolden;

// Period 03/03 to 05/03. Product A01: 10 in before the period, 0.505 out
// before it by document, a closed sale of 2 before it and one of 1.005 in
// it, a current sale of 3 (dated before the period: still an exit of it),
// an entry of 4 on the last day, a void invoice's line and an annulled line
// that count nowhere, a document after the period. Product B01: no movement.
// Product C01: deactivated. Product D01: more out than in.
class InventoryMovementsReportTest : public ::testing::Test {
protected:
    InventoryMovementsReportTest() {
        testing::setUpReportDay(fx);
        fx.load(R"json({
          "PRODUCTOS": [{"CODIGO": "A01", "NOMBRE": "HARINA DE MAIZ PRECOCIDA 1 KG (BULTO)"},
                        {"CODIGO": "B01", "NOMBRE": "QUESO BLANCO"},
                        {"ESTADO": "1", "CODIGO": "C01", "NOMBRE": "DESACTIVADO"},
                        {"CODIGO": "D01", "NOMBRE": "CARNE MOLIDA"}],
          "DETALLES": [
            {"TIPO": 31, "DOCUMENTO": "00000000001", "PRODUCTO": "A01", "FECHA": 20240301, "CANTIDAD": "10.000"},
            {"TIPO": 32, "DOCUMENTO": "00000000002", "PRODUCTO": "A01", "FECHA": 20240302, "CANTIDAD": "0.505"},
            {"TIPO": 31, "DOCUMENTO": "00000000003", "PRODUCTO": "A01", "FECHA": 20240305, "CANTIDAD": "4.000"},
            {"ESTADO": "A", "TIPO": 31, "DOCUMENTO": "00000000007", "PRODUCTO": "A01", "FECHA": 20240304, "CANTIDAD": "99.000"},
            {"TIPO": 31, "DOCUMENTO": "00000000004", "PRODUCTO": "A01", "FECHA": 20240306, "CANTIDAD": "50.000"},
            {"TIPO": 40, "DOCUMENTO": "00000000005", "PRODUCTO": "A01", "FECHA": 20240304, "CANTIDAD": "7.000"},
            {"TIPO": 32, "DOCUMENTO": "00000000006", "PRODUCTO": "D01", "FECHA": 20240304, "CANTIDAD": "3.250"}],
          "HISTORICO-T": [{"ESTADO": "C", "DOCUMENTO": "0100000001"}, {"ESTADO": "C", "DOCUMENTO": "0100000002"},
                          {"ESTADO": "A", "DOCUMENTO": "0100000003"}],
          "HISTORICO-R": [
            {"DOCUMENTO": "0100000001", "RENGLON": 1, "PRODUCTO": "A01", "PRODUCTO-2": "A01", "FECHA": 20240302, "CANTIDAD": "2.000"},
            {"DOCUMENTO": "0100000002", "RENGLON": 1, "PRODUCTO": "A01", "PRODUCTO-2": "A01", "FECHA": 20240304, "CANTIDAD": "1.005"},
            {"DOCUMENTO": "0100000003", "RENGLON": 1, "PRODUCTO": "A01", "PRODUCTO-2": "A01", "FECHA": 20240304, "CANTIDAD": "9.000"}],
          "FACTURAS-T": [{"ESTADO": "C", "DOCUMENTO": "0100000010"}],
          "FACTURAS-R": [
            {"DOCUMENTO": "0100000010", "RENGLON": 1, "PRODUCTO": "A01", "PRODUCTO-2": "A01", "FECHA": 20240201, "CANTIDAD": "3.000"},
            {"ESTADO": "A", "DOCUMENTO": "0100000010", "RENGLON": 2, "PRODUCTO": "A01", "PRODUCTO-2": "A01", "FECHA": 20240305, "CANTIDAD": "8.000"}]})json");
    }
    std::string report() { return testing::readBytes(fx.dir / "REPORTES" / "OPERACIONES.TXT"); }
    testing::Fixture fx;
};

TEST_F(InventoryMovementsReportTest, OpeningInAndOutAndClosingPerActiveProduct) {
    ASSERT_TRUE(buildInventoryMovementsReport(fx.rt, {"20240303", "20240305", "03/03/2024", "05/03/2024"}));
    // A01: opening 10 - 0.505 - 2 = 7.495 (prints 7.49); in 4; out 3 + 1.005;
    // closing 7.49. D01: opening 0, out 3.25, closing 3.25-.
    EXPECT_TRUE(testing::matchesGolden(kGolden / "OPERACIONES.TXT", report()));
}

TEST_F(InventoryMovementsReportTest, TheCloseRunsItForTheDayAndANewRunReplacesTheFile) {
    fx.host.start([&] { fx.rt.openForm("FRMREPKARDEXLINEAL"); });
    EXPECT_TRUE(fx.host.openForms().empty());
    EXPECT_NE(report().find("Desde: 05/03/2024 al 05/03/2024"), std::string::npos);

    for (Record product : fx.all(layout::PRODUCTOS::def)) {
        product.setText(layout::PRODUCTOS::ESTADO, "1");
        fx.write(product);
    }
    ASSERT_TRUE(buildInventoryMovementsReport(fx.rt, {"20240303", "20240305", "03/03/2024", "05/03/2024"}));
    EXPECT_EQ(report(), "");
}

} // namespace
} // namespace ludramek
