/*
 * Checks the audit report against a small set of records placed around one cash box. The first
 * test runs the form through its call and compares the whole file with a stored copy; the second
 * calls the builder directly for a box that has nothing to print. Both read the file back from the
 * fixture's own directory.
 */
#include "forms/reports/audit_report.h"

#include "app/session.h"
#include "data/testing/golden.h"
#include "forms/reports/testing/report_day.h"
#include "app/calls/common.h"
#include "forms/testing/calls.h"
#include "forms/testing/fixture.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

const std::filesystem::path& kGolden = testing::kReportGolden;

class AuditReportTest : public ::testing::Test {
protected:
    // Box 02's record has an earlier date than those of box 01, so a walk ordered by date instead
    // of box would show up in the result. The long description and reason exercise the cuts: the
    // reason prints as "EL CLIENTE CAMBIO DE OPINION Y".
    AuditReportTest() {
        testing::setUpReportDay(fx);
        // Box 01: a deleted line with its reason (1.75), the lines of a
        // cancelled order (2.50 and 0.50), a record marked "*"; box 02 and
        // box 00 records around them.
        fx.load(R"json({"AUDITORIAS": [
          {"CAJA": 0, "FECHA": 20240305, "HORA": 10000000, "TIPO-REGISTRO": "1", "MESA": "S01",
           "DESCRIPCION": "CAJA CERO", "CANTIDAD": "1.00", "MONTO": "1.00"},
          {"CAJA": 1, "FECHA": 20240305, "HORA": 13451200, "TIPO-REGISTRO": "1", "USUARIO": "MARIA PEREZ",
           "MESA": "S01", "DESCRIPCION": "PABELLON CRIOLLO CON BARANDA", "CANTIDAD": "1.75", "MONTO": "21.00",
           "HORA-RENGLON": 12300000, "AUTORIZADO-POR": "SUPERVISORA GENERAL", "MOTIVO": "EL CLIENTE CAMBIO DE OPINION Y PIDIO OTRA COSA"},
          {"CAJA": 1, "FECHA": 20240305, "HORA": 14000000, "TIPO-REGISTRO": "2", "USUARIO": "JOSE",
           "MESA": "T05", "DESCRIPCION": "CERVEZA", "CANTIDAD": "2.50", "MONTO": "1234567.80", "HORA-RENGLON": 13000000},
          {"CAJA": 1, "FECHA": 20240305, "HORA": 14000001, "TIPO-REGISTRO": "2", "USUARIO": "JOSE",
           "MESA": "T05", "DESCRIPCION": "AGUA", "CANTIDAD": "0.50", "MONTO": "0.25", "HORA-RENGLON": 13000000},
          {"ESTATUS": "*", "CAJA": 1, "FECHA": 20240305, "HORA": 15000000, "TIPO-REGISTRO": "1",
           "DESCRIPCION": "BORRADO", "CANTIDAD": "9.00", "MONTO": "9.00"},
          {"CAJA": 2, "FECHA": 20240301, "HORA": 10000000, "TIPO-REGISTRO": "1", "DESCRIPCION": "OTRA CAJA",
           "CANTIDAD": "1.00", "MONTO": "1.00"}]})json");
    }
    std::string report() { return testing::readBytes(fx.dir / "REPORTES" / "AUDITORIAS.TXT"); }
    testing::Fixture fx;
};

// The amounts 21.00, 1234567.80 and 0.25 total 1234589.05; the marked record's 9.00 must stay out
// of both totals.
TEST_F(AuditReportTest, TheBoxsRecordsInKeyOrderWithTheirTotals) {
    testing::CallUnderTest<BoxReportCall> audit(fx, {.cashBox = "01"}, "FRMREPAUDITORIAS");
    EXPECT_TRUE(audit.answer().written);
    // Quantities 1.75 + 2.50 + 0.50 total 4.750.
    EXPECT_TRUE(testing::matchesGolden(kGolden / "AUDITORIAS.TXT", report()));
}

// Box 03 sorts after the boxes loaded above, so the walk meets no record of it and neither heading
// nor totals are written. The build still has to succeed.
TEST_F(AuditReportTest, ABoxWithoutRecordsGivesAnEmptyFile) {
    ASSERT_TRUE(buildAuditReport(fx.rt, "03"));
    EXPECT_EQ(report(), "");
}

} // namespace
} // namespace ludramek
