// Windows drawn before the work behind them, on a real X display: a form
// shown while the point of sale prints (kitchen tickets, documents) is on
// the screen as it is drawn before the printing starts, and a closed one
// leaves no trace over the windows below. The demonstration's runner looks
// at the screen before each program it runs (DemoRun); the driver looks
// again whenever the application settles.
#include "app/qt/testing/demo_run.h"
#include "app/qt/testing/demo_steps.h"
#include <gtest/gtest.h>

namespace ludramek::qt::real {
namespace {

TEST(RealWindowPainting, KitchenTicketWindowsAreDrawnBeforeTheyPrint) {
    DemoRun demo("kitchen-tickets");
    size_t commands = 0;
    demo.run([&](WindowDriver& d) {
        logIn(d, "2222");
        d.type("S03");
        d.key("Return");
        d.click("mesonero", 2);
        d.waitForm("FRMPEDIDOS");
        for (const char* product : {"E01", "C01", "B02"}) {
            d.type(product);
            d.key("Return");
        }
        EXPECT_EQ(d.rowCount("ListViewPedido"), 3);
        d.click("btnEnviarComandas");   // one ticket for the kitchen, one for the bar
        d.waitForm("FRMPEDIDOS");
        commands = d.onScreen([&] { return demo.rt.commands().history().size(); });
        d.click("BtnMesas");
        leaveSystem(d);
    });
    EXPECT_GE(commands, 2u) << "the tickets were not printed";
    EXPECT_TRUE(demo.driver.problems().empty());
}

} // namespace
} // namespace ludramek::qt::real
