// The point of sale on a real X display, driven by taps and keys through the
// X server: the log-in of the demonstration, full screen without a window
// manager as a workstation runs it.
#include "app/qt/testing/demo_run.h"
#include <gtest/gtest.h>

namespace ludramek::qt::real {
namespace {

// The cashier's key tapped on the keypad, the table screen, and Escape out
// of the system after its question.
TEST(RealWindowLogIn, TappedKeyReachesTheTableScreenAndEscapeLeaves) {
    DemoRun demo("log-in");
    demo.run([](WindowDriver& d) {
        d.waitForm("FRMACCESO");
        for (int i = 0; i < 4; ++i) d.click("btnAcceso", 1);
        EXPECT_EQ(d.text("txtClave"), "1111");
        d.click("btnAceptar");
        d.waitForm("FRMESCOGERMESA");
        d.snapshot("table-screen");
        d.key("Escape");
        d.answer("Sí", "Desea Salir del Sistema?");
    });
    EXPECT_EQ(demo.rt.top(), nullptr);
}

} // namespace
} // namespace ludramek::qt::real
