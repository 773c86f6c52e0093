// One connection to one record file of the store on a server (internal to
// data/).
#pragma once
#include "data/store.h"
#include "data/store_pg.h"
#include <unordered_set>

namespace ludramek::pg_store {

// Record locks of one record-file connection: advisory locks of a server
// connection of their own, taken without waiting, released with it.
class AdvisoryLocks {
public:
    bool open(const std::string& conninfo) { return conn_.connect(conninfo); }
    void close();
    enum class Result { Taken, AlreadyHeld, HeldByOther, Error };
    Result hold(std::int64_t key);
    bool heldByOther(std::int64_t key);
    void release(std::int64_t key);
    void releaseAll();

private:
    bool tryLock(std::int64_t key, bool& got);
    pg::Connection conn_;
    std::unordered_set<std::int64_t> held_;
};

class PgRecordFile : public RecordFile {
public:
    PgRecordFile(std::shared_ptr<Database> db, const FileDef& def, const std::string& fileName);
    ~PgRecordFile() override;

    const FileDef& def() const override { return def_; }
    const std::string& status() const override { return status_; }
    void open(OpenMode mode) override;
    void close() override;
    bool isOpen() const override { return open_; }
    void read(Record& rec, int keyIndex = 0) override;
    void start(const Record& rec, int keyIndex, StartCond cond) override;
    void readNext(Record& rec) override { readAlong(rec, true); }
    void readPrevious(Record& rec) override { readAlong(rec, false); }
    void write(const Record& rec) override;
    void rewrite(const Record& rec) override;
    void remove(const Record& rec) override;
    void unlock() override;

private:
    struct Row {
        std::string rec, key;
        std::int64_t seq = 0;
        bool duplicateFollows = false;
    };
    enum class Query { Equal, After, From, Before, UpTo };
    enum class Fetch { Row, None, Error };
    Fetch fetchOne(Query q, int keyIndex, const std::string& key, std::int64_t seq, Row& row);
    enum class Hold { Held, Other, Gone, Error };
    Hold holdRecord(Row& row);
    void readAlong(Record& rec, bool forward);
    bool checkOpen(bool forRead);
    bool checkChange(bool rewriting);
    std::string padded(const Record& rec) const;
    std::int64_t lockKey(const std::string& primaryKey) const;
    void set(const char* status) { status_ = status; }

    enum class Position { None, Before, At };
    void moveTo(Position p, const Row& row) {
        pos_ = p;
        posKey_ = row.key;
        posSeq_ = row.seq;
    }

    std::shared_ptr<Database> db_;
    const FileDef& def_;
    std::string name_;
    std::string table_;   // quoted table name
    AdvisoryLocks locks_;
    std::string status_ = "00";
    bool open_ = false;
    OpenMode mode_ = OpenMode::Input;
    int keyRef_ = 0;
    Position pos_ = Position::None;
    std::string posKey_;
    std::int64_t posSeq_ = 0;
};

} // namespace ludramek::pg_store
