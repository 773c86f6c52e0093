// The document steps several areas share that begin a unit of work, with
// the data server lost right as they begin it: the cashier is told so
// (never the internal error that ends the step unheard), and nothing
// changes.
#include "data/layouts/cajas.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/facturas_t.h"
#include "forms/common/generate_invoice.h"
#include "forms/common/station_of.h"
#include "forms/testing/begin_outage.h"
#include "sales/annulment.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

using testing::Fixture;

TEST(BeginOutage, TheSharedDocumentStepsNameTheLostServer) {
    using Case = testing::OutageCase<Fixture>;
    const std::vector<Case> cases = {
        {"generating an invoice from a document",
         R"({"FACTURAS-T": [{"DOCUMENTO": "0300000005", "ESTADO": "C"}], "FACTURAS-R": []})",
         [](Runtime& rt, Fixture& f) {
             f.session.reg07Par.setNum(layout::CAJAS::CAJA, 3);
             f.session.reg07Par.setNum(layout::CAJAS::SERIE, 1);
             return generateInvoiceRecords(rt.store(), f.session, "0300000005").message;
         },
         testing::kServerLost + " " + nothingKept("No se generó la factura.")},
        {"annulling a document", "",
         [](Runtime& rt, Fixture& f) {
             return annulDocumentRecords(rt.store(), stationOf(f.session, TableInUse{}), layout::FACTURAS_T::def,
                                         layout::FACTURAS_R::def, "0100000001")
                 .message;
         },
         testing::kServerLostNothingChanged},
    };
    testing::expectEachNamesTheLostServer(cases, testing::formFixtures());
}

// The same steps on a paid document, the server gone while the workstation
// sat idle: the step's first contact with the server finds it gone (the
// invoice's generation reads the document first, the annulment begins its
// unit of work first), and the document stays as it was.
TEST(IdleOutage, TheSharedDocumentStepsNameTheLostServer) {
    const std::string document = R"({"FACTURAS-T": [{"DOCUMENTO": "0300000005", "ESTADO": "C"}],
        "FACTURAS-R": [{"DOCUMENTO": "0300000005", "RENGLON": 1, "PRODUCTO": "A", "CANTIDAD": "1.000"}],
        "CONSECUTIVOS": [{"CLAVE": "01"}]})";
    const auto documentStays = [](Fixture& f) {
        ASSERT_EQ(f.all(layout::FACTURAS_T::def).size(), 1u);
        EXPECT_EQ(f.read(layout::FACTURAS_T::def, "0300000005")->text(layout::FACTURAS_T::ESTADO), "C");
    };
    using Case = testing::OutageCase<Fixture>;
    const std::vector<Case> cases = {
        {"generating an invoice from a document", document,
         [](Runtime& rt, Fixture& f) { return generateInvoiceRecords(rt.store(), f.session, "0300000005").message; },
         testing::serverLostAt("FACTURAS-T", nothingKept("No se generó la factura.")), nullptr, documentStays},
        {"annulling a document", document,
         [](Runtime& rt, Fixture& f) {
             return annulDocumentRecords(rt.store(), stationOf(f.session, TableInUse{}), layout::FACTURAS_T::def,
                                         layout::FACTURAS_R::def, "0300000005")
                 .message;
         },
         testing::kServerLostNothingChanged, nullptr, documentStays},
    };
    testing::expectEachNamesTheLostServer(cases, testing::formFixtures([](Fixture& f) {
        f.session.reg07Par.setNum(layout::CAJAS::CAJA, 1);
        f.session.reg07Par.setNum(layout::CAJAS::SERIE, 2);
    }), testing::LostServer::WhileIdle);
}

} // namespace
} // namespace ludramek
