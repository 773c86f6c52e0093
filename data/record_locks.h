// Record locks that belong to one connection of a record file and hold across
// processes: one byte of a lock file beside the database per (file, primary
// key), locked with an open-file-description lock (F_OFD_SETLK). Every
// connection opens the lock file itself, so two connections of one process
// conflict like two workstations do, and the kernel drops every hold of a
// process that ends, however it ends.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <unordered_set>

namespace ludramek {

// The byte offset of a record's lock: a 63-bit hash of the file name (ASCII
// upper case, as file names are matched) and the primary key bytes.
std::uint64_t recordLockOffset(std::string_view fileName, std::string_view primaryKey);

// The outcome of taking a record's hold without waiting.
enum class HoldResult { Taken, AlreadyHeld, HeldByOther, Error };

class RecordLocks {
public:
    RecordLocks() = default;
    ~RecordLocks() { close(); }
    RecordLocks(const RecordLocks&) = delete;
    RecordLocks& operator=(const RecordLocks&) = delete;

    // Opens (creating) the lock file; false when it cannot.
    bool open(const std::filesystem::path& lockFile);
    // Closes the lock file, which releases every hold of this connection.
    void close();
    bool isOpen() const { return fd_ >= 0; }

    using Result = HoldResult;
    // Takes the record's lock without waiting.
    Result hold(std::uint64_t offset);
    // True when another connection (of any process) holds the record.
    bool heldByOther(std::uint64_t offset) const;
    bool holds(std::uint64_t offset) const { return held_.count(offset) != 0; }
    // Releases one record.
    void release(std::uint64_t offset);
    // Releases every record this connection holds.
    void releaseAll();

private:
    int fd_ = -1;
    std::unordered_set<std::uint64_t> held_;
};

} // namespace ludramek
