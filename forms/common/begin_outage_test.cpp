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
         testing::kServerLostNothingChanged},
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

} // namespace
} // namespace ludramek
