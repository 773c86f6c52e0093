// Record locks that belong to one connection of a record file and hold across
// processes: one byte of a lock file beside the database per (file, primary
// key), locked with an open-file-description lock (F_OFD_SETLK). Every
// connection opens the lock file itself, so two connections of one process
// conflict like two workstations do, and the kernel drops every hold of a
// process that ends, however it ends.
#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <unordered_map>
#include <string_view>
#include <unordered_set>

namespace ludramek {

// The lock file's name in the data folder.
inline constexpr const char* kRecordLocksFile = "ludramek.locks";

// Where a file's records lock: a window of 2^40 bytes picked by a hash of
// the file name (ASCII upper case, as file names are matched).
struct LockWindow {
    std::uint64_t start = 0;
    std::uint64_t length = 0;
    bool operator==(const LockWindow&) const = default;
};
LockWindow recordLockWindow(std::string_view fileName);

// The byte offset of a record's lock: inside its file's window, at a 40-bit
// hash of the primary key bytes. Every offset is below 2^63 - 1.
std::uint64_t recordLockOffset(std::string_view fileName, std::string_view primaryKey);

// The outcome of taking a record's hold without waiting.
enum class HoldResult { Taken, AlreadyHeld, HeldByOther, Error };

class RecordLocks {
public:
    RecordLocks() = default;
    ~RecordLocks() { close(); }
    RecordLocks(const RecordLocks&) = delete;
    RecordLocks& operator=(const RecordLocks&) = delete;

    // Opens (creating) the lock file for the records of one file, whose
    // offsets lie in `window`; false when it cannot. `holdsTaken` is the
    // folder's count of holds taken, in memory every process shares (or
    // null); every hold() counts itself there once the kernel gave it.
    bool open(const std::filesystem::path& lockFile, LockWindow window = {}, std::uint64_t* holdsTaken = nullptr);
    // Closes the lock file, which releases every hold of this connection.
    void close();
    bool isOpen() const { return fd_ >= 0; }

    using Result = HoldResult;
    // Takes the record's lock without waiting.
    Result hold(std::uint64_t offset);
    // True when another connection (of any process) holds the record.
    //
    // With a window and a count of holds, the kernel is asked about the
    // whole window when the count has moved since it was last asked, and a
    // window nobody else held is taken as still free while the count stays:
    // a hold taken after that asking counts itself as soon as the kernel
    // gave it, so the answer is the one a test of the record itself would
    // have given when the count was read. Removing many records of a file
    // nobody else touches then asks the kernel once instead of once per
    // record.
    bool heldByOther(std::uint64_t offset);
    bool holds(std::uint64_t offset) const { return held_.count(offset) != 0; }
    // Releases one record.
    void release(std::uint64_t offset);
    // Releases every record this connection holds.
    void releaseAll();

private:
    bool lockedByOther(std::uint64_t start, std::uint64_t length) const;
    int fd_ = -1;
    std::unordered_set<std::uint64_t> held_;
    LockWindow window_;
    std::uint64_t* holdsTaken_ = nullptr;
    // What the kernel said of the window when the count of holds was
    // windowAsOf_ (a window held elsewhere is asked about again only once
    // the count moves: until then each record is asked about).
    bool windowTested_ = false;
    bool windowFree_ = false;
    std::uint64_t windowAsOf_ = 0;
};

// The marks of the record holds a workstation's units of work take on one
// machine (a server's are pg_unit_marks.h): one byte per record in the lock
// file, past every file's window, locked shared through one open file of
// the workstation's store, so that the marks of its connections are its
// own and never make it wait. Another workstation that finds a hold
// refused, or a record free but marked, waits for the mark to go, in the
// kernel's lock wait, then takes the record as the unit left it.
class RecordMarks {
public:
    RecordMarks() = default;
    ~RecordMarks() { close(); }
    RecordMarks(const RecordMarks&) = delete;
    RecordMarks& operator=(const RecordMarks&) = delete;

    // The lock file of the folder; opened at the first mark or look.
    void use(std::filesystem::path lockFile) { lockFile_ = std::move(lockFile); }
    void close();
    // Where the mark of a record lies: a 40-bit hash of (file, primary
    // key) past the last window; two records whose marks share a byte
    // only wait for each other.
    static std::uint64_t offsetOf(std::string_view fileName, std::string_view primaryKey);
    // Marks the record once more (shared; a count of marks per byte);
    // false when the lock file cannot be used.
    bool mark(std::uint64_t offset);
    // One mark of the record goes; the byte is let go with the last.
    void unmark(std::uint64_t offset);
    // Every mark goes.
    void unmarkAll();
    // True when another workstation marks the record.
    bool markedElsewhere(std::uint64_t offset);
    // Waits until no other workstation marks the record, up to `bound`,
    // calling `tick` every `every` while it waits.
    enum class Wait { Done, TimedOut, Failed };
    Wait waitOut(std::uint64_t offset, std::chrono::milliseconds bound, std::chrono::milliseconds every,
                 const std::function<void()>& tick);
    // Moves whenever every mark went at once (unmarkAll): a mark counted
    // before is no longer one to unmark().
    std::uint64_t generation() const { return generation_; }

private:
    bool ready();
    std::filesystem::path lockFile_;
    int fd_ = -1;
    std::unordered_map<std::uint64_t, int> marks_;   // marks by byte
    std::uint64_t generation_ = 0;
};

} // namespace ludramek
