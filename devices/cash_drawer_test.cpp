/*
 * Checks the drawer at three depths: the command made from a port, the arguments a real child
 * process receives, and the text for the cashier. The last test uses a recording runner first and
 * then a real one over a folder where no PRINT was put.
 */
#include "devices/cash_drawer.h"
#include "app/testing/recording_runner.h"
#include "data/testing/store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace ludramek;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(CashDrawer, OnlyPrinterAndSerialPortsMakeACommand) {
    // A null second value marks a port that must give no command. "LPT1 X" fails on its length,
    // "LPT0" on its digit.
    const std::pair<const char*, const char*> cases[] = {
        {"LPT1", "LPT1"}, {"  lpt2   ", "LPT2"}, {"com9", "COM9"}, {"Com1", "COM1"},
        {"X >", nullptr}, {"LPT1 > ABRECAJA.TXT", nullptr}, {"LPT1 X", nullptr}, {"LPT0", nullptr},
        {"LPT10", nullptr}, {"COM", nullptr}, {"PRN", nullptr}, {"", nullptr}, {"   ", nullptr},
        {"..\\LPT1", nullptr}, {"\"LPT1\"", nullptr},
    };
    for (const auto& [port, expected] : cases) {
        const std::optional<CommandSpec> command = cashDrawerCommand(port);
        if (!expected) {
            EXPECT_FALSE(command.has_value()) << port;
            continue;
        }
        ASSERT_TRUE(command.has_value()) << port;
        EXPECT_EQ(describeCommand(*command), "PRINT /D:" + std::string(expected) + " ABRECAJA.TXT") << port;
    }
}

// The drawer's command reaches a real PRINT as two arguments and leaves
// "ABRECAJA.TXT" as it was (a port "X >" once emptied it).
TEST(CashDrawer, ThePrintProgramGetsThePortAndTheFile) {
    // mkdtemp writes the chosen name over the six X's, so the pattern must be a writable string;
    // afterwards it holds the folder's real path.
    std::string pattern = (fs::temp_directory_path() / "ludramek-drawer-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    // One log line per argument, so a split or joined argument would show. The temporary stream
    // closes with the statement, which leaves the script complete before it runs.
    std::ofstream(dir / "PRINT") << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> print.log\n";
    fs::permissions(dir / "PRINT", fs::perms(0755));
    std::ofstream(dir / "ABRECAJA.TXT") << "ABRIR GAVETA\r\n";

    ProcessRunner runner{PathResolver(dir)};
    ASSERT_FALSE(cashDrawerCommand("X >").has_value());
    // Waited for, since the log is read right after.
    ASSERT_TRUE(runner.run(*cashDrawerCommand(" lpt1 "), true, 10s).started);
    std::stringstream log, drawer;
    log << std::ifstream(dir / "print.log").rdbuf();
    drawer << std::ifstream(dir / "ABRECAJA.TXT").rdbuf();
    EXPECT_EQ(log.str(), "/D:LPT1\nABRECAJA.TXT\n");
    EXPECT_EQ(drawer.str(), "ABRIR GAVETA\r\n");
    fs::remove_all(dir);
}

// What the cashier is to be told: nothing once the command started.
TEST(CashDrawer, WhatTheCashierIsTold) {
    RecordingRunner recorded;
    EXPECT_EQ(openCashDrawer(recorded, "X >"), "Puerto de gaveta inválido: \"X >\"");
    EXPECT_TRUE(recorded.lines.empty());
    EXPECT_EQ(openCashDrawer(recorded, " com2 "), std::nullopt);
    EXPECT_EQ(recorded.lines, std::vector<std::string>{"PRINT /D:COM2 ABRECAJA.TXT"});

    store_testing::TempFolder withoutPrint;
    ProcessRunner runner{PathResolver(withoutPrint.path)};
    const std::optional<std::string> problem = openCashDrawer(runner, "LPT1");
    ASSERT_TRUE(problem.has_value());
    // Only the beginning is compared: the reason after it comes from the runner.
    EXPECT_TRUE(problem->starts_with("No se pudo abrir la gaveta: ")) << *problem;
}
