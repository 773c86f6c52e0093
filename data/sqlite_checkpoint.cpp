#include "data/sqlite_checkpoint.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace ludramek::sqlite {

bool syncJournal(const std::filesystem::path& databaseFile) {
    const std::string journal = databaseFile.string() + "-wal";
    const int fd = ::open(journal.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT;
    const bool flushed = ::fsync(fd) == 0;
    ::close(fd);
    return flushed;
}

Checkpointer::Checkpointer(const std::filesystem::path& databaseFile, CheckpointPlan plan) : plan_(plan) {
    if (conn_.open(databaseFile, OpenFile::Existing, plan_.restartWait) != SQLITE_OK)
        throw std::runtime_error("No se pudo abrir " + databaseFile.string() + ": " + conn_.lastError());
    // The connection learns the journal is a WAL one as it reads the
    // database: until then a checkpoint does nothing.
    if (!conn_.setPragma("journal_mode", "WAL", "wal") || !conn_.setPragma("wal_autocheckpoint", "0", "0"))
        throw std::runtime_error("No se pudo abrir " + databaseFile.string() + ": " + conn_.lastError());
    sqlite3_busy_handler(conn_.get(), &Checkpointer::busyWait, this);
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

void Checkpointer::pace() const {
    if (catchingUp_.load(std::memory_order_relaxed)) std::this_thread::sleep_for(plan_.paceWait);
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

int Checkpointer::busyWait(void* self, int count) {
    auto* c = static_cast<Checkpointer*>(self);
    const auto now = std::chrono::steady_clock::now();
    // A RESTART waits first for the writers' lock; then it copies (a disk
    // flush at least, a gap between two waits) and waits for the readers.
    if (count == 0) {
        c->waitSince_ = now;
        c->holdingWriters_ = false;
    } else if (!c->holdingWriters_ && now - c->lastWait_ > std::chrono::milliseconds(1)) {
        c->waitSince_ = now;
        c->holdingWriters_ = true;
    }
    if (now - c->waitSince_ > (c->holdingWriters_ ? c->plan_.restartWait : c->plan_.lockWait)) return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(20));
    c->lastWait_ = std::chrono::steady_clock::now();
    return 1;
}

void Checkpointer::checkpointOnce() {
    int logFrames = 0, copied = 0;
    if (sqlite3_wal_checkpoint_v2(conn_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied) != SQLITE_OK)
        return;   // another process's checkpoint is under way, or the disk failed: next time
    const bool idle = logFrames == lastFrames_;
    lastFrames_ = logFrames;
    if (logFrames < plan_.highWaterFrames || (!idle && logFrames < plan_.boundFrames)) return;
    // Inside a burst, passive runs again until one finds little written
    // since the one before (what came in while it copied and flushed): the
    // restart holds the writers while it copies and flushes that rest. The
    // writers of this process pace themselves meanwhile (pace()).
    catchingUp_ = logFrames >= plan_.boundFrames;
    for (int round = 0, grown = logFrames; round < plan_.catchUpRounds && grown > plan_.restartFrames; ++round) {
        const int before = logFrames;
        if (sqlite3_wal_checkpoint_v2(conn_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied) !=
            SQLITE_OK) {
            catchingUp_ = false;
            return;
        }
        grown = logFrames - before;
    }
    if (sqlite3_wal_checkpoint_v2(conn_.get(), nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr) == SQLITE_OK) {
        ++restarts_;
        lastFrames_ = 0;
    }
    catchingUp_ = false;
}

} // namespace ludramek::sqlite
