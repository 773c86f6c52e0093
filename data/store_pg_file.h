// One connection to one record file of the store on a server (internal to
// data/): the table's statements and advisory record locks under the shared
// record-file semantics (store_record_file.h).
#pragma once
#include "data/pg_record_holds.h"
#include "data/store_pg.h"
#include "data/store_record_file.h"
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>

namespace ludramek::pg_store {

class PgRecordFile : public KeyedRecordFile {
public:
    PgRecordFile(std::shared_ptr<Database> db, const FileDef& def, const std::string& fileName);
    ~PgRecordFile() override { closeIfOpen(); }
    StoreFault backendFault() const override;
    std::string backendFailureReason() const override;
    // Sends, inside the open unit of work and without waiting, the
    // statement that confirms this connection's hold of the record with
    // primary key `primaryKey` as it last read or wrote it (Stand::confirm):
    // it fails unless the hold's session still holds the lock and the
    // record is as this connection last saw it (or rewrote it in the unit),
    // which never guards against a write of its own (a new mark of its
    // own taking), and
    // locks the record's row until the unit ends, so
    // that whoever takes the hold next writes after the unit. False,
    // sending nothing, when this connection no longer holds it.
    // A stand is on one taking of the hold (takingOf, when the stand was
    // made): once that hold was lost, a new taking of the record by this
    // connection is not what the stand stood on.
    bool sendConfirmation(const std::string& primaryKey, std::uint64_t taking, const std::string& tag);
    std::uint64_t takingOf(const std::string& primaryKey) { return locks_.takingOf(primaryKey); }
    // The file of the change an earlier operation sent without waiting
    // (Answers::AtCommit) that met the failure this one heard of
    // (pg::Connection::lateFailureSubject); else this file.
    std::string backendFaultSubject() const override;

private:
    Found attach(OpenMode mode) override;
    void detach() override {}
    bool ready() override {
        standLost_ = false;
        locks_.nextOperation();
        return db_->reachable();
    }
    // Sends only the spans of `fields` when named (Row::pieces).
    bool fetch(KeyQuery q, int keyIndex, std::string_view key, std::int64_t seq, int limit, const Having& only,
               const Fields& fields, std::vector<Row>& rows, ChangeMark& mark) override;
    ChangeMark changeMark() override;
    ChangeMark markAfterHolds() override;
    bool fetchEach(const std::vector<std::string>& keys, std::vector<Row>& rows) override;
    std::optional<std::uint64_t> heldEpoch() const override { return db_->unitEnds() + locks_.renewals(); }
    bool changedHereSince(const ChangeMark& seen) override { return !seen.known || db_->localChanges() != seen.local; }
    bool viewed() const override;
    const char* insertRow(const std::string& bytes, std::string_view stored) override;
    const char* insertRows(const std::vector<std::string>& bytes, const std::vector<std::string>& stored) override;
    const char* updateRow(const std::string& primaryKey, const std::string& bytes, std::string_view stored) override;
    const char* deleteRow(const std::string& primaryKey) override;
    const char* moveRows(const KeySpans& spans, KeyedRecordFile* to, bool keep) override;
    const char* moveRowsNow(const std::vector<std::string>& statements, const std::vector<pg::Param>& params);
    bool heldByOtherWithin(const std::string& lowest, const std::string& highest) override;
    bool heldByOtherWithinAny(const KeySpans& spans) override { return locks_.heldByOtherWithinAny(spans); }
    RecordHolds& holds() override { return locks_; }

    std::vector<std::string> keysOf(const std::string& bytes) const;
    // A change outside a unit of work while changes stand on holds
    // (Database::stand) is made inside a unit of its own, whose commit
    // confirms them.
    const char* standing(const std::function<const char*()>& change);
    // The rewrite and delete of a record this connection holds, sent
    // without waiting (Answers::AtCommit) or not.
    const char* updateHeld(const std::vector<pg::Param>& params, const AdvisoryLocks::Standing& held);
    const char* deleteHeld(const std::string& primaryKey, const AdvisoryLocks::Standing& held);
    const char* heldOutcome(const pg::Result& r, const std::string& primaryKey);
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
    // Those of a held record, confirmed in the statement, and a stand's
    // confirmation.
    std::string updateHeld_, updateHeldLate_, deleteHeld_, deleteHeldLate_, confirm_;
    // The last change's own unit found a stand gone (standing()).
    bool standLost_ = false;
    // A record read in the request that marked it for a unit, before its
    // hold was taken (AdvisoryLocks::readAlongMarks): served as the read
    // that follows the hold when nothing but the take's own transaction
    // ended between the snapshot it was read in (when it found no record,
    // the one just before it) and the server's once the hold was taken.
    struct ReadAlong {
        std::string key;
        pg::Result result;
        pg::Result before;   // the server's snapshot just before the read
    };
    ReadAlong readAlong_;
    bool servedAlong(std::string_view key, std::vector<Row>& rows, ChangeMark& mark);
};

} // namespace ludramek::pg_store
