// A table's lock on a server, taken by two workstations at once while a
// third process ends their sessions: a taking is a hold with its own mark
// written, never a mark left by the other, and no change of one lands while
// the other holds the table.
#include "sales/table_lock.h"

#include "data/layouts/bloqueo.h"
#include "data/pg_db.h"
#include "data/testing/failing_store.h"
#include "data/testing/pg_server.h"
#include "data/testing/store.h"
#include "data/testing/two_databases.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace ludramek {
namespace {

using namespace store_testing;
namespace B = layout::BLOQUEO;

constexpr const char* kTable = "T1";
constexpr int kTakings = 30;   // per workstation

struct Seen {
    std::atomic<int> steps[2] = {0, 0};   // each workstation's steps so far
    std::mutex m;
    std::vector<std::string> marks;   // each taking's mark, as read back under its hold
    int crossed = 0;                  // a unit that saw the other's change land while it held the table
};

// One workstation: takes the table, writes its mark into LINES' record W
// in one unit and reads it back in another, both standing on the hold, and
// lets the table go; `kTakings` times.
void work(const std::filesystem::path& folder, Seen& seen, std::atomic<int>& steps) {
    auto store = Store::openFolder(folder);
    int takings = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (takings < kTakings && std::chrono::steady_clock::now() < until) {
        TableHold hold;
        std::string status;
        if (takeTableLock(*store, kTable, hold, status).outcome != LockOutcome::Held) continue;
        ++steps;
        Record mine = tableLockKey(kTable);
        hold.lock->read(mine);
        if (!hold.lock->ok()) continue;
        const std::string mark(mine.text(B::TOMA));
        {
            auto lines = store->connect(kLines);
            lines->open(OpenMode::InputOutput);
            try {
                auto work = store->begin();
                lines->rewrite(line("W", "G1", mark));
                if (!lines->ok() || !work->commit()) continue;
            } catch (const StoreFailure&) {
                continue;
            }
        }
        ++takings;
        ++steps;
        std::string back;
        bool landed = false;
        try {
            auto look = store->connect(kLines);
            look->open(OpenMode::Input);
            auto work = store->begin();
            Record w = line("W");
            look->read(w);
            back = std::string(w.trimmed(NAME));
            landed = look->ok() && work->commit();
        } catch (const StoreFailure&) {
        }
        std::lock_guard<std::mutex> lock(seen.m);
        seen.marks.push_back(mark);
        if (landed && back != mark) ++seen.crossed;
    }
}

// A taking whose mark cannot be written is no lock: the screen is told the
// failure, and the table is let go for the next taking.
TEST(TableLock, AMarkNotWrittenIsNoLock) {
    TempFolder folder;
    auto store = Store::createFolder(folder.path);
    ASSERT_TRUE(store->create(B::def));
    auto lock = store->connect(B::def);
    lock->open(OpenMode::Output);
    lock->write(tableLockKey(kTable));
    ASSERT_TRUE(lock->ok());
    lock->close();
    FailingStore failing(*store);
    failing.failChange(1, fs_status::PERMANENT_ERROR, StoreFault::NoServer);
    TableHold hold;
    std::string status;
    const TableLockTry taken = takeTableLock(failing, kTable, hold, status);
    EXPECT_EQ(failing.failedFile(), B::def.name);
    EXPECT_EQ(taken.outcome, LockOutcome::Failed);
    EXPECT_EQ(taken.message, "Problemas con BLOQUEO: sin conexión con el servidor de datos! No se cambió nada.");
    TableHold next;
    EXPECT_EQ(takeTableLock(*store, kTable, next, status).outcome, LockOutcome::Held);
}

TEST(TableLockOnAServer, TwoWorkstationsTakingOneTableWhileTheirSessionsEndNeverWorkItAtOnce) {
    std::string why;
    const auto server = test_support::freshServerStore(why);
    if (!server) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
    TempFolder one, two;
    const char* tags[] = {"ws-one", "ws-two"};
    ASSERT_TRUE(writeStoreSetting(one.path, {StoreSetting::Backend::Server, *server + " application_name=" + tags[0]}));
    ASSERT_TRUE(writeStoreSetting(two.path, {StoreSetting::Backend::Server, *server + " application_name=" + tags[1]}));
    {
        auto store = Store::createFolder(one.path);
        ASSERT_TRUE(store->create(B::def));
        auto lines = store->connect(kLines);
        lines->open(OpenMode::Output);
        lines->write(line("W"));
        ASSERT_TRUE(lines->ok());
    }
    Seen seen;
    std::atomic<bool> done[2] = {false, false};
    std::thread first([&] {
        work(one.path, seen, seen.steps[0]);
        done[0] = true;
    });
    std::thread second([&] {
        work(two.path, seen, seen.steps[1]);
        done[1] = true;
    });
    // The third process ends, by turns, a workstation's lock sessions or all
    // its sessions, without waiting for them to end, each time the
    // workstation went a step further since the last time.
    pg::Connection admin;
    ASSERT_TRUE(admin.connect(*server));
    int ended = 0, last[2] = {0, 0};
    for (int turn = 0; !done[0] || !done[1]; ++turn) {
        const int w = done[turn % 2] ? 1 - turn % 2 : turn % 2;
        while (!done[w] && seen.steps[w] == last[w]) std::this_thread::yield();
        last[w] = seen.steps[w];
        const bool all = turn % 3 == 2;
        const auto r = admin.run(
            std::string("SELECT count(pg_terminate_backend(a.pid)) FROM pg_stat_activity a WHERE a.application_name = $1 "
                        "AND a.datname = current_database()") +
                (all ? "" : " AND EXISTS(SELECT 1 FROM pg_locks l WHERE l.pid = a.pid AND l.objsubid = 1)"),
            {std::string(tags[w])});
        if (r.ok() && r.rows() == 1) ended += int(r.integer(0, 0));
        std::this_thread::yield();
    }
    first.join();
    second.join();

    EXPECT_GT(ended, 0);
    EXPECT_EQ(seen.marks.size(), size_t(2 * kTakings));
    EXPECT_EQ(std::set<std::string>(seen.marks.begin(), seen.marks.end()).size(), seen.marks.size());
    EXPECT_EQ(seen.crossed, 0);
}

// Two restaurants whose records are two databases of one server: the same
// table code held in one is taken at once in the other, and still refused
// to a second workstation of the first.
TEST(TableLockOnAServer, ATableHeldInOneDatabaseIsFreeInAnother) {
    std::string why;
    TwoDatabases dbs(why);
    if (!dbs.made()) GTEST_SKIP() << "no two databases on a PostgreSQL server for the tests: " << why;
    Store* storeOne = dbs.one.get();
    Store* storeTwo = dbs.two.get();
    for (Store* store : {storeOne, storeTwo}) ASSERT_TRUE(store->create(B::def));
    Store* otherOfOne = dbs.otherOfOne.get();
    std::string status;
    TableHold held;
    ASSERT_EQ(takeTableLock(*storeOne, kTable, held, status).outcome, LockOutcome::Held);

    TableHold inTwo;
    const TableLockTry taken = takeTableLock(*storeTwo, kTable, inTwo, status);
    EXPECT_EQ(taken.outcome, LockOutcome::Held) << taken.message;
    TableHold inOne;
    EXPECT_EQ(takeTableLock(*otherOfOne, kTable, inOne, status).outcome, LockOutcome::Refused);
}

// A workstation's data session, which keeps it present for the table's
// lock, goes away from it while the server keeps that session on: while it
// holds the table (the statement that says it is no longer present then
// meets the lost connection as it lets the table go), or right as the
// statement that says it is present is sent, before its answer comes (a
// taking's first change, the lock record's mark, follows the hold and its
// presence). Every taking after it holds the table or is told as the lost
// connection it is, never as another workstation's table; after the first
// road it is told so.
TEST(TableLockOnAServer, ALostConnectionThatStaysPresentIsToldAsLost) {
    const std::string lost = "Problemas con BLOQUEO: sin conexión con el servidor de datos! No se cambió nada.";
    for (const bool atThePresence : {false, true}) {
        SCOPED_TRACE(atThePresence ? "lost as its presence is sent" : "lost while it holds the table");
        std::string why;
        const auto server = test_support::freshServerStore(why);
        if (!server) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
        TempFolder folder;
        ASSERT_TRUE(writeStoreSetting(folder.path, {StoreSetting::Backend::Server, *server}));
        ASSERT_TRUE(Store::createFolder(folder.path)->create(B::def));
        test_support::DataSessionCut workstation(folder.path);
        FailingStore cutting(workstation.store());
        bool cut = false;
        if (atThePresence) cutting.beforeChangeTo("BLOQUEO", [&] { cut = workstation.cut(); });
        std::string status;
        for (int taking = 1; taking <= 3; ++taking) {
            SCOPED_TRACE("taking " + std::to_string(taking));
            const bool afterTheCut = cut;
            TableHold held;
            const TableLockTry taken = takeTableLock(cutting, kTable, held, status);
            EXPECT_NE(taken.outcome, LockOutcome::Refused) << taken.message;
            if (taken.outcome == LockOutcome::Failed) {
                EXPECT_EQ(taken.message, lost);
            }
            if (!atThePresence && afterTheCut) {
                EXPECT_EQ(taken.outcome, LockOutcome::Failed);
            }
            if (!cut) {
                ASSERT_EQ(taken.outcome, LockOutcome::Held);
                cut = workstation.cut();
            }
            held.release();
        }
        EXPECT_TRUE(cut);
    }
}

} // namespace
} // namespace ludramek
