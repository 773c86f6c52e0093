#include "data/record_locks.h"
#include "data/kernel_lock_wait.h"
#include "data/safe_file.h"
#include "data/stored_record.h"
#include "data/text1252.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace ludramek {

namespace {

constexpr int kKeyBits = 40;
constexpr std::uint64_t kWindowLength = std::uint64_t(1) << kKeyBits;
// The last window ends at 2^63 - 2^40, well below the largest offset a lock
// may reach.
constexpr std::uint64_t kWindows = (std::uint64_t(1) << (63 - kKeyBits)) - 1;

// FNV-1a, then a final avalanche so that neighbouring inputs spread over
// the whole range.
class Hash {
public:
    void mix(unsigned char c) {
        h_ ^= c;
        h_ *= 0x100000001b3ULL;
    }
    std::uint64_t value() const { return finalMix64(h_); }

private:
    std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

} // namespace

LockWindow recordLockWindow(std::string_view fileName) {
    Hash h;
    for (char c : fileName) h.mix(static_cast<unsigned char>(upper1252(c)));
    return {(h.value() % kWindows) << kKeyBits, kWindowLength};
}

std::uint64_t recordLockOffset(std::string_view fileName, std::string_view primaryKey) {
    Hash h;
    for (unsigned char c : primaryKey) h.mix(c);
    return recordLockWindow(fileName).start + (h.value() & (kWindowLength - 1));
}

bool RecordLocks::open(const std::filesystem::path& lockFile, LockWindow window, std::uint64_t* holdsTaken) {
    close();
    WritableFile file(lockFile, WritableFile::Opening::Kept);
    fd_ = file.release();
    // What the failed opening met; a refused one (a link, a folder in the
    // lock file's place) is the lock file's own fault, but for a file this
    // process may not write, which the system refused as it refuses the
    // database's own files.
    const FileOutcome& outcome = file.outcome();
    if (fd_ < 0)
        errno = outcome.kind == FileOutcome::Kind::ReadOnly ? EACCES : outcome.refused() ? EINVAL : outcome.error;
    window_ = window;
    holdsTaken_ = window.length ? holdsTaken : nullptr;
    windowTested_ = false;
    return fd_ >= 0;
}

void RecordLocks::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    held_.clear();
}

namespace {

struct flock byteLocks(short type, std::uint64_t start, std::uint64_t length) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(start);
    fl.l_len = off_t(length);
    fl.l_pid = 0;   // required by F_OFD_* commands
    return fl;
}

} // namespace

RecordLocks::Result RecordLocks::hold(std::uint64_t offset) {
    if (fd_ < 0) return Result::Error;
    if (held_.count(offset)) return Result::AlreadyHeld;
    struct flock fl = byteLocks(F_WRLCK, offset, 1);
    if (::fcntl(fd_, F_OFD_SETLK, &fl) == 0) {
        held_.insert(offset);
        if (holdsTaken_) __atomic_fetch_add(holdsTaken_, 1, __ATOMIC_SEQ_CST);
        return Result::Taken;
    }
    if (errno == EAGAIN || errno == EACCES) return Result::HeldByOther;
    return Result::Error;
}

bool RecordLocks::lockedByOther(std::uint64_t start, std::uint64_t length) const {
    struct flock fl = byteLocks(F_WRLCK, start, length);
    if (::fcntl(fd_, F_OFD_GETLK, &fl) != 0) return false;
    return fl.l_type != F_UNLCK;
}

bool RecordLocks::heldByOther(std::uint64_t offset) {
    if (fd_ < 0 || held_.count(offset)) return false;
    if (holdsTaken_) {
        const std::uint64_t taken = __atomic_load_n(holdsTaken_, __ATOMIC_SEQ_CST);
        if (!windowTested_ || taken != windowAsOf_) {
            windowFree_ = !lockedByOther(window_.start, window_.length);
            windowTested_ = true;
            windowAsOf_ = taken;
        }
        if (windowFree_) return false;
    }
    return lockedByOther(offset, 1);
}

void RecordLocks::release(std::uint64_t offset) {
    if (fd_ < 0 || !held_.erase(offset)) return;
    struct flock fl = byteLocks(F_UNLCK, offset, 1);
    ::fcntl(fd_, F_OFD_SETLK, &fl);
}

void RecordLocks::releaseAll() {
    if (fd_ < 0 || held_.empty()) return;
    struct flock fl = byteLocks(F_UNLCK, 0, 0);   // the whole file
    ::fcntl(fd_, F_OFD_SETLK, &fl);
    held_.clear();
}

// The marks lie in the 2^40 bytes past the last window.
std::uint64_t RecordMarks::offsetOf(std::string_view fileName, std::string_view primaryKey) {
    Hash h;
    for (char c : fileName) h.mix(static_cast<unsigned char>(upper1252(c)));
    h.mix(0);
    for (unsigned char c : primaryKey) h.mix(c);
    return (kWindows << kKeyBits) + (h.value() & (kWindowLength - 2));
}

bool RecordMarks::ready() {
    if (fd_ >= 0) return true;
    if (lockFile_.empty()) return false;
    WritableFile file(lockFile_, WritableFile::Opening::Kept);
    fd_ = file.release();
    return fd_ >= 0;
}

void RecordMarks::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    marks_.clear();
}

// A workstation waiting for the mark holds the byte for a moment: the mark
// waits for it.
bool RecordMarks::mark(std::uint64_t offset) {
    if (marks_.count(offset)) {
        ++marks_[offset];
        return true;
    }
    if (!ready()) return false;
    struct flock fl = byteLocks(F_RDLCK, offset, 1);
    if (::fcntl(fd_, F_OFD_SETLKW, &fl) != 0) return false;
    marks_[offset] = 1;
    return true;
}

void RecordMarks::unmark(std::uint64_t offset) {
    const auto it = marks_.find(offset);
    if (it == marks_.end() || --it->second > 0) return;
    marks_.erase(it);
    struct flock fl = byteLocks(F_UNLCK, offset, 1);
    ::fcntl(fd_, F_OFD_SETLK, &fl);
}

void RecordMarks::unmarkAll() {
    ++generation_;
    for (const auto& [offset, count] : marks_) {
        struct flock fl = byteLocks(F_UNLCK, offset, 1);
        ::fcntl(fd_, F_OFD_SETLK, &fl);
    }
    marks_.clear();
}

bool RecordMarks::markedElsewhere(std::uint64_t offset) {
    if (!ready()) return false;
    struct flock fl = byteLocks(F_WRLCK, offset, 1);
    return ::fcntl(fd_, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
}

// The wait takes the byte through this workstation's own open file, then
// lets it go: back to its own mark when it had one.
RecordMarks::Wait RecordMarks::waitOut(std::uint64_t offset, std::chrono::milliseconds bound,
                                       std::chrono::milliseconds every, const std::function<void()>& tick) {
    if (!ready()) return Wait::Failed;
    const LockWait how = waitForWriteLock(fd_, offset, bound, every, tick);
    if (how == LockWait::Got) {
        struct flock fl = byteLocks(marks_.count(offset) ? F_RDLCK : F_UNLCK, offset, 1);
        ::fcntl(fd_, F_OFD_SETLK, &fl);
        return Wait::Done;
    }
    return how == LockWait::TimedOut ? Wait::TimedOut : Wait::Failed;
}

} // namespace ludramek
