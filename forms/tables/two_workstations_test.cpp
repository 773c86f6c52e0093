// Two workstations on one data folder, each a process with its own store:
// both draw the same floor map, each sees what the other wrote, and the lock
// record that one holds is refused to the other.
#include "data/layouts/bloqueo.h"
#include "forms/tables/choose_table.h"
#include "forms/tables/floor_map.h"
#include "forms/tables/floor_test_records.h"
#include "forms/testing/fixture.h"
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ludramek {
namespace {

using namespace floortest;
using testing::Fixture;
namespace B = layout::BLOQUEO;

// The map as text: one line per button with its code, colour and state.
std::string describe(const FloorMap& map) {
    std::string out = map.areaInUse ? "area in use\n" : "area free\n";
    for (const FloorButton& b : map.buttons)
        out += b.code + " " + std::to_string(b.back.r) + "," + std::to_string(b.back.g) + "," +
               std::to_string(b.back.b) + (b.enabled ? " on" : " off") + (b.seatsInUse ? " seats" : "") +
               " " + b.caption + "\n";
    return out;
}

// Runs `work` in a child process (the other workstation) and returns what it
// wrote to its output and whether it ended well.
std::pair<std::string, bool> otherWorkstation(const std::function<std::string()>& work) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {"", false};
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        int rc = 0;
        try {
            const std::string text = work();
            if (write(pipeFds[1], text.data(), text.size()) != ssize_t(text.size())) rc = 2;
        } catch (...) {
            rc = 3;
        }
        close(pipeFds[1]);
        _exit(rc);
    }
    close(pipeFds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return {text, WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

TEST(TwoWorkstations, BothDrawTheSameMapAndSeeEachOthersChanges) {
    Fixture f;
    loggedIn(f.session);
    Store& mine = *f.store;
    addTable(mine, "01", "MESA 1");
    addTable(mine, "02", "MESA 2");
    addTable(mine, "03", "MESA 3");
    addTable(mine, seat("03", 1), "MESA 3");
    addOrder(mine, "01", 1500);
    addInvoice(mine, "0100000001", "02", "20240305");
    addOrder(mine, seat("03", 1), 800);
    const std::string here = describe(readFloorMap(mine, f.session, f.clock, "1"));

    const auto folder = mine.folder();
    auto [there, ok] = otherWorkstation([&] {
        auto theirs = Store::openFolder(folder);
        Session s;
        loggedIn(s);
        const std::string seen = describe(readFloorMap(*theirs, s, f.clock, "1"));
        // Then the other workstation takes payment for table 02.
        addInvoice(*theirs, "0100000001", "02", "20240305", "C");
        return seen;
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(there, here);
    EXPECT_NE(here.find("255,0,0"), std::string::npos);   // the unpaid table is red here too

    const FloorMap after = readFloorMap(mine, f.session, f.clock, "1");
    ASSERT_EQ(after.buttons.size(), 3u);
    EXPECT_TRUE(after.buttons[1].back == colors::LightGrey);   // paid over there
}

TEST(TwoWorkstations, LockRecordHeldByOneIsRefusedToTheOther) {
    Fixture f;
    Store& mine = *f.store;
    ASSERT_TRUE(mine.create(B::def));
    ensureLockRecord(mine, padRight("01", 20));
    ensureLockRecord(mine, padRight("01", 20));   // already there: left as it is
    ensureLockRecord(mine, padRight("02", 20));
    EXPECT_EQ(f.all(B::def).size(), 2u);

    // This workstation works on table 01: its lock record is read and held.
    auto locks = mine.connect(B::def);
    locks->open(OpenMode::InputOutput);
    Record held(B::def);
    held.setText(B::MESA, "01");
    locks->read(held);
    ASSERT_EQ(locks->status(), "00");

    const auto folder = mine.folder();
    auto readThere = [&folder](const char* table) {
        return otherWorkstation([&folder, table] {
            auto theirs = Store::openFolder(folder);
            auto file = theirs->connect(B::def);
            file->open(OpenMode::InputOutput);
            Record r(B::def);
            r.setText(B::MESA, table);
            file->read(r);
            const std::string status = file->status();
            file->close();
            return status;
        });
    };
    EXPECT_EQ(readThere("01"), std::make_pair(std::string("99"), true));
    EXPECT_EQ(readThere("02"), std::make_pair(std::string("00"), true));

    locks->close();   // the order screen closes: the table is free again
    EXPECT_EQ(readThere("01"), std::make_pair(std::string("00"), true));
}

} // namespace
} // namespace ludramek
