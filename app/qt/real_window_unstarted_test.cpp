// A workstation whose data server is down as it starts, as xinit starts it
// (no terminal to read): the point of sale cannot open its installation and
// says why on its screen, in its message box; answering the box ends the
// program, with nothing left on the screen.
#include "app/qt/layout_check.h"
#include "app/qt/qt_host.h"
#include "app/qt/testing/demo_run.h"
#include "app/qt/testing/screen_check.h"
#include "data/store_setting.h"
#include <QApplication>
#include <atomic>
#include <chrono>
#include <thread>
#include <gtest/gtest.h>

namespace ludramek::qt::real {
namespace {

namespace fs = std::filesystem;

// The windows of the application shown now, the driver's own aside.
int shownWindowCount(WindowDriver& d) {
    return d.onScreen([] { return int(shownWindows({}).size()); });
}

TEST(RealWindowUnstarted, AServerDownIsToldOnTheScreenAndAnsweringEnds) {
    DemoRun demo("server-down");
    // The data folder names a server that is down: nothing answers at its
    // socket's folder.
    const fs::path down = demo.folder / "servidor-apagado";
    fs::create_directories(down);
    ASSERT_TRUE(writeStoreSetting(demo.folder / "DATA",
                                  {StoreSetting::Backend::Server, "host=" + down.string() + " connect_timeout=2"}));
    std::string why;
    ASSERT_EQ(Installation::open(demo.folder, std::nullopt, why), nullptr);
    ASSERT_NE(why.find("No se pudo conectar con el servidor de datos"), std::string::npos) << why;

    std::atomic<bool> ended{false};
    demo.driver.run(
        [&] {
            tellUnstarted(why);   // as the program does before it ends
            ended = true;
        },
        [&](WindowDriver& d) {
            d.step("the message of the server down");
            const std::string shown = d.waitMessage();
            EXPECT_NE(shown.find("No se pudo conectar con el servidor de datos"), std::string::npos) << shown;
            // What the cashier sees: the box wholly on the screen, its text
            // whole, and the screen showing it (once the X server caught up).
            std::vector<std::string> problems;
            for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);;) {
                problems = d.onScreen([&] {
                    std::vector<std::string> out;
                    const std::vector<QWidget*> windows = shownWindows({});
                    for (const std::string& p : offScreen(windows, demo.display.size()))
                        out.push_back("off the screen: " + p);
                    if (QWidget* box = QApplication::activeModalWidget())
                        for (const std::string& p : messageProblems(*box)) out.push_back(p);
                    for (const std::string& p : screenDiffers(demo.display, windows))
                        out.push_back("the screen shows " + p);
                    return out;
                });
                if (problems.empty() || std::chrono::steady_clock::now() > until) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
            }
            EXPECT_TRUE(problems.empty()) << problems.front();
            d.snapshot("server-down");
            EXPECT_FALSE(ended);
            d.answer("Aceptar");
            EXPECT_EQ(shownWindowCount(d), 0);
        });
    EXPECT_TRUE(ended) << "the box was answered and the program did not go on to its end";
}

} // namespace
} // namespace ludramek::qt::real
