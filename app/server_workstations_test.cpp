// Workstations of one restaurant as real `ludramek` processes on the
// demonstration's records. On a server: two installation folders (two
// machines) whose DATA folders name one database. Embedded: two processes on
// one installation, the one machine the embedded store allows.
#include "app/testing/demo_install.h"
#include "data/layouts/bloqueo.h"
#include "data/record_read.h"
#include "data/store.h"
#include "data/store_setting.h"
#include "data/testing/store.h"
#include "data/testing/child_process.h"
#include "data/testing/pg_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace ludramek {
namespace {

namespace fs = std::filesystem;
using store_testing::Backend;
using test_support::ChildProcess;
using test_support::Ended;

// The first workstation's display reset (RVISOR.BAT, waited for when the
// order screen opens, after it took its table) holds that workstation the
// first time it runs: it turns the installation's RETENER into RETENIENDO,
// which tells the test, and waits until the workstation's process is gone.
constexpr const char* kHoldingDisplayReset = R"(#!/bin/sh
exec >/dev/null 2>&1
if mv RETENER RETENIENDO; then
    i=0
    while kill -0 "$PPID" && [ "$i" -lt 500 ]; do sleep 0.1; i=$((i + 1)); done
fi
exec "$(dirname "$0")/bin/dispositivo.sh" RVISOR.BAT
)";

// The same, but the display reset goes on once the test lets it (SEGUIR),
// or once the workstation's process is gone.
constexpr const char* kDisplayResetHeldUntilLetGo = R"(#!/bin/sh
exec >/dev/null 2>&1
if mv RETENER RETENIENDO; then
    i=0
    while [ ! -e SEGUIR ] && kill -0 "$PPID" && [ "$i" -lt 600 ]; do sleep 0.1; i=$((i + 1)); done
fi
exec "$(dirname "$0")/bin/dispositivo.sh" RVISOR.BAT
)";

// Whether the workstation of `install` is held in its display reset
// (RETENIENDO), waiting for it half a minute at most.
bool heldInItsDisplayReset(const fs::path& install) {
    for (int tries = 0; tries < 600 && !fs::exists(install / "RETENIENDO"); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return fs::exists(install / "RETENIENDO");
}

// A cashier opens table S01 for waiter 2 on the table map.
std::string openTableS01(const std::string& key) {
    return "type txtClave " + key +
           "\n"
           "key Enter\n"
           "expect form FRMESCOGERMESA\n"
           "click mesa(1)\n"
           "click mesonero(2)\n";
}

class Workstations : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        program = fs::path(LUDRAMEK_TEST_BIN) / "ludramek";
        ASSERT_TRUE(fs::exists(program)) << program << " is missing: build the ludramek target first";
        test_support::DemoInstall how;
        if (GetParam() == Backend::Server) {
            std::string why;
            const auto conninfo = test_support::freshServerStore(why);
            if (!conninfo) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
            how.server = *conninfo;
        }
        first = root.path / "A";
        ASSERT_TRUE(test_support::makeDemoInstallation(first, how));
        second = first;
        if (GetParam() == Backend::Server) {
            second = root.path / "B";
            ASSERT_TRUE(test_support::addWorkstationInstallation(second, first));
        }
    }

    // Each run a minute later than the one before: a log-in journal record
    // at the same moment as another is refused.
    std::vector<std::string> arguments(const fs::path& install, const std::string& script) {
        ++scripts;
        const fs::path file = root.path / ("script-" + std::to_string(scripts) + ".txt");
        std::ofstream(file) << script;
        char time[8];
        std::snprintf(time, sizeof time, "12%02d00", scripts);
        return {"--headless", "--install", install.string(), "--script", file.string(), "--date", "20240305",
                "--time", time};
    }
    Ended run(const fs::path& install, const std::string& script) {
        return test_support::runProgram(program, arguments(install, script));
    }

    // Whether S01's table-lock record can be held from `install`, waiting
    // for it while held: a server lets a killed workstation's holds go once
    // it has seen its connection closed, a moment after the process ended
    // (however long a busy machine makes that moment; a minute is a hold
    // never let go).
    bool tableFreeSoon(const fs::path& install) {
        auto store = Store::openFolder(install / "DATA");
        auto lock = store->connect(layout::BLOQUEO::def);
        lock->open(OpenMode::InputOutput);
        Record r(layout::BLOQUEO::def);
        r.setText(layout::BLOQUEO::MESA, "S01");
        for (const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);;) {
            lock->read(r);
            if (!lock->locked() || std::chrono::steady_clock::now() >= giveUp) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const bool free = lock->ok();
        lock->close();
        return free;
    }

    store_testing::TempFolder root;
    fs::path program, first, second;
    int scripts = 0;
};

// The first workstation takes table S01 and hangs in its display's batch
// file; the second is refused the table, and takes it once the first one's
// process has been killed.
TEST_P(Workstations, ATableHeldByOneIsRefusedToTheOtherUntilItsProcessIsKilled) {
    std::ofstream(first / "RVISOR.BAT") << kHoldingDisplayReset;
    std::ofstream(first / "RETENER").put('\n');
    ChildProcess holder(program, arguments(first, openTableS01("1111") + "expect form FRMPEDIDOS\n"));
    if (!heldInItsDisplayReset(first)) {
        holder.kill();
        const Ended ended = holder.wait();
        FAIL() << "the first workstation never reached its order screen\n" << ended.out << ended.err;
    }

    const Ended refused = run(second, openTableS01("3333") +
                                          "expect message \"Mesa bloqueada por otra estación!\" title Ludramek icon stop\n"
                                          "answer OK\n"
                                          "expect form FRMESCOGERMESA\n");
    EXPECT_EQ(refused.exitCode, 0) << refused.out << refused.err;

    holder.kill();
    EXPECT_EQ(holder.wait().exitCode, -1);
    ASSERT_TRUE(tableFreeSoon(second));
    const Ended taken = run(second, openTableS01("3333") +
                                        "expect no message\n"
                                        "expect form FRMPEDIDOS\n"
                                        "expect caption lblMesa \"S01\"\n");
    EXPECT_EQ(taken.exitCode, 0) << taken.out << taken.err;
}

// A scripted workstation on a server waits for its display's program, its
// table S01 taken, when the server ends every session of it: it stands
// again at its next look while the program runs, as a window does, so that
// another workstation never counts it gone (what it is at work on stays
// its own); let go, its script goes on.
TEST(ServerWorkstation, AScriptWaitingForAProgramStandsAgainWhenTheServerEndsItsSessions) {
    std::string why;
    const auto server = test_support::freshServerStore(why);
    if (!server) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
    constexpr const char* kTag = "ws-script";
    store_testing::TempFolder root;
    const fs::path a = root.path / "A", b = root.path / "B";
    ASSERT_TRUE(test_support::makeDemoInstallation(a, {.server = *server}));
    ASSERT_TRUE(test_support::addWorkstationInstallation(b, a));
    ASSERT_TRUE(writeStoreSetting(a / "DATA", {StoreSetting::Backend::Server, *server + " application_name=" + kTag}));
    std::ofstream(a / "RVISOR.BAT") << kDisplayResetHeldUntilLetGo;
    std::ofstream(a / "RETENER").put('\n');
    const fs::path script = root.path / "script.txt";
    std::ofstream(script) << openTableS01("1111") << "expect form FRMPEDIDOS\n";
    ChildProcess holder(fs::path(LUDRAMEK_TEST_BIN) / "ludramek",
                        {"--headless", "--install", a.string(), "--script", script.string(), "--date", "20240305",
                         "--time", "120100"});
    if (!heldInItsDisplayReset(a)) {
        holder.kill();
        const Ended ended = holder.wait();
        FAIL() << "the workstation never reached its order screen\n" << ended.out << ended.err;
    }
    // The workstation at work on S01, as the table's lock record names it.
    auto other = Store::openFolder(b / "DATA");
    Record s01(layout::BLOQUEO::def);
    s01.setText(layout::BLOQUEO::MESA, "S01");
    ASSERT_TRUE(readRecord(*other, s01).found());
    const std::string ofA = std::string(s01.trimmed(layout::BLOQUEO::ESTACION));
    ASSERT_EQ(other->presenceOf(ofA), Store::Presence::Present);
    EXPECT_GT(test_support::endSessions(*server, kTag, true), 0);
    EXPECT_GT(test_support::endSessions(*server, kTag, false), 0);
    // Back before another workstation would count it gone.
    Store::Presence now = Store::Presence::Absent;
    for (const auto until = std::chrono::steady_clock::now() + kWorkstationGoneAfter;
         (now = other->presenceOf(ofA)) != Store::Presence::Present &&
         std::chrono::steady_clock::now() < until;)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(now == Store::Presence::Present) << "the workstation did not stand again while its program ran";
    std::ofstream(a / "SEGUIR").put('\n');
    const Ended ended = holder.wait();
    EXPECT_EQ(ended.exitCode, 0) << ended.out << ended.err;
}

// A workstation whose installation names a server that does not answer
// says so and ends, leaving nothing behind in its data folder.
TEST(ServerWorkstation, AServerThatCannotBeReachedIsNamedAndNothingIsMade) {
    store_testing::TempFolder install;
    const fs::path data = install.path / "DATA";
    fs::create_directories(data);
    ASSERT_TRUE(writeStoreSetting(
        data, {StoreSetting::Backend::Server, "host=" + (install.path / "sin-servidor").string() + " connect_timeout=2"}));
    std::ofstream(install.path / "script.txt") << "expect ended\n";
    const Ended ended = test_support::runProgram(
        fs::path(LUDRAMEK_TEST_BIN) / "ludramek",
        {"--headless", "--install", install.path.string(), "--script", (install.path / "script.txt").string()});
    EXPECT_EQ(ended.exitCode, 2);
    EXPECT_NE(ended.err.find("No se pudo conectar con el servidor de datos"), std::string::npos) << ended.err;
    std::vector<fs::path> left;
    for (const auto& entry : fs::directory_iterator(data)) left.push_back(entry.path().filename());
    EXPECT_EQ(left, std::vector<fs::path>{kStoreSettingFile});
}

INSTANTIATE_TEST_SUITE_P(Stores, Workstations, ::testing::Values(Backend::Embedded, Backend::Server),
                         store_testing::backendName);

} // namespace
} // namespace ludramek
