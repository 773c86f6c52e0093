// Checkpoints of a data folder's journal, off the path of the writes
// (internal to data/).
//
// The workstation connections never checkpoint (wal_autocheckpoint=0): a
// checkpoint copies the journal into the database and waits for the disk,
// which a cashier's touch must not wait for (a write that checkpointed took
// over 100 ms). Instead each store runs this thread on a connection of its
// own:
//  - every `interval`, and whenever this process has made many changes, a
//    PASSIVE checkpoint copies what the journal holds without taking any lock
//    a writer needs. Once everything is copied, the next writer starts the
//    journal again from its beginning: with the pauses of a day's work the
//    journal stays a few pages long.
//  - a stream of writes without any pause keeps that from happening, and the
//    journal grows. A RESTART checkpoint starts it again: it holds the
//    writers while it copies what is left and flushes the journal and the
//    database (two disk flushes, which a busy disk may make 100 ms), and
//    gives up rather than wait more than `restartWait` for readers. Past
//    `highWaterFrames` the thread runs one in the first idle gap (an
//    interval in which the journal did not grow), so a burst of writes
//    never waits for it; past `boundFrames` it runs passive ones back to
//    back until one finds little written since the one before, and a
//    RESTART even inside a burst. Meanwhile this process's writers pause a
//    moment between their transactions (pace()): a stream of writes faster
//    than the disk takes the copies would otherwise leave the RESTART a
//    large rest to copy and flush while it holds them. So the journal file
//    stays within about `boundFrames` pages, and no single write waits long.
// The journal file keeps the size it reached (truncating a large file inside
// a write stalled it for 100 ms); the last connection to close removes it.
// Stopping joins the thread; a checkpoint under way finishes first.
#pragma once
#include "data/sqlite_db.h"
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace ludramek::sqlite {

// Flushes the journal of `databaseFile` to the disk: what synchronous=FULL
// does at a commit, for a commit made at NORMAL. True when it is flushed
// (or there is no journal).
bool syncJournal(const std::filesystem::path& databaseFile);

struct CheckpointPlan {
    std::chrono::milliseconds interval{100};
    int highWaterFrames = 4096;      // 64 MB of 16 kB pages: reset in the next idle gap
    int boundFrames = 16384;         // 256 MB of 16 kB pages: reset even inside a burst
    int restartFrames = 64;          // what a restart may be left to copy
    int catchUpRounds = 8;           // passive runs before a restart at most
    int changesBeforeEarlyRun = 2048; // changes of this process that wake the thread early
    // A RESTART first waits for a moment between two writes to take the
    // writers' lock (holding nothing, it may wait long), then, holding it,
    // for the readers (which it must not wait for long).
    std::chrono::milliseconds lockWait{500};
    std::chrono::milliseconds restartWait{4};
    std::chrono::milliseconds paceWait{2};   // a writer's pause between transactions meanwhile
};

class Checkpointer {
public:
    // Starts the thread on `databaseFile`, which must exist already.
    // Throws std::runtime_error when its connection cannot be opened.
    Checkpointer(const std::filesystem::path& databaseFile, CheckpointPlan plan = {});
    ~Checkpointer();   // stop()
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    // Called for each change this process makes: cheap, wakes the thread
    // once enough have piled up.
    void noteChange();
    // Called by a writer between its transactions: while the journal is past
    // its bound and the thread catches up, waits `paceWait`, so that a stream
    // of writes yields to the copying a little at every write instead of
    // all at once at the restart.
    void pace() const;
    void stop();

    // Restart checkpoints done so far, for tests.
    long restartRuns() const { return restarts_; }

private:
    void run();
    void checkpointOnce();
    static int busyWait(void* self, int count);

    CheckpointPlan plan_;
    Connection conn_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool poked_ = false;
    std::atomic<int> changes_{0};
    std::atomic<long> restarts_{0};
    std::atomic<bool> catchingUp_{false};   // past the bound, until the restart
    int lastFrames_ = 0;   // the journal's frames at the last run (the thread's own)
    std::thread thread_;
    // The waits of the current checkpoint call (busyWait).
    std::chrono::steady_clock::time_point waitSince_, lastWait_;
    bool holdingWriters_ = false;
};

} // namespace ludramek::sqlite
