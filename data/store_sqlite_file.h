// One connection to one record file of the SQLite store (internal to data/):
// the table's statements and the kernel's record locks under the shared
// record-file semantics (store_record_file.h).
#pragma once
#include "data/record_locks.h"
#include "data/store_record_file.h"
#include "data/store_sqlite.h"
#include <cerrno>
#include <optional>
#include <unordered_map>
#include <vector>

namespace ludramek::sqlite_store {

// The kernel's record locks (record_locks.h) of one record file. A hold
// taken inside a unit of work is marked as the unit's before it is taken
// (RecordMarks); another workstation that meets the record held with a
// mark, or free but marked, waits for the mark, told as a busy folder's
// wait is, and then takes the record as the unit left it. The mark stays
// while the hold does, and through the unit when the hold is let go inside
// it; it goes with the hold after the unit, and when the workstation waits
// for its user or for another workstation's transaction.
class KernelHolds : public RecordHolds {
public:
    KernelHolds(Database& db, std::string fileName)
        : db_(db), lockFile_(db.lockFile()), file_(std::move(fileName)), holdsTaken_(db.holdsTaken()) {}
    bool open() override {
        const bool opened = locks_.open(lockFile_, recordLockWindow(file_), holdsTaken_);
        openErrno_ = opened ? 0 : errno;
        return opened;
    }
    // A full disk or a read-only folder as the database's own files tell
    // them; any other failure is the lock file's (made a folder, say).
    std::optional<StoreFault> openFault() const override {
        const StoreFault fault = faultOf(SQLITE_CANTOPEN, openErrno_);
        return fault == StoreFault::Damaged ? StoreFault::LocksFile : fault;
    }
    void close() override {
        locks_.close();
        dropMarks();
    }
    HoldResult hold(const std::string& primaryKey) override;
    bool heldByOther(const std::string& primaryKey) override { return locks_.heldByOther(offset(primaryKey)); }
    void release(const std::string& primaryKey) override {
        locks_.release(offset(primaryKey));
        dropMark(primaryKey);
    }
    void releaseAll() override {
        locks_.releaseAll();
        dropMarks();
    }
    bool stillHolds(const std::string& primaryKey) override { return locks_.holds(offset(primaryKey)); }

private:
    std::uint64_t offset(const std::string& primaryKey) const { return recordLockOffset(file_, primaryKey); }
    // After a take that found the record marked by another workstation:
    // once the mark went the record taken is kept, one found held is taken
    // once more.
    HoldResult waitOutMark(const std::string& primaryKey, HoldResult taken);
    void dropMark(const std::string& primaryKey);
    void dropMarks();
    Database& db_;
    std::filesystem::path lockFile_;
    std::string file_;
    std::uint64_t* holdsTaken_;
    RecordLocks locks_;
    int openErrno_ = 0;   // what the last failed open() met
    // The records this connection marked, by primary key, as of the marks'
    // generation `marksOf_`.
    std::unordered_map<std::string, std::uint64_t> marked_;
    std::uint64_t marksOf_ = 0;
};

class SqliteRecordFile : public KeyedRecordFile {
public:
    SqliteRecordFile(std::shared_ptr<Database> db, const FileDef& def, const std::string& fileName);
    ~SqliteRecordFile() override { closeIfOpen(); }

private:
    Found attach(OpenMode mode) override;
    void detach() override { table_.reset(); }
    bool ready() override;
    // Reads whole records, which cost nothing to carry here (the walk cuts
    // them to the fields asked for).
    bool fetch(KeyQuery q, int keyIndex, std::string_view key, std::int64_t seq, int limit, const Having& only,
               const Fields& fields, std::vector<Row>& rows, ChangeMark& mark) override;
    ChangeMark changeMark() override;
    std::optional<std::uint64_t> heldEpoch() const override { return db_->unitEnds(); }
    bool viewed() const override;
    const char* insertRow(const std::string& bytes, std::string_view stored) override;
    const char* insertRows(const std::vector<std::string>& bytes, const std::vector<std::string>& stored) override;
    const char* updateRow(const std::string& primaryKey, const std::string& bytes, std::string_view stored) override;
    const char* deleteRow(const std::string& primaryKey) override;
    const char* moveRows(const KeySpans& spans, KeyedRecordFile* to, bool keep) override;
    // moveRows() of one span.
    const char* moveSpan(const std::string& lowest, const std::string& highest, SqliteRecordFile* to, bool keep);
    // Inserts into `to` copies of the records from `lowest` to `highest`;
    // false when one is refused (`status` says DUPLICATE_KEY for a key `to`
    // has) or cannot be written, the copies before it then still there.
    bool copyRows(const std::string& lowest, const std::string& highest, SqliteRecordFile& to, const char*& status);
    // The table's highest row id (0 when empty), and the removal of the rows
    // above one: what takes back the copies a failed copyRows() left.
    std::optional<std::int64_t> lastId();
    bool removeAbove(std::int64_t id);
    bool heldByOtherWithin(const std::string& lowest, const std::string& highest) override;
    RecordHolds& holds() override { return holds_; }
    StoreFault backendFault() const override { return fault_; }
    // Notes what the failure `rc` came from; the status "30".
    const char* failed(int rc);

    std::shared_ptr<Database> db_;
    std::shared_ptr<Table> table_;
    KernelHolds holds_;
    std::vector<std::string> keys_;   // the keys of the record being written
    StoreFault fault_ = StoreFault::Damaged;   // what the last failure came from
};

} // namespace ludramek::sqlite_store
