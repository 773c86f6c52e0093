// One connection to one record file of the store on a server (internal to
// data/): the table's statements and advisory record locks under the shared
// record-file semantics (store_record_file.h).
#pragma once
#include "data/store_pg.h"
#include "data/store_record_file.h"
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>

namespace ludramek::pg_store {

// Record locks of one record-file connection: session advisory locks of a
// server session of their own (from HoldSessions), taken without waiting,
// released when the file closes.
//
// A session the server ended (a restart, an administrator) took its holds
// with it. Once connected again, a record held before is held again only
// when nobody holds it now and it is as this connection last read or wrote
// it (RecordHolds::saw): another workstation may have taken it, changed it
// and let it go meanwhile. One held elsewhere now is tried again at the
// next look; one changed or gone is lost for good. Until a lost record is
// read again, stillHolds() is false for it and heldByOther() true, so that
// its rewrite or delete gives "99" and writes nothing.
//
// A record's lock is a number of its own, kept in the store's table
// "ludramek_locks" (file, primary key) -> id, so two records never share
// one. A record's first hold gives it the first free number from a hash of
// (schema, file, key) on; numbers once given stay. Stores in several
// schemas of one database share the advisory locks: their numbers differ
// as the hashes of their schema names do.
class AdvisoryLocks : public RecordHolds {
public:
    // The first number tried for a record (a hash; the tests force
    // collisions with a constant).
    using Seed = std::uint64_t (*)(std::string_view scope, std::string_view primaryKey);
    AdvisoryLocks(std::shared_ptr<HoldSessions> sessions, std::string fileName, Seed seed = nullptr);
    ~AdvisoryLocks() override { close(); }

    bool open() override;
    void close() override;
    HoldResult hold(const std::string& primaryKey) override;
    bool heldByOther(const std::string& primaryKey) override;
    void release(const std::string& primaryKey) override;
    void releaseAll() override;
    std::vector<HoldResult> holdEach(const std::vector<std::string>& primaryKeys) override;
    void releaseEach(const std::vector<std::string>& primaryKeys) override;
    // True when another session holds a record of the file with a primary
    // key from `lowest` to `highest`.
    bool heldByOtherWithin(const std::string& lowest, const std::string& highest);
    // The same for several ranges (lowest, highest).
    bool heldByOtherWithinAny(const std::vector<std::pair<std::string, std::string>>& spans);
    bool stillHolds(const std::string& primaryKey) override;
    void saw(const std::string& primaryKey, std::string_view stored) override;
    // Times the session was made again (its holds then lapsed for a moment).
    std::uint64_t renewals() const { return renewals_; }
    // True when the connection was open and the server went away.
    bool lost() const { return opened_ && !(conn_ && conn_->connected()); }
    // Takes the holds back now when the server ended the session
    // (HoldSessions::renewHolds).
    void renew() {
        if (!held_.empty() || !lapsed_.empty()) usable();
    }

private:
    // A record's hold: its lock number, and the record's stored form as
    // this connection last read or wrote it ("" unknown).
    struct Held {
        std::int64_t number = 0;
        std::string seen;
    };
    // A hold lost with its session, not taken back (yet).
    struct Lapsed {
        Held hold;
        bool forGood = false;   // the record changed or is gone meanwhile
    };
    bool usable();
    void takeBack();
    HoldResult tryHold(const std::string& primaryKey);
    void taken(const std::string& primaryKey, std::int64_t number);
    bool opened_ = false;
    bool attempted_ = false;   // a hold was tried since open: the session may hold locks
    std::uint64_t renewals_ = 0;
    std::shared_ptr<HoldSessions> sessions_;
    std::string file_, scope_, recordNow_;
    Seed seed_;
    std::unique_ptr<pg::Connection> conn_;
    std::unordered_map<std::string, Held> held_;       // by primary key
    std::unordered_map<std::string, Lapsed> lapsed_;   // by primary key
};

class PgRecordFile : public KeyedRecordFile {
public:
    PgRecordFile(std::shared_ptr<Database> db, const FileDef& def, const std::string& fileName);
    ~PgRecordFile() override { closeIfOpen(); }
    StoreFault backendFault() const override;
    // The file of the change an earlier operation sent without waiting
    // (Answers::AtCommit) that met the failure this one heard of
    // (pg::Connection::lateFailureSubject); else this file.
    std::string backendFaultSubject() const override;

private:
    Found attach(OpenMode mode) override;
    void detach() override {}
    bool ready() override { return db_->reachable(); }
    // Sends only the spans of `fields` when named (Row::pieces).
    bool fetch(KeyQuery q, int keyIndex, std::string_view key, std::int64_t seq, int limit, const Having& only,
               const Fields& fields, std::vector<Row>& rows, ChangeMark& mark) override;
    ChangeMark changeMark() override;
    bool fetchEach(const std::vector<std::string>& keys, std::vector<Row>& rows) override;
    std::optional<std::uint64_t> heldEpoch() const override { return db_->unitEnds() + locks_.renewals(); }
    bool changedHereSince(const ChangeMark& seen) override { return !seen.known || db_->localChanges() != seen.local; }
    bool viewed() const override;
    const char* insertRow(const std::string& bytes, std::string_view stored) override;
    const char* insertRows(const std::vector<std::string>& bytes, const std::vector<std::string>& stored) override;
    const char* updateRow(const std::string& primaryKey, const std::string& bytes, std::string_view stored) override;
    const char* deleteRow(const std::string& primaryKey) override;
    const char* moveRows(const KeySpans& spans, KeyedRecordFile* to, bool keep) override;
    bool heldByOtherWithin(const std::string& lowest, const std::string& highest) override;
    bool heldByOtherWithinAny(const KeySpans& spans) override { return locks_.heldByOtherWithinAny(spans); }
    RecordHolds& holds() override { return locks_; }

    std::vector<std::string> keysOf(const std::string& bytes) const;
    // The statement of query `q` along key `keyIndex` keeping to `only`,
    // sending only `fields` when named, inside a read snapshot's view or not.
    const std::string& query(KeyQuery q, int keyIndex, const Having& only, const Fields& fields, bool inView);

    std::shared_ptr<Database> db_;
    std::string table_;   // quoted table name
    AdvisoryLocks locks_;
    // Statements, made on first use: the queries by (query, key, in a view,
    // the filter's offset and length, the spans sent), the changes.
    std::map<std::tuple<int, int, bool, int, int, std::string>, std::string> queries_;
    std::string insert_, update_, delete_, fetchEach_, insertEach_;
    // The same sent without waiting (Answers::AtCommit): a failure fails the unit.
    std::string insertLate_, updateLate_, deleteLate_;
};

} // namespace ludramek::pg_store
