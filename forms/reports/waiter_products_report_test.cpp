/*
 * Runs both waiter-by-product builders directly, without a form, on a small set of documents and
 * compares the files they write with golden copies byte for byte. The fixture's constructor sets
 * the report day and loads the data, and googletest constructs it anew for each test, so neither
 * test sees the other's output.
 */
#include "forms/reports/waiter_products_report.h"

#include "app/session.h"
#include "data/testing/golden.h"
#include "forms/reports/testing/report_day.h"
#include "forms/testing/fixture.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

const std::filesystem::path& kGolden = testing::kReportGolden;

// Box 01: waiter 001 sells water on two documents (one still open), a
// deactivated cheese and a courtesy of quantity 0; waiter 002 sells water and
// a plate; waiter 003 (deactivated) and waiter 004 (nothing sold). A void
// document, a removed one ("*") and one of box 02 count for nobody.
class WaiterProductsReportTest : public ::testing::Test {
protected:
    // The day is set first because company, date and time go into the heading; a moving clock
    // would make the golden comparison fail.
    WaiterProductsReportTest() {
        testing::setUpReportDay(fx);
        // Counted documents agree with their lines: 8.00, 12.00 and 0.00 make the 20.00 of
        // document 0100000001. The documents to be left out carry large amounts (99.00, 88.00,
        // 77.00), so counting one by mistake shifts a sum visibly. Keep both properties when
        // adding rows, and renew the golden files.
        fx.load(R"json({
          "MESONEROS": [{"CODIGO": 1, "NOMBRE": "JOSE RAMIREZ"}, {"CODIGO": 2, "NOMBRE": "ANA LUCIA TORRES"},
                        {"ESTADO": "1", "CODIGO": 3, "NOMBRE": "PEDRO CASTILLO"}, {"CODIGO": 4, "NOMBRE": "SIN VENTAS"}],
          "PRODUCTOS": [
            {"CODIGO": "B01", "NOMBRE": "AGUA MINERAL GRANDE", "GRUPO": "01", "NOMBRE-ORDEN": "A"},
            {"CODIGO": "C01", "NOMBRE": "PABELLON CRIOLLO", "GRUPO": "01", "NOMBRE-ORDEN": "B"},
            {"ESTADO": "1", "CODIGO": "Q01", "NOMBRE": "QUESO DE AÑO", "GRUPO": "01", "NOMBRE-ORDEN": "C"},
            {"CODIGO": "Z01", "NOMBRE": "CORTESIA", "GRUPO": "01", "NOMBRE-ORDEN": "D"}],
          "FACTURAS-T": [
            {"ESTADO": "C", "DOCUMENTO": "0100000001", "MESONERO": 1, "SUBTOTAL": "20.00", "MONTO-PORCENTAJE": "2.00", "MONTO-IVA": "3.20", "TOTAL": "25.20"},
            {"ESTADO": " ", "DOCUMENTO": "0100000002", "MESONERO": 1, "SUBTOTAL": "12.50", "MONTO-PORCENTAJE": "1.25", "MONTO-IVA": "2.00", "TOTAL": "15.75"},
            {"ESTADO": "C", "DOCUMENTO": "0100000003", "MESONERO": 2, "SUBTOTAL": "40.00", "MONTO-PORCENTAJE": "4.00", "MONTO-IVA": "6.40", "TOTAL": "50.40"},
            {"ESTADO": "A", "DOCUMENTO": "0100000004", "MESONERO": 1, "SUBTOTAL": "99.00", "TOTAL": "99.00"},
            {"ESTADO": "*", "DOCUMENTO": "0100000005", "MESONERO": 2, "SUBTOTAL": "88.00", "TOTAL": "88.00"},
            {"ESTADO": "C", "DOCUMENTO": "0100000006", "MESONERO": 3, "SUBTOTAL": "4.00", "MONTO-PORCENTAJE": "0.40", "TOTAL": "4.40"},
            {"ESTADO": "C", "DOCUMENTO": "0200000001", "MESONERO": 1, "SUBTOTAL": "77.00", "TOTAL": "77.00"}],
          "FACTURAS-R": [
            {"DOCUMENTO": "0100000001", "RENGLON": 1, "PRODUCTO": "B01", "CANTIDAD": "2.000", "SUBTOTAL": "8.00"},
            {"DOCUMENTO": "0100000001", "RENGLON": 2, "PRODUCTO": "Q01", "CANTIDAD": "0.350", "SUBTOTAL": "12.00"},
            {"DOCUMENTO": "0100000001", "RENGLON": 3, "PRODUCTO": "Z01", "CANTIDAD": "0.000", "SUBTOTAL": "0.00"},
            {"DOCUMENTO": "0100000002", "RENGLON": 1, "PRODUCTO": "B01", "CANTIDAD": "3.000", "SUBTOTAL": "12.50"},
            {"DOCUMENTO": "0100000003", "RENGLON": 1, "PRODUCTO": "B01", "CANTIDAD": "1.000", "SUBTOTAL": "4.00"},
            {"DOCUMENTO": "0100000003", "RENGLON": 2, "PRODUCTO": "C01", "CANTIDAD": "2.000", "SUBTOTAL": "36.00"},
            {"DOCUMENTO": "0100000004", "RENGLON": 1, "PRODUCTO": "C01", "CANTIDAD": "5.000", "SUBTOTAL": "99.00"},
            {"DOCUMENTO": "0100000005", "RENGLON": 1, "PRODUCTO": "B01", "CANTIDAD": "7.000", "SUBTOTAL": "88.00"},
            {"DOCUMENTO": "0100000006", "RENGLON": 1, "PRODUCTO": "B01", "CANTIDAD": "1.000", "SUBTOTAL": "4.00"},
            {"DOCUMENTO": "0200000001", "RENGLON": 1, "PRODUCTO": "B01", "CANTIDAD": "9.000", "SUBTOTAL": "77.00"}]})json");
    }
    // Inside this namespace testing means ludramek::testing, which is why the googletest base
    // class above is written with leading colons.
    std::string file(const char* name) { return testing::readBytes(fx.dir / "REPORTES" / name); }
    testing::Fixture fx;
};

TEST_F(WaiterProductsReportTest, EachWaitersProductsAndDocumentSums) {
    ASSERT_TRUE(buildWaiterProductsReport(fx.rt, "01"));
    EXPECT_TRUE(testing::matchesGolden(kGolden / "VPRODSMESONS-CAJA01.TXT", file("VPRODSMESONS.TXT")));
}

// Here waiter 004 does appear, with zeros, since each active waiter gets a line. The short code
// "B01" also exercises the filling out of the product key.
TEST_F(WaiterProductsReportTest, OneProductPerWaiter) {
    ASSERT_TRUE(buildWaiterSingleProductReport(fx.rt, "01", "B01"));
    EXPECT_TRUE(testing::matchesGolden(kGolden / "VPRODMESON-CAJA01.TXT", file("VPRODMESON.TXT")));
}

} // namespace
} // namespace ludramek
