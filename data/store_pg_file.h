// One connection to one record file of the store on a server (internal to
// data/): the table's statements and advisory record locks under the shared
// record-file semantics (store_record_file.h).
#pragma once
#include "data/store_pg.h"
#include "data/store_record_file.h"
#include <unordered_set>

namespace ludramek::pg_store {

// Record locks of one record-file connection: advisory locks of a server
// connection of their own, taken without waiting, released with it.
class AdvisoryLocks {
public:
    bool open(const std::string& conninfo) { return conn_.connect(conninfo); }
    void close();
    HoldResult hold(std::int64_t key);
    bool heldByOther(std::int64_t key);
    void release(std::int64_t key);
    void releaseAll();

private:
    bool tryLock(std::int64_t key, bool& got);
    pg::Connection conn_;
    std::unordered_set<std::int64_t> held_;
};

class PgRecordFile : public KeyedRecordFile {
public:
    PgRecordFile(std::shared_ptr<Database> db, const FileDef& def, const std::string& fileName);
    ~PgRecordFile() override { closeIfOpen(); }

private:
    Found attach(OpenMode mode) override;
    void detach() override {}
    bool ready() override { return db_->reachable(); }
    bool fetch(KeyQuery q, int keyIndex, std::string_view key, std::int64_t seq, int limit, std::vector<Row>& rows,
               ChangeMark& mark) override;
    ChangeMark changeMark() override { return db_->changeMark(); }
    const char* insertRow(const std::string& bytes) override;
    const char* updateRow(const std::string& primaryKey, const std::string& bytes) override;
    const char* deleteRow(const std::string& primaryKey) override;
    bool openHolds() override { return locks_.open(db_->conninfo()); }
    void closeHolds() override { locks_.close(); }
    HoldResult hold(const std::string& primaryKey) override { return locks_.hold(lockKey(primaryKey)); }
    bool heldByOther(const std::string& primaryKey) override { return locks_.heldByOther(lockKey(primaryKey)); }
    void release(const std::string& primaryKey) override { locks_.release(lockKey(primaryKey)); }
    void releaseAll() override { locks_.releaseAll(); }

    std::int64_t lockKey(const std::string& primaryKey) const;
    std::vector<std::string> keysOf(const std::string& bytes) const;

    std::shared_ptr<Database> db_;
    std::string table_;   // quoted table name
    AdvisoryLocks locks_;
    // Statements, made on first use: the queries by (query, key), the changes.
    std::vector<std::string> queries_;
    std::string insert_, update_, delete_;
};

} // namespace ludramek::pg_store
