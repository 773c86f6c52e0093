#include "data/record_locks.h"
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

} // namespace ludramek
