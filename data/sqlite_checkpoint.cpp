#include "data/sqlite_checkpoint.h"

#include <stdexcept>

namespace ludramek::sqlite {

Checkpointer::Checkpointer(const std::filesystem::path& databaseFile, CheckpointPlan plan) : plan_(plan) {
    if (conn_.open(databaseFile, OpenFile::Existing, plan_.restartWait) != SQLITE_OK)
        throw std::runtime_error("No se pudo abrir " + databaseFile.string() + ": " + conn_.lastError());
    conn_.exec("PRAGMA wal_autocheckpoint=0");
    thread_ = std::thread([this] { run(); });
}

Checkpointer::~Checkpointer() { stop(); }

void Checkpointer::noteChange() {
    if (changes_.fetch_add(1, std::memory_order_relaxed) + 1 < plan_.changesBeforeEarlyRun) return;
    changes_.store(0, std::memory_order_relaxed);
    {
        std::lock_guard lock(mutex_);
        poked_ = true;
    }
    wake_.notify_one();
}

void Checkpointer::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void Checkpointer::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        wake_.wait_for(lock, plan_.interval, [this] { return stopping_ || poked_; });
        if (stopping_) break;
        poked_ = false;
        lock.unlock();
        checkpointOnce();
        lock.lock();
    }
}

void Checkpointer::checkpointOnce() {
    int logFrames = 0, copied = 0;
    const int rc = sqlite3_wal_checkpoint_v2(conn_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
    if (rc != SQLITE_OK) return;   // another process's checkpoint is under way, or the disk failed: next time
    ++passive_;
    if (logFrames < plan_.highWaterFrames) return;
    // Only what was committed during the passive run is left to copy.
    if (sqlite3_wal_checkpoint_v2(conn_.get(), nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr) == SQLITE_OK)
        ++restarts_;
}

} // namespace ludramek::sqlite
