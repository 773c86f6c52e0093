// Two workstations on one data folder, each a process with its own store (the
// other one a worker of data/testing/child_process.h, started afresh):
// both draw the same floor map, each sees what the other wrote, and the lock
// record that one holds is refused to the other.
#include "data/layouts/bloqueo.h"
#include "data/testing/child_process.h"
#include "forms/tables/choose_table.h"
#include "sales/table_lock.h"
#include "forms/tables/floor_map.h"
#include "forms/testing/floor_records.h"
#include "forms/testing/fixture.h"
#include <gtest/gtest.h>
#include <iostream>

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

using test_support::startWorker;
using test_support::WorkerChannel;
using Args = std::vector<std::string>;

const DateTime kNoon{2024, 3, 5, 12, 0, 0, 0};

// The other workstation draws the map of area 1 and prints it, then takes
// payment for table 02.
int drawThenPay(const Args& args, WorkerChannel&) {
    auto theirs = Store::openFolder(args.at(0));
    Session s;
    loggedIn(s);
    FixedClock clock(kNoon);
    std::cout << describe(readFloorMap(*theirs, s, clock, "1"));
    addInvoice(*theirs, "0100000001", "02", "20240305", "C");
    return 0;
}

// The other workstation reads the lock record of table args[1] held and
// prints the status.
int readLockRecord(const Args& args, WorkerChannel&) {
    auto theirs = Store::openFolder(args.at(0));
    auto file = theirs->connect(B::def);
    file->open(OpenMode::InputOutput);
    Record r(B::def);
    r.setText(B::MESA, args.at(1));
    file->read(r);
    std::cout << file->status();
    file->close();
    return 0;
}

// The other workstation writes in a unit of work it keeps open until the
// parent lets go: the data folder stays busy meanwhile.
int holdTheFolder(const Args& args, WorkerChannel& me) {
    auto theirs = Store::openFolder(args.at(0));
    auto work = theirs->begin();
    addWaiter(*theirs, "009", "OTRO");
    me.signal();
    me.awaitParent();
    return work->commit() ? 0 : 2;
}

const bool kRegistered = test_support::registerWorker("draw-then-pay", &drawThenPay) &&
                         test_support::registerWorker("read-lock-record", &readLockRecord) &&
                         test_support::registerWorker("hold-the-folder", &holdTheFolder);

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

    const auto there = startWorker("draw-then-pay", {mine.folder().string()})->wait();
    ASSERT_EQ(there.exitCode, 0) << there.err;
    EXPECT_EQ(there.out, here);
    EXPECT_NE(here.find("255,0,0"), std::string::npos);   // the unpaid table is red here too

    const FloorMap after = readFloorMap(mine, f.session, f.clock, "1");
    ASSERT_EQ(after.buttons.size(), 3u);
    EXPECT_TRUE(after.buttons[1].back == colors::LightGrey);   // paid over there
}

TEST(TwoWorkstations, LockRecordHeldByOneIsRefusedToTheOther) {
    Fixture f;
    Store& mine = *f.store;
    ASSERT_TRUE(mine.create(B::def));
    EXPECT_TRUE(ensureLockRecord(mine, padRight("01", 20)).found());
    EXPECT_TRUE(ensureLockRecord(mine, padRight("01", 20)).found());   // already there: left as it is
    EXPECT_TRUE(ensureLockRecord(mine, padRight("02", 20)).found());
    EXPECT_EQ(f.all(B::def).size(), 2u);

    // This workstation works on table 01: its lock record is read and held.
    auto locks = mine.connect(B::def);
    locks->open(OpenMode::InputOutput);
    Record held(B::def);
    held.setText(B::MESA, "01");
    locks->read(held);
    ASSERT_EQ(locks->status(), "00");

    auto readThere = [&mine](const char* table) {
        const auto ended = startWorker("read-lock-record", {mine.folder().string(), table})->wait();
        return ended.exitCode == 0 ? ended.out : "exit " + std::to_string(ended.exitCode) + ": " + ended.err;
    };
    EXPECT_EQ(readThere("01"), "99");
    EXPECT_EQ(readThere("02"), "00");

    locks->close();   // the order screen closes: the table is free again
    EXPECT_EQ(readThere("01"), "00");
}

// A table chosen on the map while another workstation keeps the data
// folder busy: the table's lock record cannot be written, and the choice
// ends there, after one wait, saying so; no order opens.
TEST(TwoWorkstations, ATableChosenInABusyFolderWaitsOnceAndSaysWhy) {
    Fixture f;
    loggedIn(f.session);
    Store& mine = *f.store;
    ASSERT_TRUE(mine.create(B::def));
    addArea(mine, "1", "SALON");
    addTable(mine, "01", "MESA 1");
    f.host.start("FRMESCOGERMESA");
    mine.setBusyWait(std::chrono::milliseconds(300));
    auto holder = startWorker("hold-the-folder", {mine.folder().string()});
    ASSERT_TRUE(holder->awaitSignal());
    f.host.answerNext(MsgAnswer::Ok);
    f.host.click("mesa", 1);
    holder->release();
    EXPECT_EQ(holder->wait().exitCode, 0);
    std::vector<std::string> told;
    for (const Message& m : f.host.messages) told.push_back(m.text);
    EXPECT_EQ(told, std::vector<std::string>{"Problemas con BLOQUEO: la carpeta de datos sigue ocupada por otra "
                                             "estación! No se cambió nada."});
    EXPECT_EQ(std::count(f.host.log.begin(), f.host.log.end(),
                         "wait: Esperando la carpeta de datos, ocupada por otra estación..."),
              1);
    EXPECT_EQ(f.host.openForms(), std::vector<std::string>{"FRMESCOGERMESA"});
    EXPECT_TRUE(f.all(B::def).empty());
    f.host.stop();
}

} // namespace
} // namespace ludramek
