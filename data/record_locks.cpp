#include "data/record_locks.h"
#include "data/text1252.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace ludramek {

std::uint64_t recordLockOffset(std::string_view fileName, std::string_view primaryKey) {
    // FNV-1a over the upper-cased name, a separator and the key, then a
    // final avalanche so that neighbouring keys spread over the whole range.
    std::uint64_t h = 0xcbf29ce484222325ULL;
    auto mix = [&h](unsigned char c) {
        h ^= c;
        h *= 0x100000001b3ULL;
    };
    for (char c : fileName) mix(static_cast<unsigned char>(upper1252(c)));
    mix(0);
    mix(0xFF);
    for (unsigned char c : primaryKey) mix(c);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    // One byte at [h, h+1) must fit below 2^63 - 1.
    return h % 0x7FFFFFFFFFFFFFFEULL;
}

bool RecordLocks::open(const std::filesystem::path& lockFile) {
    close();
    fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    return fd_ >= 0;
}

void RecordLocks::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    held_.clear();
}

namespace {

struct flock byteLock(short type, std::uint64_t offset) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(offset);
    fl.l_len = 1;
    fl.l_pid = 0;   // required by F_OFD_* commands
    return fl;
}

} // namespace

RecordLocks::Result RecordLocks::hold(std::uint64_t offset) {
    if (fd_ < 0) return Result::Error;
    if (held_.count(offset)) return Result::AlreadyHeld;
    struct flock fl = byteLock(F_WRLCK, offset);
    if (::fcntl(fd_, F_OFD_SETLK, &fl) == 0) {
        held_.insert(offset);
        return Result::Taken;
    }
    if (errno == EAGAIN || errno == EACCES) return Result::HeldByOther;
    return Result::Error;
}

bool RecordLocks::heldByOther(std::uint64_t offset) const {
    if (fd_ < 0 || held_.count(offset)) return false;
    struct flock fl = byteLock(F_WRLCK, offset);
    if (::fcntl(fd_, F_OFD_GETLK, &fl) != 0) return false;
    return fl.l_type != F_UNLCK;
}

void RecordLocks::release(std::uint64_t offset) {
    if (fd_ < 0 || !held_.erase(offset)) return;
    struct flock fl = byteLock(F_UNLCK, offset);
    ::fcntl(fd_, F_OFD_SETLK, &fl);
}

void RecordLocks::releaseAll() {
    if (fd_ < 0 || held_.empty()) return;
    struct flock fl {};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;   // the whole file
    ::fcntl(fd_, F_OFD_SETLK, &fl);
    held_.clear();
}

} // namespace ludramek
