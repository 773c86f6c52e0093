// Opening the order screen on a server: the requests the store sends and
// waits on for a table of 100 lines, each a round trip to the server.
#include "data/layouts/grupos.h"
#include "data/testing/pg_server.h"
#include "forms/orders/testing/order_screen_fixture.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

// An opening as in service: the workstation opened tables before (its
// sessions made, their statements prepared).
TEST(OrderOpeningOnAServer, TakesAtMostTwentyRoundTrips) {
    std::string why;
    const auto server = test_support::freshServerStore(why);
    if (!server) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
    screentest::ScreenFixture f({}, *server);
    screentest::addMenu(f);
    // The panel stays on the group's products after each one.
    Record group = *f.read(layout::GRUPOS::def, "01");
    group.setNum(layout::GRUPOS::QUEDARSE, 1);
    floortest::put(*f.store, group);
    ASSERT_TRUE(f.open());
    for (int i = 0; i < 100; ++i) {
        f.clock.advanceSeconds(1);
        screentest::enter(f, i % 2 ? "CAFE" : "123");
    }
    for (int opening = 0; opening < 2; ++opening) {
        f.host.click("BtnMesas");
        ASSERT_EQ(f.host.find("FRMPEDIDOS"), nullptr);
        const std::uint64_t before = f.store->roundTrips();
        ASSERT_TRUE(f.open());
        if (opening == 1) {
            EXPECT_LE(f.store->roundTrips() - before, 20u);
        }
    }
    EXPECT_EQ(f.screen().c("ListViewPedido").rowCount(), 100);
}

} // namespace
} // namespace ludramek
