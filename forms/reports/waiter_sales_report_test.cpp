/*
 * Runs the sales-by-waiter report over a small set of invoices and checks the text it writes. The
 * fixture loads waiters and documents for each test. One test calls buildWaiterSalesReport
 * directly and compares the whole file with a golden copy; the other searches the text for names,
 * first for a code range and then after opening the report's form with the close's parameter set.
 * Both routes write the same VMESONEROS.TXT, so report() has to be read after one run and before
 * the next.
 */
#include "forms/reports/waiter_sales_report.h"

#include "app/session.h"
#include "data/layouts/cajas.h"
#include "data/testing/golden.h"
#include "forms/reports/testing/report_day.h"
#include "forms/testing/fixture.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

const std::filesystem::path& kGolden = testing::kReportGolden;

// Waiter 001 with two paid documents and an unpaid one, waiter 002 (a name
// longer than 17) with 0.09, waiter 005 without a MESONEROS record, waiter
// 003 (deactivated) with one, a paid document of waiter 000.
class WaiterSalesReportTest : public ::testing::Test {
protected:
    WaiterSalesReportTest() {
        testing::setUpReportDay(fx);
        fx.load(R"json({
          "MESONEROS": [{"CODIGO": 1, "NOMBRE": "JOSE RAMIREZ"}, {"CODIGO": 2, "NOMBRE": "ANA LUCIA TORRES DE LA PAZ"},
                        {"ESTADO": "1", "CODIGO": 3, "NOMBRE": "PEDRO CASTILLO"}, {"CODIGO": 4, "NOMBRE": "SIN VENTAS"}, {"CODIGO": 14, "NOMBRE": "RAFAEL URDANETA"}],
          "FACTURAS-T": [
            {"ESTADO": "C", "DOCUMENTO": "0100000001", "MESONERO": 1, "FECHA-MESONERO": 20240305, "SUBTOTAL": "1000.00"},
            {"ESTADO": "C", "DOCUMENTO": "0200000001", "MESONERO": 1, "FECHA-MESONERO": 20240305, "SUBTOTAL": "234.56"},
            {"ESTADO": " ", "DOCUMENTO": "0100000002", "MESONERO": 1, "FECHA-MESONERO": 20240305, "SUBTOTAL": "500.00"},
            {"ESTADO": "C", "DOCUMENTO": "0100000003", "MESONERO": 2, "FECHA-MESONERO": 20240305, "SUBTOTAL": "0.09"},
            {"ESTADO": "C", "DOCUMENTO": "0100000004", "MESONERO": 3, "FECHA-MESONERO": 20240305, "SUBTOTAL": "50.00"},
            {"ESTADO": "C", "DOCUMENTO": "0100000005", "MESONERO": 5, "FECHA-MESONERO": 20240305, "SUBTOTAL": "20.00"},
            {"ESTADO": "C", "DOCUMENTO": "0100000007", "MESONERO": 14, "FECHA-MESONERO": 20240305, "SUBTOTAL": "70.00"},
            {"ESTADO": "C", "DOCUMENTO": "0100000006", "MESONERO": 0, "FECHA-MESONERO": 20240305, "SUBTOTAL": "99.00"}]})json");
    }
    std::string report() { return testing::readBytes(fx.dir / "REPORTES" / "VMESONEROS.TXT"); }
    testing::Fixture fx;
};

TEST_F(WaiterSalesReportTest, EachWaitersShareAtThePercentageCutNotRounded) {
    WaiterSalesCriteria c;
    // 1000 with two decimals is 10.00 percent. Waiter 001 has 1000.00 + 234.56 = 1234.56 paid, the
    // unpaid 500.00 being left out, and a tenth of that is 123.456, cut to 123.45.
    c.porcentaje = Decimal(1000, 2);
    c.fechaDesdeTexto = c.fechaHastaTexto = "05/03/2024";
    ASSERT_TRUE(buildWaiterSalesReport(fx.rt, c));
    // 001: 1234.56 gives 123.45; 002: 0.09 gives 0.00; 003 5.00; 005 2.00.
    EXPECT_TRUE(testing::matchesGolden(kGolden / "VMESONEROS.TXT", report()));
}

TEST_F(WaiterSalesReportTest, RangeAndTheCloseRun) {
    WaiterSalesCriteria c;
    c.porcentaje = Decimal(1000, 2);
    c.mesoneroInicial = 2;
    c.mesoneroFinal = 3;
    ASSERT_TRUE(buildWaiterSalesReport(fx.rt, c));
    // Kept as a copy, because the close's run below writes the same file again.
    const std::string ranged = report();
    EXPECT_EQ(ranged.find("JOSE RAMIREZ"), std::string::npos);
    // The name column holds 17 characters: "ANA LUCIA TORRES " with its space fills it, so the D
    // that follows must not appear.
    EXPECT_NE(ranged.find("ANA LUCIA TORRES "), std::string::npos);
    EXPECT_EQ(ranged.find("ANA LUCIA TORRES D"), std::string::npos);
    EXPECT_NE(ranged.find("PEDRO CASTILLO"), std::string::npos);

    // The close's run: percentage 0, every waiter, no totals.
    fx.session.reg07Par.setText(layout::CAJAS::CIERRE_VENTAS_MESONEROS, "1");
    // The criteria above play no part in this run: the form supplies its own, dates included, and
    // has to end without a user, leaving no form open.
    fx.host.start([&] { fx.rt.openForm("FRMREPVENTASMESONEROS"); });
    EXPECT_TRUE(fx.host.openForms().empty());
    const std::string batch = report();
    EXPECT_NE(batch.find("JOSE RAMIREZ"), std::string::npos);
    EXPECT_EQ(batch.find("Totales:"), std::string::npos);
    EXPECT_NE(batch.find("Desde: 05/03/2024 al 05/03/2024"), std::string::npos);
}

} // namespace
} // namespace ludramek
