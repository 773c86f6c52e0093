// One connection to one record file of the SQLite store (internal to data/).
#pragma once
#include "data/record_locks.h"
#include "data/store.h"
#include "data/store_sqlite.h"
#include <vector>

namespace ludramek::sqlite_store {

class SqliteRecordFile : public RecordFile {
public:
    SqliteRecordFile(std::shared_ptr<Database> db, const FileDef& def, const std::string& fileName);
    ~SqliteRecordFile() override;

    const FileDef& def() const override { return def_; }
    const std::string& status() const override { return status_; }
    void open(OpenMode mode) override;
    void close() override;
    bool isOpen() const override { return open_; }
    void read(Record& rec, int keyIndex = 0) override;
    void start(const Record& rec, int keyIndex, StartCond cond) override;
    void readNext(Record& rec) override;
    void readPrevious(Record& rec) override;
    void write(const Record& rec) override;
    void rewrite(const Record& rec) override;
    void remove(const Record& rec) override;
    void unlock() override;

private:
    // A row as a read statement yields it.
    struct Row {
        std::string rec;
        std::string key;      // the key of reference's bytes
        std::int64_t seq = 0; // its write sequence (0 on the primary key)
        bool duplicateFollows = false;
    };
    // Runs a read statement of the current table bound to (key, seq) and
    // appends up to `limit` rows; false on a database error.
    bool fetch(Query q, int keyIndex, std::string_view key, std::int64_t seq, int limit, std::vector<Row>& rows);
    // One row (the first that qualifies); None when there is none.
    enum class Fetch { Row, None, Error };
    Fetch fetchOne(Query q, int keyIndex, std::string_view key, std::int64_t seq, Row& row);
    sqlite::Stmt& boundRead(Query q, int keyIndex, std::string_view key, std::int64_t seq, int limit);
    static void takeRow(sqlite::Stmt& st, Row& row);
    // The position read next/previous continue from.
    enum class Position {
        None,     // no valid position ("46")
        Before,   // at a record not yet read (after open or start): next/previous return it
        At,       // at the last record read: next/previous move on from it
    };
    // Walks one record along the current key; `forward` picks the direction.
    void readAlong(Record& rec, bool forward);
    // The next row of the walk: from the rows read ahead while nothing has
    // changed, else from a new query. `seen` is the change count before the
    // row was read.
    Fetch nextRow(bool forward, Row& row, std::uint64_t& seen);
    void dropAhead();
    // Takes the lock of a record read through an input-output connection.
    // On Held, `row.rec` holds the record as it is now that it is held.
    enum class Hold { Held, Other, Gone, Error };
    Hold holdRecord(Row& row, std::uint64_t seen);
    void moveTo(Position p, const Row& row);
    bool checkOpen(bool forRead);
    bool usable();   // the table is still the one opened
    void set(const char* status) { status_ = status; }
    void setDbError();
    std::string padded(const Record& rec) const;

    std::shared_ptr<Database> db_;
    const FileDef& def_;
    std::string name_;      // canonical file name
    std::shared_ptr<Table> table_;
    RecordLocks locks_;
    std::string status_ = "00";
    bool open_ = false;
    OpenMode mode_ = OpenMode::Input;

    int keyRef_ = 0;
    Position pos_ = Position::None;
    std::string posKey_;
    std::int64_t posSeq_ = 0;

    // Rows read ahead of the position by the last walk query.
    std::vector<Row> ahead_;
    size_t aheadNext_ = 0;
    bool aheadForward_ = true;
    std::uint64_t aheadSeen_ = 0;
    int batch_ = 0;   // rows the next walk query reads ahead (grows along a walk)
};

} // namespace ludramek::sqlite_store
