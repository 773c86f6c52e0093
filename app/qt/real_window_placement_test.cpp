// Where the windows lie on a real X display without a window manager, as a
// workstation runs the point of sale alone on X: the kiosk's window fills
// the screen, a window of its own is placed on the screen's middle, both
// draw the session's line (user, cash box, date) inside them, and every
// dialog lies wholly on the screen; every full-screen form after the
// first draws the session's line too.
#include "app/qt/form_view.h"
#include "app/qt/testing/demo_run.h"
#include "app/qt/testing/demo_steps.h"
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace ludramek::qt::real {
namespace {

// What the top form's window is on the screen.
struct MainWindow {
    QRect frame, strip;
    QString title, session;
    int titleWidth = 0;   // the title's and the session's line's, as the strip draws them
};

MainWindow topWindow(DemoRun& demo, WindowDriver& d) {
    return d.onScreen([&] {
        MainWindow w;
        FormView* v = demo.host.topView();
        if (!v) return w;
        w.frame = v->frameGeometry();
        w.strip = v->titleStrip();
        w.title = v->windowTitle();
        w.session = v->stripSessionLine();
        const QFontMetrics fm(v->units().font(10, true));
        w.titleWidth = fm.horizontalAdvance(w.title) + (w.session.isEmpty() ? 0 : fm.horizontalAdvance(w.session));
        return w;
    });
}

void logInAndLeave(DemoRun& demo, MainWindow& seen) {
    demo.run([&](WindowDriver& d) {
        logIn(d, "1111");
        seen = topWindow(demo, d);
        d.snapshot("table-screen");
        leaveSystem(d);
    });
}

TEST(RealWindowKiosk, FullScreenFillsTheScreenAndDrawsTheSessionLine) {
    DemoRun demo("kiosk-full-screen", {.screen = {1024, 768}, .fullScreen = true});
    MainWindow seen;
    logInAndLeave(demo, seen);
    EXPECT_EQ(seen.frame, QRect(0, 0, 1024, 768));
    EXPECT_TRUE(seen.title.contains(QStringLiteral("USUARIO:  MARÍA GONZÁLEZ"))) << seen.title.toStdString();
    EXPECT_GE(seen.strip.height(), 24);
    EXPECT_LE(seen.titleWidth, seen.strip.width()) << "the session's line is cut";
    EXPECT_TRUE(demo.driver.problems().empty());
}

// Every full-screen form after the table screen (the order, the payment)
// draws the session's line beside its own title.
TEST(RealWindowKiosk, EveryFullScreenFormDrawsTheSessionLine) {
    DemoRun demo("kiosk-session-line", {.screen = {1024, 768}, .fullScreen = true, .checks = {.screen = false}});
    std::vector<std::pair<std::string, MainWindow>> seen;
    demo.run([&](WindowDriver& d) {
        logIn(d, "1111");
        d.click("mesa", 1);
        d.click("mesonero", 2);
        d.waitForm("FRMPEDIDOS");
        seen.push_back({"FRMPEDIDOS", topWindow(demo, d)});
        typeProduct(d, "E01");
        invoice(d, "J298765432");
        seen.push_back({"FRMCANCELACION", topWindow(demo, d)});
        d.snapshot("payment");
        exitTo(d, "FRMESCOGERMESA");
        leaveSystem(d);
    });
    ASSERT_EQ(seen.size(), 2u);
    for (const auto& [form, w] : seen) {
        SCOPED_TRACE(form);
        EXPECT_EQ(w.frame, QRect(0, 0, 1024, 768));
        EXPECT_EQ(w.session.toStdString(), "USUARIO: MARÍA GONZÁLEZ (CAJERA)  -  CAJA: 01  -  FECHA: 05/03/2024");
        EXPECT_LE(w.titleWidth, w.strip.width()) << "the title and the session's line do not fit the strip";
    }
    EXPECT_TRUE(demo.driver.problems().empty()) << ::testing::PrintToString(demo.driver.problems());
}

// The forms' layout is checked where workstations run them, full screen
// (real_window_layout_test.cpp); here only where the window lies.
TEST(RealWindowKiosk, AWindowOfItsOwnLiesOnTheScreensMiddleWithTheSessionLine) {
    DemoRun demo("kiosk-windowed", {.screen = {1024, 768}, .fullScreen = false, .checks = {.layout = false}});
    MainWindow seen;
    logInAndLeave(demo, seen);
    const QRect screen(0, 0, 1024, 768);
    EXPECT_TRUE(screen.contains(seen.frame)) << seen.frame.x() << "," << seen.frame.y();
    EXPECT_LE(std::abs(seen.frame.center().x() - screen.center().x()), 2);
    EXPECT_LE(std::abs(seen.frame.center().y() - screen.center().y()), 2);
    EXPECT_GE(seen.frame.width(), 1024 * 8 / 10);
    EXPECT_GE(seen.strip.height(), 24);
    EXPECT_LE(seen.titleWidth, seen.strip.width()) << "the session's line is cut";
    EXPECT_TRUE(demo.driver.problems().empty());
}

// The supervisor's key asked for at the table screen, and the document
// query opened over the options: each dialog wholly on the screen (the
// driver's checks report any window that is not).
TEST(RealWindowPlacement, DialogsLieWhollyOnTheScreen) {
    DemoRun demo("dialogs");
    std::vector<QRect> dialogs;
    auto window = [&](WindowDriver& d) {
        dialogs.push_back(d.onScreen([&] { return demo.host.topView()->frameGeometry(); }));
    };
    demo.run([&](WindowDriver& d) {
        logIn(d, "1111");
        d.click("btnReabrirMesa");
        d.waitForm("FRMAUTORIZACION");
        window(d);
        d.snapshot("authorization");
        exitTo(d, "FRMESCOGERMESA");
        d.click("btnOpciones");
        d.waitForm("FRMOPCIONESADICIONALES");
        window(d);
        d.click("btnImprimirDocumento");
        d.waitForm("FRMCONSULTADOCUMENTOS");
        window(d);
        d.snapshot("document-query");
        exitTo(d, "FRMOPCIONESADICIONALES");
        exitTo(d, "FRMESCOGERMESA");
        leaveSystem(d);
    });
    ASSERT_EQ(dialogs.size(), 3u);
    for (const QRect& r : dialogs) EXPECT_TRUE(QRect(0, 0, 1024, 768).contains(r)) << r.x() << "," << r.y();
}

} // namespace
} // namespace ludramek::qt::real
