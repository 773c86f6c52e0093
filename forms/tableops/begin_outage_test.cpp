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

const std::string kLost = testing::kServerLost + " No se cambió nada.";

TEST(BeginOutage, TheTableOperationsNameTheLostServer) {
    const TwoOrders tables{padRight("10", 20), padRight("20", 20), floortest::table("10", "MESA 10")};
    using Case = testing::BeginOutageCase<Fixture>;
    const std::vector<Case> cases = {
        {"moving the whole order", "",
         [](Runtime& rt, Fixture&) {
             return moveWholeOrder(rt, padRight("10", 20), floortest::table("20", "MESA 20")).message;
         },
         kLost},
        {"dividing a table into seats", "",
         [](Runtime& rt, Fixture&) { return writeSeatTables(rt.store(), "10", 2); }, kLost},
        {"listing two orders", "",
         [&](Runtime& rt, Fixture&) {
             TwoViews views;
             return recomputeBoth(rt, tables, views);
         },
         kLost},
        {"moving a line between two orders", "",
         [&](Runtime& rt, Fixture&) {
             TwoViews views;
             return moveUnit(rt, tables, MoveFrom::Origin, 1, views);
         },
         kLost},
        {"reopening an invoice", "",
         [](Runtime& rt, Fixture&) { return reopenInvoice(rt, padRight("10", 20), "0100000001").message; }, kLost},
    };
    testing::expectEachNamesTheLostServer(cases, [](const std::string& server) {
        auto f = std::make_unique<Fixture>(server);
        tabletest::loggedIn(f->session);
        return f;
    });
}

} // namespace
} // namespace ludramek
