// The data server lost while an invoice is being written: the cashier is
// told so, never that a file is missing, and nothing is written.
#include "data/testing/pg_server.h"
#include "forms/common/session_invoice.h"
#include "forms/testing/invoice.h"
#include "forms/testing/fixture.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

using namespace invoice_testing;

const std::string kMesa = "MESA 12             ";

TEST(InvoiceOutage, AServerLostAtAnyFileIsNamedAndNothingIsWritten) {
    // The file whose opening meets the server gone ("": the invoice's unit of
    // work as it begins).
    for (const std::string file : {"PEDIDOS-T", "CONSECUTIVOS", "PEDIDOS-R", "FACTURAS-R", ""}) {
        SCOPED_TRACE(file);
        std::string why;
        const auto outage = test_support::ServerOutage::prepare(why);
        if (!outage) GTEST_SKIP() << "no server to take away: " << why;
        testing::Fixture fx(outage->conninfo());
        createFiles(*fx.store);
        counters(*fx.store, 1, 125);
        table(*fx.store, kMesa, 3);
        const TableInUse mesa = cashier(fx.session, 1, kMesa);
        product(*fx.store, "CAFE");
        order(*fx.store, kMesa, {{"CAFE", "2", "10.00"}});

        const auto losing = file.empty() ? outage->awayAtBegin(*fx.store) : outage->awayAtConnect(*fx.store, file);
        const InvoicingResult out =
            facturar(*losing, fx.session, mesa, fx.clock, InvoiceRoad::InvoiceFirst, {}, 200);
        outage->back();
        EXPECT_FALSE(out.written);
        EXPECT_EQ(out.message, "Problemas con " + (file.empty() ? "la base de datos" : file) +
                                   ": sin conexión con el servidor de datos! No se cambió nada. La factura no fue "
                                   "grabada.");
        EXPECT_EQ(fx.read(CO::def, "01")->num(CO::CONTADOR_DOCUMENTOS[0]).toInt(), 125);
        EXPECT_TRUE(fx.all(FT::def).empty());
        EXPECT_TRUE(fx.all(FR::def).empty());
        EXPECT_EQ(fx.all(PR::def).size(), 1u);
    }
}

} // namespace
} // namespace ludramek
