// A workstation that cannot reach its data server as it starts (the server
// down, its password missing or refused), as xinit starts it (no terminal
// to read): the point of sale cannot open its installation and says why on
// its screen, in its message box, naming the cause; answering the box ends
// the program, with nothing left on the screen.
#include "app/qt/layout_check.h"
#include "app/qt/qt_host.h"
#include "app/qt/testing/demo_run.h"
#include "app/qt/testing/screen_check.h"
#include "data/store_setting.h"
#include "data/testing/child_process.h"
#include "data/testing/pg_server.h"
#include "data/testing/store.h"
#include <QApplication>
#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>
#include <gtest/gtest.h>

namespace ludramek::qt::real {
namespace {

namespace fs = std::filesystem;

// The windows of the application shown now, the driver's own aside.
int shownWindowCount(WindowDriver& d) {
    return d.onScreen([] { return int(shownWindows({}).size()); });
}

// What stops the workstation, told on its screen: `conninfo` the data
// folder's server, `cause` the words the box must show. `name` names the
// run's pictures.
void toldOnTheScreen(const std::string& name, const std::string& conninfo, const std::string& cause) {
    DemoRun demo(name);
    ASSERT_TRUE(writeStoreSetting(demo.folder / "DATA", {StoreSetting::Backend::Server, conninfo}));
    std::string why;
    ASSERT_EQ(Installation::open(demo.folder, std::nullopt, why), nullptr);
    ASSERT_NE(why.find(cause), std::string::npos) << why;

    std::atomic<bool> ended{false};
    demo.driver.run(
        [&] {
            tellUnstarted(why);   // as the program does before it ends
            ended = true;
        },
        [&](WindowDriver& d) {
            d.step("the message of " + name);
            const std::string shown = d.waitMessage();
            EXPECT_NE(shown.find(cause), std::string::npos) << shown;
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
            d.snapshot(name);
            EXPECT_FALSE(ended);
            d.answer("Aceptar");
            EXPECT_EQ(shownWindowCount(d), 0);
        });
    EXPECT_TRUE(ended) << "the box was answered and the program did not go on to its end";
}

TEST(RealWindowUnstarted, AServerDownIsToldOnTheScreenAndAnsweringEnds) {
    store_testing::TempFolder dir;
    // The data folder names a server that is down: nothing answers at its
    // socket's folder.
    const fs::path down = dir.path / "servidor-apagado";
    fs::create_directories(down);
    toldOnTheScreen("server-down", "host=" + down.string() + " connect_timeout=2",
                    "No se pudo conectar con el servidor de datos: el servidor no responde en " + down.string());
}

// The password of the workstation's user missing (its password file
// readable by others, which libpq ignores saying so only on a standard
// error nobody sees) or refused: each told in words that name the cause.
TEST(RealWindowUnstarted, APasswordMissingOrRefusedIsToldOnTheScreen) {
    std::string why;
    const auto user = test_support::passwordUser("clave-buena", why);
    if (!user) GTEST_SKIP() << "no user of a throwaway server: " << why;
    const std::string& name = user->name;
    store_testing::TempFolder dir;
    const fs::path passFile = dir.path / ".pgpass";
    const struct {
        const char* run;
        const char* password;
        fs::perms mode;
        std::string cause;
    } cases[] = {
        {"pgpass-0644", "clave-buena", fs::perms(0644),
         "pide la clave del usuario " + name + " y no hay ninguna: el archivo " + passFile.string() +
             " tiene permisos 0644"},
        {"wrong-password", "clave-mala", fs::perms(0600),
         "no acepta la clave del usuario " + name + " (revise " + passFile.string() + ")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.run);
        std::ofstream(passFile) << "*:*:*:" << name << ":" << c.password << "\n";
        fs::permissions(passFile, c.mode);
        toldOnTheScreen(c.run, user->conninfo + " passfile=" + passFile.string(),
                        "No se pudo conectar con el servidor de datos: el servidor " + c.cause);
    }
}

// The program itself, as xinit starts it: its window says why, and the
// answer (Enter, the box's default) ends it, with exit status 2 and the
// reason on its standard error too.
TEST(RealWindowUnstarted, TheProgramEndsOnceItsMessageIsAnswered) {
    RealDisplay::open({1024, 768});   // DISPLAY names it from here on
    store_testing::TempFolder dir;
    const fs::path down = dir.path / "servidor-apagado";
    fs::create_directories(down);
    ASSERT_TRUE(writeStoreSetting(dir.path / "install" / "DATA",
                                  {StoreSetting::Backend::Server, "host=" + down.string() + " connect_timeout=2"}));
    const std::string xdotool = findProgram("xdotool");
    // Bounded: a program that never ends fails the test instead of holding it.
    test_support::ChildProcess program("/usr/bin/timeout", {"60", "env", "LUDRAMEK_FULLSCREEN=1",
                                                            std::string(LUDRAMEK_TEST_BIN) + "/ludramek", "--install",
                                                            (dir.path / "install").string()});
    const test_support::Ended shown = test_support::runProgram(
        "/usr/bin/timeout", {"30", xdotool, "search", "--sync", "--onlyvisible", "--name", "^Ludramek$"});
    ASSERT_EQ(shown.exitCode, 0) << "no window of the program came on the screen";
    const std::string window = shown.out.substr(0, shown.out.find('\n'));
    // The keys go where the focus is: the box takes it as it comes up.
    for (int look = 0; look < 1000; ++look)
        if (test_support::runProgram(xdotool, {"getwindowfocus"}).out.starts_with(window + "\n")) break;
    test_support::runProgram(xdotool, {"key", "Return"});
    const test_support::Ended ended = program.wait();
    EXPECT_EQ(ended.exitCode, 2) << ended.err;
    EXPECT_NE(ended.err.find("No se pudo conectar con el servidor de datos"), std::string::npos) << ended.err;
}

} // namespace
} // namespace ludramek::qt::real
