// Every table operation that begins a unit of work, with the data server
// lost right as it begins it: the cashier is told so (never the internal
// error that ends the step unheard), and nothing changes.
#include "data/layouts/facturas_t.h"
#include "forms/tableops/order_move.h"
#include "forms/tableops/reopen.h"
#include "forms/tableops/seat_tables.h"
#include "forms/tableops/two_orders.h"
#include "forms/testing/begin_outage.h"
#include "forms/testing/tableops.h"
#include "sales/table_lock.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

using testing::Fixture;
using namespace tabletest;

TEST(BeginOutage, TheTableOperationsNameTheLostServer) {
    const TwoOrders tables{padRight("10", 20), padRight("20", 20), floortest::table("10", "MESA 10")};
    using Case = testing::OutageCase<Fixture>;
    const std::vector<Case> cases = {
        {"moving the whole order", "",
         [](Runtime& rt, Fixture&) {
             return moveWholeOrder(rt, {.origin = padRight("10", 20), .destination = floortest::table("20", "MESA 20")}).message;
         },
         testing::kServerLostNothingChanged},
        {"dividing a table into seats", "",
         [](Runtime& rt, Fixture&) { return writeSeatTables(rt.store(), "10", 2); },
         testing::kServerLostNothingChanged},
        {"listing two orders", "",
         [&](Runtime& rt, Fixture&) {
             TwoViews views;
             return recomputeBoth(rt, tables, views);
         },
         testing::kServerLostNothingChanged},
        {"moving a line between two orders", "",
         [&](Runtime& rt, Fixture&) {
             TwoViews views;
             return moveUnit(rt, tables, MoveFrom::Origin, 1, views);
         },
         testing::kServerLostNothingChanged},
        {"reopening an invoice", "",
         [](Runtime& rt, Fixture&) { return reopenInvoice(rt, {.code = padRight("10", 20)}, "0100000001").message; },
         testing::kServerLostNothingChanged},
    };
    testing::expectEachNamesTheLostServer(cases,
                                          testing::formFixtures([](Fixture& f) { tabletest::loggedIn(f.session); }));
}

// The same operations on the order of table 10, which the order screen
// underneath holds, the server gone while the workstation sat idle: the
// step's first contact with the server finds it gone (the lock record a move
// or a reopening reads first, or the begin of the unit of work of the
// others), and the order stays as it was.
TEST(IdleOutage, TheTableOperationsNameTheLostServer) {
    const TwoOrders tables{padRight("10", 20), padRight("20", 20), floortest::table("10", "MESA 10")};
    TableHold orderScreenLock;
    const auto orderOfTen = [&](Runtime&, Fixture& f) {
        addTable(*f.store, "10");
        addTable(*f.store, "20");
        addHeader(*f.store, "10");
        addLines(*f.store, {{"10", 11000000, 1, "A", 1000, 500}, {"10", 11000001, 2, "B", 2000, 250}});
        orderScreenLock.release();
        orderScreenLock.lock.reset();
        std::string status;
        ASSERT_EQ(takeTableLock(*f.store, padRight("10", 20), orderScreenLock, status).outcome, LockOutcome::FileMade);
        ASSERT_EQ(takeTableLock(*f.store, padRight("10", 20), orderScreenLock, status).outcome, LockOutcome::Held);
    };
    const auto orderStays = [](Fixture& f) {
        EXPECT_EQ(linesOf(f, "10"), (std::vector<std::string>{"1 A 1.000 5.00 5.00 11000000",
                                                              "2 B 2.000 2.50 5.00 11000001"}));
        EXPECT_TRUE(linesOf(f, "20").empty());
        EXPECT_EQ(totalsOf(f, "20"), "none");
    };
    using Case = testing::OutageCase<Fixture>;
    const std::vector<Case> cases = {
        {"moving the whole order", "",
         [](Runtime& rt, Fixture&) {
             return moveWholeOrder(rt, {.origin = padRight("10", 20), .destination = floortest::table("20", "MESA 20")}).message;
         },
         testing::serverLostAt("BLOQUEO"), orderOfTen, orderStays},   // the destination's lock record first
        {"dividing a table into seats", "",
         [](Runtime& rt, Fixture&) { return writeSeatTables(rt.store(), "10", 2); },
         testing::kServerLostNothingChanged, orderOfTen, orderStays},
        {"listing two orders", "",
         [&](Runtime& rt, Fixture&) {
             TwoViews views;
             return recomputeBoth(rt, tables, views);
         },
         testing::kServerLostNothingChanged, orderOfTen, orderStays},
        {"moving a line between two orders", "",
         [&](Runtime& rt, Fixture&) {
             TwoViews views;
             return moveUnit(rt, tables, MoveFrom::Origin, 1, views);
         },
         testing::kServerLostNothingChanged, orderOfTen, orderStays},
        {"reopening an invoice", "",
         [](Runtime& rt, Fixture&) { return reopenInvoice(rt, {.code = padRight("30", 20)}, "0100000001").message; },
         testing::serverLostAt("BLOQUEO"),   // the table's lock record first
         [](Runtime&, Fixture& f) {
             addTable(*f.store, "30");
             floortest::addInvoice(*f.store, "0100000001", "30", "20240305");
         },
         [](Fixture& f) {
             EXPECT_EQ(f.read(layout::FACTURAS_T::def, "0100000001")->text(layout::FACTURAS_T::ESTADO), " ");
             EXPECT_TRUE(linesOf(f, "30").empty());
         }},
    };
    testing::expectEachNamesTheLostServer(
        cases, testing::formFixtures([](Fixture& f) { tabletest::loggedIn(f.session); }),
        testing::LostServer::WhileIdle);
}

} // namespace
} // namespace ludramek
