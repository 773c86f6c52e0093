// Windows drawn before the work behind them, on a real X display: a form
// shown while the point of sale prints (kitchen tickets, documents) is on
// the screen as it is drawn before the printing starts, and a closed one
// leaves no trace over the windows below. The demonstration's runner looks
// at the screen before each program it runs (DemoRun); the driver looks
// again whenever the application settles.
#include "app/qt/form_view.h"
#include "app/qt/testing/demo_run.h"
#include "app/qt/testing/demo_steps.h"
#include <QWindow>
#include <algorithm>
#include <gtest/gtest.h>

namespace ludramek::qt::real {
namespace {

TEST(RealWindowPainting, KitchenTicketWindowsAreDrawnBeforeTheyPrint) {
    DemoRun demo("kitchen-tickets");
    size_t commands = 0;
    // The form that runs a program is on the screen while it runs.
    std::vector<std::string> printedBy, undrawn;
    demo.beforeProgram = [&](const std::string& line) {
        const Form* top = demo.rt.top();
        const FormView* v = demo.host.topView();
        if (!top) return;
        printedBy.push_back(top->programName());
        if (!v || !v->isVisible() || !v->windowHandle() || !v->windowHandle()->isExposed())
            undrawn.push_back(top->programName() + " running " + line);
    };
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
    EXPECT_GE(std::count_if(printedBy.begin(), printedBy.end(), [](const std::string& f) { return f != "FRMPEDIDOS"; }), 2)
        << "no ticket form printed";
    EXPECT_EQ(undrawn, std::vector<std::string>{});
    EXPECT_TRUE(demo.driver.problems().empty());
}

} // namespace
} // namespace ludramek::qt::real
