/*
 * Checks the sales-by-product report on a small set of sales, against an embedded store and a
 * server. The tests compare the batch run with a stored file, the one-pass build with the
 * product-by-product walk, and reports made before and after removed documents are added. The
 * fixture's constructor loads the records, and a test then builds a report and reads it back
 * through report(). Both builds write to the same path, so the bytes of one have to be kept before
 * the next is built.
 */
#include "forms/reports/product_sales_report.h"

#include "app/session.h"
#include "data/layouts/usuarios.h"
#include "data/testing/golden.h"
#include "app/calls/reports.h"
#include "data/testing/pg_server.h"
#include "data/testing/store.h"
#include "forms/testing/calls.h"
#include "forms/reports/testing/report_day.h"
#include "forms/testing/fixture.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

const std::filesystem::path& kGolden = testing::kReportGolden;

// Box 01 prints quantities with decimals, plates and the tables' orders.
// Group 01 sells a weighed cheese on three lines, a plate and a product whose
// only line has quantity 0; group 02 sells nothing; group 03 is missing from
// GRUPOS; lines at 16 % (9.99 three times: VAT 4.77), 8 % and exempt; a void
// document, a document of box 02 and history that the open box never reads:
// three closes, whose documents' dates do not follow their numbers. The
// records on either store: the report reads some fields of them only.
class ProductSalesReportTest : public ::testing::TestWithParam<store_testing::Backend> {
protected:
    ProductSalesReportTest() {
        testing::setUpReportDay(fx);
        // Worked out for the open box 01: Q01 sells 1.050 for 29.97, C01 3.000 for 36.00, Z01 0
        // for 5.00 and B01 2.000 for 4.00. The subtotal is 74.97, the VAT 4.77 + 2.88 + 0.80 +
        // 0.00 = 8.45 and the grand total 83.42. A changed record here changes the stored file the
        // batch test compares with.
        fx.load(R"json({
          "CAJAS": [{"CAJA": 1, "NOMBRE": "CAJA 1", "CANTIDAD-CON-DECIMALES": 1, "REPORTE-PLATOS": 1, "OPCION-213": 1},
                    {"CAJA": 2, "NOMBRE": "CAJA 2"}],
          "GRUPOS": [{"CODIGO": "01", "NOMBRE": "QUESOS Y PLATOS"}, {"CODIGO": "02", "NOMBRE": "POSTRES"}],
          "PRODUCTOS": [
            {"CODIGO": "Q01", "NOMBRE": "QUESO DE AÑO AL PESO", "GRUPO": "01", "NOMBRE-ORDEN": "A", "PESADO": 1},
            {"CODIGO": "C01", "NOMBRE": "PABELLON CRIOLLO", "GRUPO": "01", "NOMBRE-ORDEN": "B", "PLATO": 1},
            {"CODIGO": "Z01", "NOMBRE": "CORTESIA", "GRUPO": "01", "NOMBRE-ORDEN": "C"},
            {"CODIGO": "D01", "NOMBRE": "QUESILLO", "GRUPO": "02", "NOMBRE-ORDEN": "A"},
            {"CODIGO": "B01", "NOMBRE": "AGUA MINERAL", "GRUPO": "03", "NOMBRE-ORDEN": "A"},
            {"ESTADO": "1", "CODIGO": "X01", "NOMBRE": "DESACTIVADO", "GRUPO": "01", "NOMBRE-ORDEN": "D"}],
          "FACTURAS-T": [
            {"ESTADO": "C", "DOCUMENTO": "0100000001", "FECHA": 20240305},
            {"ESTADO": " ", "DOCUMENTO": "0100000002", "FECHA": 20240305},
            {"ESTADO": "A", "DOCUMENTO": "0100000003", "FECHA": 20240305},
            {"ESTADO": "C", "DOCUMENTO": "0200000001", "FECHA": 20240305}],
          "FACTURAS-R": [
            {"DOCUMENTO": "0100000001", "RENGLON": 1, "PRODUCTO": "Q01", "CANTIDAD": "0.350", "SUBTOTAL": "9.99", "TASA-IVA": "16.00"},
            {"DOCUMENTO": "0100000001", "RENGLON": 2, "PRODUCTO": "Q01", "CANTIDAD": "0.350", "SUBTOTAL": "9.99", "TASA-IVA": "16.00"},
            {"DOCUMENTO": "0100000001", "RENGLON": 3, "PRODUCTO": "C01", "CANTIDAD": "3.000", "SUBTOTAL": "36.00", "TASA-IVA": "8.00"},
            {"DOCUMENTO": "0100000002", "RENGLON": 1, "PRODUCTO": "Q01", "CANTIDAD": "0.350", "SUBTOTAL": "9.99", "TASA-IVA": "16.00"},
            {"DOCUMENTO": "0100000002", "RENGLON": 2, "PRODUCTO": "Z01", "CANTIDAD": "0.000", "SUBTOTAL": "5.00", "TASA-IVA": "16.00"},
            {"DOCUMENTO": "0100000002", "RENGLON": 3, "PRODUCTO": "B01", "CANTIDAD": "2.000", "SUBTOTAL": "4.00", "TASA-IVA": "0.00"},
            {"DOCUMENTO": "0100000003", "RENGLON": 1, "PRODUCTO": "C01", "CANTIDAD": "9.000", "SUBTOTAL": "99.00", "TASA-IVA": "16.00"},
            {"DOCUMENTO": "0200000001", "RENGLON": 1, "PRODUCTO": "D01", "CANTIDAD": "1.000", "SUBTOTAL": "4.50", "TASA-IVA": "16.00"}],
          "HISTORICO-T": [
            {"ESTADO": "C", "DOCUMENTO": "0100000020", "DOCUMENTO-2": "0100000020", "FECHA": 20240301, "HORA": 9000000, "NUMERO-CIERRE": 7},
            {"ESTADO": "C", "DOCUMENTO": "0100000011", "DOCUMENTO-2": "0100000011", "FECHA": 20240302, "HORA": 10000000, "NUMERO-CIERRE": 8},
            {"ESTADO": "C", "DOCUMENTO": "0100000015", "DOCUMENTO-2": "0100000015", "FECHA": 20240302, "HORA": 23000000, "NUMERO-CIERRE": 8},
            {"ESTADO": "A", "DOCUMENTO": "0100000013", "DOCUMENTO-2": "0100000013", "FECHA": 20240302, "HORA": 11000000, "NUMERO-CIERRE": 8},
            {"ESTADO": "C", "DOCUMENTO": "0200000012", "DOCUMENTO-2": "0200000012", "FECHA": 20240302, "HORA": 12000000, "NUMERO-CIERRE": 8},
            {"ESTADO": "C", "DOCUMENTO": "0100000030", "DOCUMENTO-2": "0100000030", "FECHA": 20240303, "HORA": 12000000, "NUMERO-CIERRE": 9}],
          "HISTORICO-R": [
            {"DOCUMENTO": "0100000011", "RENGLON": 1, "PRODUCTO": "C01", "CANTIDAD": "1.000", "SUBTOTAL": "12.00", "TASA-IVA": "16.00"},
            {"DOCUMENTO": "0100000011", "RENGLON": 2, "PRODUCTO": "Q01", "CANTIDAD": "0.125", "SUBTOTAL": "3.33", "TASA-IVA": "16.00"},
            {"DOCUMENTO": "0100000013", "RENGLON": 1, "PRODUCTO": "C01", "CANTIDAD": "4.000", "SUBTOTAL": "48.00", "TASA-IVA": "16.00"},
            {"DOCUMENTO": "0100000015", "RENGLON": 1, "PRODUCTO": "D01", "CANTIDAD": "2.000", "SUBTOTAL": "9.00", "TASA-IVA": "8.00"},
            {"DOCUMENTO": "0100000020", "RENGLON": 1, "PRODUCTO": "B01", "CANTIDAD": "6.000", "SUBTOTAL": "12.00", "TASA-IVA": "0.00"},
            {"DOCUMENTO": "0100000020", "RENGLON": 2, "PRODUCTO": "C01", "CANTIDAD": "2.000", "SUBTOTAL": "24.00", "TASA-IVA": "16.00"},
            {"DOCUMENTO": "0100000030", "RENGLON": 1, "PRODUCTO": "C01", "CANTIDAD": "8.000", "SUBTOTAL": "96.00", "TASA-IVA": "16.00"},
            {"DOCUMENTO": "0200000012", "RENGLON": 1, "PRODUCTO": "D01", "CANTIDAD": "1.000", "SUBTOTAL": "4.50", "TASA-IVA": "16.00"}],
          "PEDIDOS-T": [{"MESA": "S01"}, {"MESA": "S02"}],
          "PEDIDOS-R": [
            {"MESA": "S01", "HORA-RENGLON": 12000000, "PRODUCTO": "C01", "CANTIDAD": "1.000", "SUBTOTAL": "12.00"},
            {"MESA": "S02", "HORA-RENGLON": 12000000, "PRODUCTO": "D01", "CANTIDAD": "2.000", "SUBTOTAL": "9.00"}]})json");
    }
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running; the constructor has already run by
        // then, with or without a server.
        if (!server_) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why_;
    }
    // Read as raw bytes, so spacing and line ends count in the comparisons.
    std::string report() { return testing::readBytes(fx.dir / "REPORTES" / "VPRODUCTOS.TXT"); }

    std::string why_;
    // The order of these members matters: serverFor writes its reason into why_, which must exist
    // by then, and fx is built from server_. value_or lets the fixture be built even when there is
    // no server.
    std::optional<std::string> server_ = store_testing::serverFor(GetParam(), why_);
    testing::Fixture fx{server_.value_or("")};
};

TEST_P(ProductSalesReportTest, TheCloseRunByGroupWithPlatesTotalsAndTheTablesOrders) {
    // Goes through the call rather than the builder, so the form's batch path is tested too. Box
    // 01 has OPCION-213 set and the origin is the open box, so the tables' orders follow as a
    // second section.
    testing::CallUnderTest<ProductSalesCall> batch(fx, {.batch = true, .cashBox = "01"});
    EXPECT_TRUE(batch.done());
    EXPECT_TRUE(testing::matchesGolden(kGolden / "VPRODUCTOS-CAJA01.TXT", report()));
}

TEST_P(ProductSalesReportTest, OnePassEqualsTheProductByProductWalk) {
    struct Case {
        const char* what;
        ProductSalesCriteria c;
        bool hideAmounts = false;
    };
    auto make = [](int order, const char* caja, const char* desde, const char* hasta) {
        ProductSalesCriteria c;
        c.order = order;
        c.caja = caja;
        c.desde = desde;
        c.hasta = hasta;
        return c;
    };
    // Sets dates and closes alike; the origin decides which are used. By dates for every box,
    // documents 0100000020, 0100000011 and 0200000012 count, while 0100000015, at 23:00 on the
    // last day, falls after horaHasta. By closes 7 to 8 for box 01 the hour plays no part, so
    // 0100000015 counts and 0200000012 does not.
    auto history = [&](int order, const char* caja, int origin) {
        ProductSalesCriteria c = make(order, caja, "", "");
        c.origin = origin;
        c.fechaDesde = "20240301";
        c.fechaHasta = "20240302";
        c.horaHasta = "22000000";
        c.fechaDesdeTexto = "01/03/2024";
        c.fechaHastaTexto = "02/03/2024";
        c.cierreDesde = 7;
        c.cierreHasta = 8;
        return c;
    };
    // The name range "B" to "Q" ends before QUESILLO, the one product box 02 sold among the
    // records above, so that case covers a section with a heading and no product lines. Box 02 and
    // box "00" also take the layout with whole quantities.
    const Case cases[] = {
        {"by group, box 01", make(ProductSalesCriteria::ByGroup, "01", "", "")},
        {"by code, every box", make(ProductSalesCriteria::ByCode, "00", "", "")},
        {"by name, box 02, a range", make(ProductSalesCriteria::ByName, "02", "B", "Q")},
        {"by group, group 01 only, amounts hidden", make(ProductSalesCriteria::ByGroup, "01", "01", "01"), true},
        {"history by dates and hours, every box", history(ProductSalesCriteria::ByCode, "00", ProductSalesCriteria::ByDates)},
        {"history by closes, box 01", history(ProductSalesCriteria::ByGroup, "01", ProductSalesCriteria::ByCloses)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Set before each build, because the option is read when the report starts, and set back
        // to "0" so that hidden amounts do not carry over into the next case.
        fx.session.regUsrPar.setText(layout::USUARIOS::OPCION_REPORTE_PRODUCTOS, k.hideAmounts ? "1" : "0");
        ASSERT_TRUE(buildProductSalesReport(fx.rt, k.c));
        // Kept as a copy: the next build overwrites the file. The builds are asserted, since after
        // a failed one report() could return the earlier report and the comparison would pass for
        // nothing.
        const std::string once = report();
        ASSERT_TRUE(detail::buildProductSalesReportProductByProduct(fx.rt, k.c));
        EXPECT_EQ(once, report());
        // Two empty files would be equal as well; this rules them out.
        EXPECT_NE(once, "");
    }
}

// A document marked "*" counts as missing: its lines change no figure of
// the open box, of the history by dates and hours, or of the closes.
TEST_P(ProductSalesReportTest, RemovedDocumentsCountInNoOrigin) {
    ProductSalesCriteria day;
    day.order = ProductSalesCriteria::ByCode;
    day.caja = "01";
    ProductSalesCriteria dates = day;
    dates.origin = ProductSalesCriteria::ByDates;
    dates.fechaDesde = "20240301";
    dates.fechaHasta = "20240302";
    dates.horaHasta = "22000000";
    ProductSalesCriteria closes = day;
    closes.origin = ProductSalesCriteria::ByCloses;
    closes.cierreDesde = 7;
    closes.cierreHasta = 8;
    const std::pair<const char*, ProductSalesCriteria> origins[] = {{"open box", day}, {"dates", dates}, {"closes", closes}};
    // Taken before the removed documents are loaded, as the figures to hold on to.
    std::vector<std::string> without;
    for (const auto& [what, c] : origins) {
        ASSERT_TRUE(buildProductSalesReport(fx.rt, c));
        without.push_back(report());
    }
    // Only the status can keep these out. 0100000004 is of box 01 and in the open box; 0100000016
    // is of box 01, dated the last day at 11:00, before horaHasta, and in close 8, so one history
    // document serves both dates and closes. Its number lies between those of documents that
    // count, so the one-pass walk meets its lines and has to pass over them.
    fx.load(R"json({
      "FACTURAS-T": [{"ESTADO": "*", "DOCUMENTO": "0100000004", "FECHA": 20240305}],
      "FACTURAS-R": [
        {"DOCUMENTO": "0100000004", "RENGLON": 1, "PRODUCTO": "C01", "CANTIDAD": "5.000", "SUBTOTAL": "60.00", "TASA-IVA": "16.00"}],
      "HISTORICO-T": [
        {"ESTADO": "*", "DOCUMENTO": "0100000016", "DOCUMENTO-2": "0100000016", "FECHA": 20240302, "HORA": 11000000, "NUMERO-CIERRE": 8}],
      "HISTORICO-R": [
        {"DOCUMENTO": "0100000016", "RENGLON": 1, "PRODUCTO": "D01", "CANTIDAD": "7.000", "SUBTOTAL": "31.50", "TASA-IVA": "16.00"}]})json");
    for (size_t i = 0; i < std::size(origins); ++i) {
        SCOPED_TRACE(origins[i].first);
        ASSERT_TRUE(buildProductSalesReport(fx.rt, origins[i].second));
        EXPECT_EQ(report(), without[i]);
        // The walk per product is held to the same earlier bytes, not just to the one-pass result.
        ASSERT_TRUE(detail::buildProductSalesReportProductByProduct(fx.rt, origins[i].second));
        EXPECT_EQ(report(), without[i]);
    }
}

// Runs each test above once per store; the server runs are skipped when there is none.
INSTANTIATE_TEST_SUITE_P(Stores, ProductSalesReportTest,
                         ::testing::Values(store_testing::Backend::Embedded, store_testing::Backend::Server),
                         store_testing::backendName);

} // namespace
} // namespace ludramek
