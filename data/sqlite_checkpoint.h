// Checkpoints of a data folder's journal, off the path of the writes
// (internal to data/).
//
// The workstation connections never checkpoint (wal_autocheckpoint=0): a
// checkpoint copies the journal into the database and waits for the disk,
// which a cashier's touch must not wait for. Instead each store runs this
// thread on a connection of its own:
//  - every `interval`, and whenever this process has made many changes, a
//    PASSIVE checkpoint copies what the journal holds without taking any lock
//    a writer needs; once everything is copied the next writer starts the
//    journal again from its beginning;
//  - a journal that a steady stream of writes keeps from ever being copied
//    whole grows past `highWaterFrames`: then a RESTART checkpoint, right
//    after a passive one has copied nearly everything, holds the writers for
//    the rest only (a few milliseconds at most: it gives up when readers
//    keep it waiting), and the journal starts again. journal_size_limit cuts
//    the file back after that.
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

struct CheckpointPlan {
    std::chrono::milliseconds interval{100};
    int highWaterFrames = 4096;      // 16 MB of 4 kB pages
    int changesBeforeEarlyRun = 2048; // changes of this process that wake the thread early
    std::chrono::milliseconds restartWait{4};   // the longest a RESTART waits for readers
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
    void stop();

    // Checkpoints done so far (passive and restart), for tests.
    long passiveRuns() const { return passive_; }
    long restartRuns() const { return restarts_; }

private:
    void run();
    void checkpointOnce();

    CheckpointPlan plan_;
    Connection conn_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool poked_ = false;
    std::atomic<int> changes_{0};
    std::atomic<long> passive_{0}, restarts_{0};
    std::thread thread_;
};

} // namespace ludramek::sqlite
