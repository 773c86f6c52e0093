#include "data/sqlite_db.h"
#include "data/testing/store.h"

#include <gtest/gtest.h>

namespace ludramek::sqlite {
namespace {

using namespace std::chrono_literals;

// A statement that meets another connection's lock on a machine that pauses
// the waiting thread between every two tries (each reading of its clock
// 10 ms after the one before, more than a try ever takes): it gives up once
// the clock shows the limit since its first try, as a quick machine does,
// and the next statement waits the whole limit again.
TEST(BusyWait, TheLimitRunsFromTheStatementsFirstTryWhateverThePauses) {
    store_testing::TempFolder tmp;
    const auto db = tmp.path / "t.db";
    Connection holder;
    ASSERT_EQ(holder.open(db, OpenFile::CreateWhenMissing, 20s), SQLITE_OK);
    ASSERT_TRUE(holder.setPragma("journal_mode", "WAL", "wal"));
    ASSERT_EQ(holder.exec("CREATE TABLE t(x BLOB)"), SQLITE_OK);
    ASSERT_EQ(holder.exec("BEGIN IMMEDIATE"), SQLITE_OK);

    Connection waiter;
    ASSERT_EQ(waiter.open(db, OpenFile::Existing, 100ms), SQLITE_OK);
    auto clock = std::chrono::steady_clock::now();
    int readings = 0;
    waiter.setClock([&] {
        // Far past the limit the holder lets go: a wait that does not end
        // at its limit ends taking the lock.
        if (++readings == 1000) holder.exec("COMMIT");
        return clock += 10ms;
    });
    for (const char* statement : {"first", "second"}) {
        SCOPED_TRACE(statement);
        const int before = readings;
        EXPECT_EQ(waiter.exec("BEGIN IMMEDIATE") & 0xFF, SQLITE_BUSY);
        // Some ten tries of 10 ms each: the limit, neither less nor ever more.
        EXPECT_GE(readings - before, 10);
        EXPECT_LE(readings - before, 12);
    }
    ASSERT_EQ(holder.exec("COMMIT"), SQLITE_OK);
    EXPECT_EQ(waiter.exec("BEGIN IMMEDIATE"), SQLITE_OK);
    EXPECT_EQ(waiter.exec("COMMIT"), SQLITE_OK);
}

} // namespace
} // namespace ludramek::sqlite
