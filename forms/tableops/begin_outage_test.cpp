// Every table operation that begins a unit of work, with the data server
// lost right as it begins it: the cashier is told so (never the internal
// error that ends the step unheard), and nothing changes.
#include "forms/tableops/order_move.h"
#include "forms/tableops/reopen.h"
#include "forms/tableops/seat_tables.h"
#include "forms/tableops/two_orders.h"
#include "forms/testing/begin_outage.h"
#include "forms/testing/tableops.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

using testing::Fixture;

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

} // namespace
} // namespace ludramek
