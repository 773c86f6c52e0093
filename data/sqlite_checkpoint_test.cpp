#include "data/sqlite_checkpoint.h"
#include "data/testing/store.h"

#include <gtest/gtest.h>
#include <thread>

namespace ludramek::sqlite {
namespace {

using namespace std::chrono_literals;

// A journal database written only by `writer`.
void openWriter(Connection& writer, const std::filesystem::path& db) {
    ASSERT_EQ(writer.open(db, OpenFile::CreateWhenMissing, 20s), SQLITE_OK);
    ASSERT_TRUE(writer.setPragma("journal_mode", "WAL", "wal"));
    ASSERT_TRUE(writer.setPragma("wal_autocheckpoint", "0", "0"));
    ASSERT_TRUE(writer.setPragma("synchronous", "NORMAL", "1"));
    ASSERT_EQ(writer.exec("CREATE TABLE t(x BLOB)"), SQLITE_OK);
}

// A stream of commits without a pause, none of which checkpoints: the
// thread's checkpoints keep the journal near its bound.
TEST(Checkpointer, KeepsTheJournalBoundedUnderWritesThatNeverCheckpoint) {
    store_testing::TempFolder tmp;
    const auto db = tmp.path / "t.db";
    Connection writer;
    openWriter(writer, db);
    CheckpointPlan plan;
    plan.interval = 5ms;
    plan.highWaterFrames = 128;
    plan.boundFrames = 256;   // 1 MB of 4 kB pages
    plan.changesBeforeEarlyRun = 50;
    plan.catchUpRounds = 0;
    Checkpointer checkpoints(db, plan);
    // Some 18,000 pages (75 MB) of journal if nothing copied them back.
    for (int i = 0; i < 6000; ++i) {
        ASSERT_EQ(writer.exec("INSERT INTO t VALUES(randomblob(6000))"), SQLITE_OK);
        checkpoints.noteChange();
    }
    checkpoints.stop();
    EXPECT_GT(checkpoints.restartRuns(), 0);
    // Well under what the writes would leave without checkpoints; how far
    // under depends on how often a busy machine lets the thread run.
    EXPECT_LT(std::filesystem::file_size(tmp.path / "t.db-wal"), 56u << 20);
}

// Between the high-water mark and the bound the journal is started again
// only once the writes pause, never while they stream in.
TEST(Checkpointer, PastTheHighWaterMarkTheJournalIsResetInTheNextPause) {
    store_testing::TempFolder tmp;
    const auto db = tmp.path / "t.db";
    Connection writer;
    openWriter(writer, db);
    CheckpointPlan plan;
    plan.interval = 250ms;  // long beside any stall of a loaded machine
    plan.highWaterFrames = 16;
    plan.boundFrames = 1 << 30;
    plan.changesBeforeEarlyRun = 1 << 30;
    Checkpointer checkpoints(db, plan);
    // Many pages, written without a pause of an interval.
    const auto end = std::chrono::steady_clock::now() + 1000ms;
    while (std::chrono::steady_clock::now() < end)
        ASSERT_EQ(writer.exec("INSERT INTO t VALUES(randomblob(6000))"), SQLITE_OK);
    EXPECT_EQ(checkpoints.restartRuns(), 0);
    // The pause: the reset copies back every page first, which a busy
    // machine may take seconds over.
    const auto giveUp = std::chrono::steady_clock::now() + 30s;
    while (checkpoints.restartRuns() == 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(50ms);
    checkpoints.stop();
    EXPECT_GT(checkpoints.restartRuns(), 0);
}

} // namespace
} // namespace ludramek::sqlite
