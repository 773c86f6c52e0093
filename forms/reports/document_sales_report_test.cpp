/*
 * Checks which documents the report selects and how the file looks, by writing real files from a
 * small set of records and reading them back. One test goes through DocumentSalesCall as a batch
 * caller does and compares the bytes with a golden file; the other calls the builder directly with
 * a table of criteria and picks the document numbers out of the text. Both write to the same file,
 * so it must be read before the next run replaces it.
 */
#include "forms/reports/document_sales_report.h"

#include "app/session.h"
#include "data/layouts/cajas.h"
#include "data/layouts/empresas.h"
#include "data/testing/golden.h"
#include "app/calls/reports.h"
#include "forms/testing/calls.h"
#include "forms/reports/testing/report_day.h"
#include "forms/testing/fixture.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

namespace E = layout::EMPRESAS;
using testing::matchesGolden;
using testing::readBytes;

const std::filesystem::path& kGolden = testing::kReportGolden;

// A day of box 01 (two paid, one void, one unpaid, one removed "*"), one paid
// document of box 02, and history of closes 11 and 12 (with one removed).
class DocumentSalesReportTest : public ::testing::Test {
protected:
    DocumentSalesReportTest() {
        testing::setUpReportDay(fx);
        // \xD3 is Ó in Windows-1252, so the heading is tried with a character outside ASCII.
        fx.session.regEmpPar.setText(E::NOMBRE, "RESTAURANTE EL FOG\xD3N DE PRUEBAS, C.A.");
        fx.session.reg07Par.setText(layout::CAJAS::CAJA, "01");
        // A fixed clock keeps the date and time line of the heading equal to the golden file.
        fx.clock.set({2024, 3, 5, 21, 30, 15, 42});
        // The history is laid out so that each exclusion has its own record: 0100000089 lies
        // inside closes 11 to 12 but is removed, 0200000091 lies inside them but is of box 02, and
        // 0100000092 is of box 01 but of close 13. That leaves 0100000090 for the close case.
        fx.load(R"json({"FACTURAS-T": [
            {"ESTADO": "C", "DOCUMENTO": "0100000001", "DOCUMENTO-2": "0100000001", "FECHA": 20240305,
             "SUBTOTAL": "100.00", "MONTO-IVA": "16.00", "MONTO-PORCENTAJE": "10.00", "TOTAL": "126.00"},
            {"ESTADO": "A", "DOCUMENTO": "0100000002", "DOCUMENTO-2": "0100000002", "FECHA": 20240305,
             "SUBTOTAL": "50.00", "MONTO-IVA": "8.00", "MONTO-PORCENTAJE": "0.00", "TOTAL": "58.00"},
            {"ESTADO": "C", "DOCUMENTO": "0100000003", "DOCUMENTO-2": "0100000003", "FECHA": 20240305,
             "SUBTOTAL": "1234567.89", "MONTO-IVA": "197530.86", "MONTO-PORCENTAJE": "0.00", "TOTAL": "1432098.75"},
            {"ESTADO": " ", "DOCUMENTO": "0100000004", "DOCUMENTO-2": "0100000004", "FECHA": 20240305,
             "SUBTOTAL": "0.00", "MONTO-IVA": "0.00", "MONTO-PORCENTAJE": "0.00", "TOTAL": "0.00"},
            {"ESTADO": "*", "DOCUMENTO": "0100000005", "DOCUMENTO-2": "0100000005", "FECHA": 20240305,
             "SUBTOTAL": "5.00", "MONTO-IVA": "0.80", "MONTO-PORCENTAJE": "0.00", "TOTAL": "5.80"},
            {"ESTADO": "C", "DOCUMENTO": "0200000001", "DOCUMENTO-2": "0200000001", "FECHA": 20240305,
             "SUBTOTAL": "10.00", "MONTO-IVA": "1.60", "MONTO-PORCENTAJE": "0.00", "TOTAL": "11.60"}],
          "HISTORICO-T": [
            {"ESTADO": "C", "DOCUMENTO": "0100000090", "DOCUMENTO-2": "0100000090", "FECHA": 20240301,
             "NUMERO-CIERRE": 11, "SUBTOTAL": "20.00", "MONTO-IVA": "3.20", "TOTAL": "23.20"},
            {"ESTADO": "*", "DOCUMENTO": "0100000089", "DOCUMENTO-2": "0100000089", "FECHA": 20240301,
             "NUMERO-CIERRE": 12, "SUBTOTAL": "20.00", "MONTO-IVA": "3.20", "TOTAL": "23.20"},
            {"ESTADO": "C", "DOCUMENTO": "0200000091", "DOCUMENTO-2": "0200000091", "FECHA": 20240302,
             "NUMERO-CIERRE": 12, "SUBTOTAL": "30.00", "MONTO-IVA": "4.80", "TOTAL": "34.80"},
            {"ESTADO": "C", "DOCUMENTO": "0100000092", "DOCUMENTO-2": "0100000092", "FECHA": 20240303,
             "NUMERO-CIERRE": 13, "SUBTOTAL": "40.00", "MONTO-IVA": "6.40", "TOTAL": "46.40"}]})json");
    }

    std::string report() { return readBytes(fx.dir / "REPORTES" / "VDOCUMENTOS.TXT"); }

    testing::Fixture fx;
};

TEST_F(DocumentSalesReportTest, BatchRunListsThePaidDocumentsOfTheNamedOpenBox) {
    // No box is named here, so the criteria take box 01 from the workstation's record in the
    // session.
    testing::CallUnderTest<DocumentSalesCall> ownBox(fx, {.batch = true});
    EXPECT_TRUE(ownBox.done());
    EXPECT_TRUE(matchesGolden(kGolden / "VDOCUMENTOS-CAJA01.TXT", report()));

    // The close of box 02 at this workstation of box 01 reports box 02.
    testing::CallUnderTest<DocumentSalesCall> closedBox(fx, {.batch = true, .cashBox = "02"});
    EXPECT_NE(report().find("** Ventas por Docum. de Caja:02"), std::string::npos);
}

TEST_F(DocumentSalesReportTest, KindsAndSourcesSelectTheirDocuments) {
    struct Case {
        const char* what;
        DocumentSalesCriteria criteria;
        std::vector<std::string> listed;   // document numbers as printed
    };
    // Leaves the dates empty and the closes at 0; the cases that read history fill in their own
    // range afterwards.
    auto make = [](int origin, int kind, const char* caja) {
        DocumentSalesCriteria c;
        c.origin = origin;
        c.kind = kind;
        c.caja = caja;
        return c;
    };
    // Asks for all kinds, so that the removed document of close 12 is left out by its own rule and
    // not by a status filter.
    auto byCloses = make(DocumentSalesCriteria::ByCloses, DocumentSalesCriteria::All, "01");
    byCloses.cierreDesde = 11;
    byCloses.cierreHasta = 12;
    // 0100000092, dated 20240303, also lies in this range and is paid; the box alone keeps it out.
    auto byDates = make(DocumentSalesCriteria::ByDates, DocumentSalesCriteria::Paid, "02");
    byDates.fechaDesde = "20240302";
    byDates.fechaHasta = "20240303";
    // An empty date is not eight characters long, so no record is read.
    auto badDate = byDates;
    badDate.fechaDesde = "";
    const Case cases[] = {
        {"void", make(1, DocumentSalesCriteria::Void, "01"), {"00000002"}},
        {"unpaid", make(1, DocumentSalesCriteria::Unpaid, "01"), {"00000004"}},
        {"all but the removed", make(1, DocumentSalesCriteria::All, "01"), {"00000001", "00000002", "00000003", "00000004"}},
        {"other box", make(1, DocumentSalesCriteria::Paid, "02"), {"00000001"}},
        {"closes 11 to 12, box 01", byCloses, {"00000090"}},
        {"dates, box 02", byDates, {"00000091"}},
        {"a date that is not one", badDate, {}},
        {"on account: none", make(1, DocumentSalesCriteria::OnAccount, "01"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stops here on failure, since report() could otherwise read the file of the case before.
        ASSERT_TRUE(buildDocumentSalesReport(fx.rt, c.criteria));
        const std::string text = report();
        std::vector<std::string> listed;
        for (size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2) {
            // Searching back from at - 1 skips the line end just found and gives the one before
            // it, which is where the line starts; without one, the line is the first of the file.
            const size_t start = text.rfind("\r\n", at - 1);
            const std::string line = text.substr(start == std::string::npos ? 0 : start + 2, 42);
            // A document line has its date at column 3, so the slashes of DD/MM/YYYY fall on
            // offsets 4 and 7, and its number at column 14, offset 13. Heading and total lines
            // lack those slashes and are passed over.
            if (line.size() == 42 && line[4] == '/' && line[7] == '/') listed.push_back(line.substr(13, 8));
        }
        EXPECT_EQ(listed, c.listed);
        if (c.listed.empty()) {
            // Not even a heading may be left in the file.
            EXPECT_EQ(text, "");
        }
    }
}

} // namespace
} // namespace ludramek
