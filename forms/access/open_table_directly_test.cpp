#include "forms/access/open_table_directly.h"
#include "app/calls/orders.h"
#include "app/calls/payment.h"
#include "data/layouts/bloqueo.h"
#include "data/layouts/empresas.h"
#include "data/layouts/usuarios.h"
#include "data/testing/store.h"
#include "forms/testing/begin_outage.h"
#include "forms/testing/floor_records.h"
#include "forms/testing/fixture.h"
#include "forms/testing/stand_in_forms.h"
#include <gtest/gtest.h>

namespace ludramek {
namespace {

using namespace floortest;
using testing::StandIns;
using testing::OpenedScreen;
using testing::Fixture;
namespace B = layout::BLOQUEO;
namespace E = layout::EMPRESAS;
namespace U = layout::USUARIOS;

// `opened` and `message` exclude each other in the cases below: a refusal opens no screen, and an
// empty `message` means that no message may appear.
struct Case {
    const char* name;
    std::string table;                     // the cash box's table
    std::function<void(Fixture&)> setup;
    std::vector<std::string> opened;
    std::string message;
    std::string document = "";             // the document the payment screen is called with
};

// The quick-sale cash box opens its own table "BARRA" without the floor map.
// Every road on both stores.
class OpenTableDirectlyRoads : public ::testing::TestWithParam<store_testing::Backend> {};

TEST_P(OpenTableDirectlyRoads, EveryRoadOfTheQuickSaleTable) {
    const std::string missing = "Mesa no existe o está desactivada!";
    // An empty table code finds no record and ends in the same message as a deactivated table, so
    // both cases expect `missing`.
    const std::vector<Case> cases = {
        {"order screen with the cash box's waiter, whatever the order's",
         "BARRA", [](Fixture& f) { addOrder(*f.store, "BARRA", 1500, "007"); }, {"FRMPEDIDOS"}, ""},
        {"time lock asks nothing",
         "BARRA",
         [](Fixture& f) {
             f.session.regEmpPar.setNum(E::BLOQUEO_MESAS, 1);
             // Writes BARRA a second time, now with BLOQUEADA set; the order screen is still
             // expected because openTableDirectly tests ESTADO and not BLOQUEADA.
             addTable(*f.store, "BARRA", "BARRA", "1", [](Record& r) { r.setNum(M::BLOQUEADA, 1); });
         },
         {"FRMPEDIDOS"}, ""},
        {"unpaid document of any cash box goes to payment without a right",
         "BARRA",
         [](Fixture& f) {
             f.session.regUsrPar.setNum(U::CANCELAR_DOCUMENTOS, 0);
             // 0200000002 is the one expected: it is later in date and number than 0200000001, and
             // 0200000003, written with "C" on the same date, is passed over.
             addInvoice(*f.store, "0200000001", "BARRA", "20240304");
             addInvoice(*f.store, "0200000002", "BARRA", "20240305");
             addInvoice(*f.store, "0200000003", "BARRA", "20240305", "C");
         },
         {"FRMCANCELACION"}, "", "0200000002"},
        {"unpaid document, user may not take payment",
         "BARRA",
         [](Fixture& f) {
             f.session.regUsrPar.setNum(U::NO_COBRA_MESAS, 1);
             addInvoice(*f.store, "0200000001", "BARRA", "20240304");
         },
         {}, "Usuario no tiene autorización para cancelar mesas!"},
        {"no table named", "", [](Fixture&) {}, {}, missing},
        {"table deactivated", "BARRA",
         [](Fixture& f) { addTable(*f.store, "BARRA", "BARRA", "1", [](Record& r) { r.setNum(M::ESTADO, 1); }); },
         {}, missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        const auto server = store_testing::serverFor(GetParam(), why);
        // Skipping returns from the whole test, so the remaining cases do not run for this backend
        // either.
        if (!server) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
        Fixture f(*server);
        loggedIn(f.session);
        // Written before the case's setup, so that a setup can replace the plain table with one
        // that has a switch set.
        addTable(*f.store, "BARRA", "BARRA");
        c.setup(f);
        StandIns screens({{"FRMPEDIDOS", nullptr}, {"FRMCANCELACION", nullptr}, {"FRMAUTORIZACION", nullptr}});
        f.host.start([&f, &c] {
            ChosenTableItems moved;
            openTableDirectly(f.rt, c.table, moved);
        });

        EXPECT_EQ(screens.names(), c.opened);
        if (c.message.empty()) {
            EXPECT_TRUE(f.host.messages.empty());
        } else {
            // The assertion ends the test on any other count, so messages[0] exists when it is
            // read.
            ASSERT_EQ(f.host.messages.size(), 1u);
            EXPECT_EQ(f.host.messages[0].text, c.message);
        }
        for (const OpenedScreen& o : screens.opened) {
            // Both roads hand on the table read.
            if (o.form == "FRMPEDIDOS") {
                const OrderCall::Request& r = o.request<OrderCall>();
                EXPECT_EQ(r.table.code.str(), padRight("BARRA", 20));
                EXPECT_EQ(r.table.table->text(M::CODIGO), padRight("BARRA", 20));
                // The first case's order was added with "007", so "005" shows that the waiter is
                // not taken from the order.
                EXPECT_EQ(r.waiter.str(), "005");
            } else {
                const PaymentCall::Request& r = o.request<PaymentCall>();
                EXPECT_EQ(r.origin, PaymentCall::Origin::ChooseTable);
                EXPECT_EQ(r.document.str(), c.document);
                EXPECT_EQ(r.table.code.str(), padRight("BARRA", 20));
                EXPECT_EQ(r.table.table->text(M::CODIGO), padRight("BARRA", 20));
            }
        }
        // Only the table screen writes lock records.
        EXPECT_TRUE(f.all(B::def).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, OpenTableDirectlyRoads,
                         ::testing::Values(store_testing::Backend::Embedded, store_testing::Backend::Server),
                         store_testing::backendName);

// The quick-sale table opened with the data server gone while the
// workstation sat idle: the cashier reads the lost server and that nothing
// changed.
TEST(IdleOutage, OpeningTheQuickSaleTableNamesTheLostServer) {
    using Case = testing::OutageCase<Fixture>;
    // MESAS is the file to be named because the table's record is the first thing
    // openTableDirectly reads.
    const std::vector<Case> cases = {
        {"opening the table directly", "",
         [](Runtime& rt, Fixture& f) {
             StandIns screens({{"FRMPEDIDOS", nullptr}, {"FRMCANCELACION", nullptr}});
             return testing::onScreen(f, [&] {
                 ChosenTableItems moved;
                 openTableDirectly(rt, std::string("BARRA"), moved);
             });
         },
         testing::serverLostAt("MESAS"), [](Runtime&, Fixture& f) { addTable(*f.store, "BARRA", "BARRA"); }},
    };
    testing::expectEachNamesTheLostServer(cases, testing::formFixtures([](Fixture& f) { loggedIn(f.session); }),
                                          testing::LostServer::WhileIdle);
}

} // namespace
} // namespace ludramek
