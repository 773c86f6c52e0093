#include "data/store_pg_file.h"
#include "data/pg_lock_sql.h"
#include "data/store_sqlite.h"

namespace ludramek::pg_store {

namespace {

std::string col(char prefix, int i) { return std::string(1, prefix) + std::to_string(i); }
std::string param(int i) { return "$" + std::to_string(i); }

bool isUniqueViolation(const pg::Result& r) { return r.state() == "23505"; }

// A change of one record sent without waiting for its answer fails (a
// division by zero) when it finds no record, so that the unit it belongs to
// fails as a "23" would have failed it.
std::string failsWhenNone(const std::string& change) {
    return "WITH c AS (" + change + " RETURNING 1) SELECT 1 / count(*) FROM c";
}

// An insert of many rows from `rows` (a query whose columns k0 .. kN and rec
// hold each record's keys and stored form, in the order the records are
// written) into `table` of `keys`. A row takes one value of the sequence
// for all its alternate keys with duplicates (each key's duplicates only
// need it to grow), so the server counts once per record, not once per key.
std::string insertFrom(const std::string& table, const std::vector<Key>& keys, const std::string& rows) {
    bool counted = false;
    std::string cols = "k0", vals = "k0";
    for (int i = 1; i < int(keys.size()); ++i) {
        counted = counted || keys[size_t(i)].duplicates;
        cols += ", " + col('k', i) + ", " + col('s', i);
        vals += ", " + col('k', i) + ", " + (keys[size_t(i)].duplicates ? "n" : "0");
    }
    const std::string numbered = counted ? "(SELECT r.*, nextval('ludramek_seq') AS n FROM (" + rows + ") r) q"
                                         : "(" + rows + ") q";
    return "INSERT INTO " + table + "(" + cols + ", rec) SELECT " + vals + ", rec FROM " + numbered;
}

} // namespace

PgRecordFile::PgRecordFile(std::shared_ptr<Database> db, const FileDef& def, const std::string& fileName)
    : KeyedRecordFile(def, serverName(fileName)), db_(std::move(db)),
      table_(sqlite::quoteIdentifier(sqlite_store::tableName(name()))),
      locks_(db_->holdSessions(), name(), nullptr, def.locksLiveWithWorkstation) {
    locks_.readAlongMarks([this](const std::string& pk) {
        readAlong_.key = pk;
        readAlong_.result = {};
        readAlong_.before = {};
        // A read that finds no record tells no snapshot: the one before it
        // stands for it.
        db_->conn().send("SELECT pg_current_snapshot()", {}, this->def().name, &readAlong_.before);
        db_->conn().send(query(KeyQuery::Equal, 0, Having{}, Fields{}, false), {pk}, this->def().name, &readAlong_.result);
    });
}

bool PgRecordFile::servedAlong(std::string_view key, std::vector<Row>& rows, ChangeMark& mark) {
    ReadAlong along = std::exchange(readAlong_, {});
    if (along.key != key) return false;
    const pg::Result& r = along.result;
    if (r.ok() && r.rows() == 0 && along.before.ok() && along.before.rows() == 1) {
        // None there as the hold was taken: read as a read finding none is.
        if (!locks_.heldAtAsRead(along.before.text(0, 0))) return false;
        mark = {};
        return true;
    }
    const std::optional<std::string> heldAt =
        r.ok() && r.rows() == 1 ? locks_.heldAtAsRead(r.text(0, 3)) : locks_.heldAt();
    if (!heldAt || !r.ok() || r.rows() != 1) return false;
    Row& row = newRow(rows);
    row.rec.assign(r.bytes(0, 0));
    row.key.assign(r.bytes(0, 1));
    row.seq = r.integer(0, 2);
    mark = {.known = true, .local = db_->localChanges(), .server = *heldAt};
    return true;
}

KeyedRecordFile::Found PgRecordFile::attach(OpenMode mode) {
    if (mode == OpenMode::Output && !db_->createOrEmpty(name(), def())) return Found::Error;
    return db_->lookup(name(), def().keys, name() == serverName(def().name));
}

bool PgRecordFile::viewed() const {
    return !holding() && db_->readView().lives() && db_->workDepth() == 0;
}

// Inside a read snapshot an input connection's rows are the view's while it
// is open; once it ended (a change, or a read that holds) nothing read
// before is served, and the next read opens a new view. A connection that
// holds never reads in the view.
ChangeMark PgRecordFile::changeMark() {
    if (holding()) db_->readView().end();
    else if (viewed()) return db_->readView().isOpen() ? db_->readView().mark() : ChangeMark{};
    return db_->changeMark();
}

// The holds come with the snapshot the server had once it took them.
ChangeMark PgRecordFile::markAfterHolds() {
    const std::optional<std::string> heldAt = locks_.heldAt();
    if (!heldAt) return changeMark();
    db_->readView().end();
    return ChangeMark{true, db_->localChanges(), *heldAt};
}

// The columns: the stored record (or with some fields only, the stored
// record's bytes of each span one after the other), the key, its sequence;
// with some fields only the stored record's length, which tells how long
// each piece is; outside a read snapshot's view the snapshot the rows were
// read in (once, as an init plan), their change mark. Inside the view the
// view's mark stands for every row.
const std::string& PgRecordFile::query(KeyQuery q, int keyIndex, const Having& only, const Fields& fields,
                                       bool inView) {
    std::string spans;
    for (const Fields::Span& s : fields.spans) spans += std::to_string(s.offset) + "+" + std::to_string(s.length) + ",";
    const int length = only.any() ? -1 : int(only.bytes.size());
    std::string& sql = queries_[{int(q), keyIndex, inView, only.any() ? -1 : only.offset, length, spans}];
    if (sql.empty()) {
        std::string pieces;
        for (const Fields::Span& s : fields.spans)
            pieces += (pieces.empty() ? "" : " || ") + std::string("substring(rec from ") +
                      std::to_string(s.offset + 1) + " for " + std::to_string(s.length) + ")";
        std::string extra = fields.whole() ? "" : ", length(rec)";
        if (!inView) extra += ", (SELECT pg_current_snapshot())";
        sql = keyQuerySql(q, keyIndex, table_, '$', extra,
                          only.any() ? "" : storedBytesSql(only.offset, length, Dialect::PostgreSQL),
                          fields.whole() ? "rec" : pieces);
    }
    return sql;
}

bool PgRecordFile::fetch(KeyQuery q, int keyIndex, std::string_view key, std::int64_t seq, int limit,
                         const Having& only, const Fields& fields, std::vector<Row>& rows, ChangeMark& mark) {
    if (holding() && q == KeyQuery::Equal && keyIndex == 0 && servedAlong(key, rows, mark)) return true;
    readAlong_ = {};
    bool inView = false;
    if (holding()) db_->readView().end();
    else inView = db_->readView().enter(db_->workDepth() > 0);
    const std::string& sql = query(q, keyIndex, only, fields, inView);
    std::vector<pg::Param> params{key};
    if (q != KeyQuery::Equal) {
        if (keyIndex > 0) params.emplace_back(seq);
        params.emplace_back(std::int64_t(limit));
    }
    if (!only.any()) params.emplace_back(only.bytes);
    const std::uint64_t local = db_->localChanges();
    auto r = db_->conn().run(sql, params);
    // A connection found gone outside a unit of work and a view is made
    // again once, and the read (which changes nothing) runs again.
    if (!r.ok() && !inView && db_->workDepth() == 0 && !db_->conn().connected() && db_->reachable())
        r = db_->conn().run(sql, params);
    if (!r.ok()) {
        // A failed statement ends the view's transaction too.
        if (inView) db_->readView().end();
        return false;
    }
    for (int i = 0; i < r.rows() && i < limit; ++i) {
        Row& row = newRow(rows);
        row.rec.assign(r.bytes(i, 0));
        row.key.assign(r.bytes(i, 1));
        row.seq = r.integer(i, 2);
        if (fields.whole()) continue;
        row.pieces = true;
        row.storedLength = r.integer(i, 3);
    }
    mark = {};
    if (inView) {
        mark = db_->readView().mark();
    } else if (r.rows() > 0) {
        mark.known = true;
        mark.local = local;
        mark.server = r.text(0, fields.whole() ? 3 : 4);
    }
    return true;
}

// The keys go as one run of bytes, each as long as the primary key.
bool PgRecordFile::fetchEach(const std::vector<std::string>& keys, std::vector<Row>& rows) {
    if (keys.empty()) return true;
    const size_t length = keys[0].size();
    std::string packed;
    for (const std::string& key : keys) {
        if (key.size() != length) return KeyedRecordFile::fetchEach(keys, rows);
        packed += key;
    }
    if (fetchEach_.empty())
        fetchEach_ = "SELECT rec, k0 FROM " + table_ + " WHERE k0 IN (SELECT " + nthKey("$1", "$2") +
                     " FROM generate_series(1, $3::bigint::int) g)";
    db_->readView().end();
    const auto r = db_->conn().run(fetchEach_, {packed, std::int64_t(length), std::int64_t(keys.size())});
    if (!r.ok()) return false;
    for (int i = 0; i < r.rows(); ++i) {
        Row& row = newRow(rows);
        row.rec.assign(r.bytes(i, 0));
        row.key.assign(r.bytes(i, 1));
    }
    return true;
}

StoreFault PgRecordFile::backendFault() const {
    if (standLost_) return StoreFault::HoldLost;
    if (!db_->conn().connected() || locks_.lost()) return StoreFault::NoServer;
    if (!db_->duplicateInUnit().empty()) return StoreFault::Duplicate;
    // The later of the refusals of the data session and the hold session.
    const pg::Connection::Refusal& data = db_->conn().lastRefusal();
    const pg::Connection::Refusal holds = locks_.lastRefusal();
    return serverFault(true, holds.order > data.order ? holds : data);
}

std::string PgRecordFile::backendFailureReason() const {
    return standLost_ ? db_->commitFailureReason() : faultWords(backendFault());
}

namespace {

// The record is as `seen` (a parameter; "" when not known: any).
std::string asSeen(const std::string& seen) { return "(length(" + seen + "::bytea) = 0 OR rec = " + seen + ")"; }

} // namespace

bool PgRecordFile::sendConfirmation(const std::string& primaryKey, std::uint64_t taking, const std::string& tag) {
    const std::optional<AdvisoryLocks::Standing> held = locks_.standing(primaryKey);
    if (!held || (taking != 0 && held->taking != taking)) return false;
    if (confirm_.empty())
        confirm_ = "SELECT 1 / count(*) FROM (SELECT 1 FROM " + table_ + " WHERE k0 = $1 AND " + asSeen("$2") +
                   " AND " + lockHeldBy("$3", "$4") + " FOR UPDATE) g";
    db_->conn().send(confirm_, {primaryKey, held->seen, std::int64_t(held->holder), held->number}, tag);
    return true;
}

const char* PgRecordFile::standing(const std::function<const char*()>& change) {
    if (db_->workDepth() > 0 || !db_->hasStands()) return change();
    if (!db_->beginWork(Durability::Fast, Answers::AtOnce)) return fs_status::PERMANENT_ERROR;
    const char* status = change();
    if (status[0] != '0') {
        db_->rollbackWork();
        return status;
    }
    if (db_->commitWork()) return status;
    standLost_ = db_->commitFault() == StoreFault::HoldLost;
    return fs_status::PERMANENT_ERROR;
}

std::string PgRecordFile::backendFaultSubject() const {
    const StoreFault fault = backendFault();
    if (fault == StoreFault::Duplicate) return db_->duplicateInUnit();
    const std::string earlier = db_->conn().lateFailureSubject(fault == StoreFault::NoServer);
    return earlier.empty() ? def().name : earlier;
}

std::vector<std::string> PgRecordFile::keysOf(const std::string& bytes) const {
    std::vector<std::string> keys;
    for (const Key& k : def().keys) keys.push_back(k.extract(bytes));
    return keys;
}

const char* PgRecordFile::insertRow(const std::string& bytes, std::string_view stored) {
    const int n = int(def().keys.size());
    if (insert_.empty()) {
        std::string cols = "k0", vals = "$1", dups;
        for (int i = 1; i < n; ++i) {
            const std::string k = col('k', i), p = param(i + 1);
            cols += ", " + k + ", " + col('s', i);
            vals += ", " + p + ", " + (def().keys[size_t(i)].duplicates ? "nextval('ludramek_seq')" : "0");
            // The statement's snapshot does not hold the new row: any row
            // found is another record with the same key.
            dups += " OR EXISTS(SELECT 1 FROM " + table_ + " WHERE " + k + " = " + p + ")";
        }
        insert_ = "INSERT INTO " + table_ + "(" + cols + ", rec) VALUES(" + vals + ", " + param(n + 1) +
                  ") ON CONFLICT DO NOTHING RETURNING false" + dups;
    }
    const std::vector<std::string> keys = keysOf(bytes);
    std::vector<pg::Param> params(keys.begin(), keys.end());
    params.emplace_back(stored);
    return standing([&] {
        db_->beforeChange();
        if (db_->answersAtCommit()) {
            // A record with its key makes the statement fail, and the unit with it.
            if (insertLate_.empty()) insertLate_ = insert_.substr(0, insert_.find(" ON CONFLICT"));
            db_->conn().send(insertLate_, params, def().name);
            return fs_status::OK;
        }
        const auto r = db_->conn().run(insert_, params);
        if (!r.ok()) return fs_status::PERMANENT_ERROR;
        if (r.rows() == 0) return fs_status::DUPLICATE_KEY;
        return r.boolean(0, 0) ? fs_status::OK_DUP_ALT : fs_status::OK;
    });
}

// The records travel as one run of their stored forms with a run of their
// lengths (ten digits each), each key as a run of its bytes: one statement,
// whose duplicates take their sequence in the order of the records.
const char* PgRecordFile::insertRows(const std::vector<std::string>& bytes, const std::vector<std::string>& stored) {
    const int n = int(def().keys.size());
    constexpr int kLengthDigits = 10;
    if (insertEach_.empty()) {
        std::string keys;
        for (int i = 0; i < n; ++i)
            keys += ", " + nthKey(param(4 + i), std::to_string(def().keys[size_t(i)].totalLength())) + " AS " + col('k', i);
        const std::string digits = std::to_string(kLengthDigits);
        insertEach_ = insertFrom(table_, def().keys,
                                 "SELECT g" + keys +
                                     ", substring($3::bytea from (sum(len) OVER (ORDER BY g) - len + 1)::int for len) AS rec FROM "
                                     "(SELECT g, convert_from(substring($2::bytea from (g - 1) * " + digits + " + 1 for " +
                                     digits + "), 'SQL_ASCII')::int AS len FROM generate_series(1, $1::bigint::int) g) l ORDER BY g");
    }
    std::string lengths, records;
    std::vector<std::string> keyRuns(static_cast<size_t>(n));
    for (size_t r = 0; r < bytes.size(); ++r) {
        const std::string length = std::to_string(stored[r].size());
        lengths += std::string(size_t(kLengthDigits) - length.size(), '0') + length;
        records += stored[r];
        for (int i = 0; i < n; ++i) keyRuns[size_t(i)] += def().keys[size_t(i)].extract(bytes[r]);
    }
    std::vector<pg::Param> params{std::int64_t(bytes.size()), lengths, records};
    params.insert(params.end(), keyRuns.begin(), keyRuns.end());
    return standing([&] {
        db_->beforeChange();
        if (db_->answersAtCommit()) {
            db_->conn().send(insertEach_, params, def().name);
            return fs_status::OK;
        }
        const auto r = db_->guarded([&] { return db_->conn().run(insertEach_, params); });
        if (isUniqueViolation(r)) return fs_status::DUPLICATE_KEY;
        return r.ok() ? fs_status::OK : fs_status::PERMANENT_ERROR;
    });
}

const char* PgRecordFile::updateRow(const std::string& primaryKey, const std::string& bytes,
                                    std::string_view stored) {
    const int n = int(def().keys.size());
    if (update_.empty()) {
        std::string sets = "rec = " + param(n + 1);
        for (int i = 1; i < n; ++i) {
            const std::string k = col('k', i), s = col('s', i), p = param(i + 1);
            sets += ", " + k + " = " + p + ", " + s + " = " +
                    (def().keys[size_t(i)].duplicates
                         ? "CASE WHEN " + k + " = " + p + " THEN " + s + " ELSE nextval('ludramek_seq') END"
                         : std::string("0"));
        }
        update_ = "UPDATE " + table_ + " SET " + sets + " WHERE k0 = $1";
    }
    const std::vector<std::string> keys = keysOf(bytes);
    std::vector<pg::Param> params{primaryKey};
    params.insert(params.end(), keys.begin() + 1, keys.end());
    params.emplace_back(stored);
    return standing([&] {
        if (const std::optional<AdvisoryLocks::Standing> held = locks_.standing(primaryKey)) {
            // Inside a unit (one of its own while a stand stands) what it
            // wrote is what the stand's confirmation finds.
            const char* status = updateHeld(params, *held);
            if (status[0] == '0' && db_->workDepth() > 0) locks_.wrote(primaryKey, stored);
            return status;
        }
        db_->beforeChange();
        if (db_->answersAtCommit()) {
            if (updateLate_.empty()) updateLate_ = failsWhenNone(update_);
            db_->conn().send(updateLate_, params, def().name);
            return fs_status::OK;
        }
        // A unique alternate key may refuse the change: inside a unit of work
        // that must not end the whole transaction.
        const auto r = db_->guarded([&] { return db_->conn().run(update_, params); });
        if (isUniqueViolation(r)) return fs_status::DUPLICATE_KEY;
        if (!r.ok()) return fs_status::PERMANENT_ERROR;
        return r.affected() == 0 ? fs_status::NOT_FOUND : fs_status::OK;
    });
}

namespace {

// A change of a held record (`change`, whose WHERE its test is added to,
// with the parameters of the hold after its own from `first`) that lands
// only while the hold stands and the record is as seen. Answered at once:
// the rows changed, whether the hold stands, whether the record is there.
// Sent without waiting it fails (a division by zero) when nothing changed,
// and the unit with it: a hold that went before the statement ran is no
// hold (this connection lets a hold go only once the statements sent under
// it have run: AdvisoryLocks::sentUnder).
std::string heldChange(const std::string& change, const std::string& table, int first, bool late) {
    const std::string seen = param(first), holder = param(first + 1), number = param(first + 2);
    if (late) return failsWhenNone(change + " AND " + asSeen(seen) + " AND " + lockHeldBy(holder, number));
    const std::string hold = "h AS (SELECT 1 WHERE " + lockHeldBy(holder, number) + ")";
    const std::string changed =
        "c AS (" + change + " AND " + asSeen(seen) + " AND EXISTS(SELECT 1 FROM h) RETURNING 1)";
    return "WITH " + hold + ", " + changed + " SELECT (SELECT count(*) FROM c), EXISTS(SELECT 1 FROM h), EXISTS(SELECT 1 FROM " +
           table + " WHERE k0 = $1)";
}

} // namespace

// The status of a rewrite or delete of a held record: made; or the server
// did not make it because the hold was gone or the record changed (by a
// workstation that wrote it without holding it), and the record is lost to
// this connection ("99"); or the record is not there ("23").
const char* PgRecordFile::heldOutcome(const pg::Result& r, const std::string& primaryKey) {
    if (!r.ok()) return fs_status::PERMANENT_ERROR;
    if (r.integer(0, 0) == 1) return fs_status::OK;
    if (r.boolean(0, 1) && !r.boolean(0, 2)) return fs_status::NOT_FOUND;
    locks_.lose(primaryKey);
    return fs_status::LOCKED;
}

const char* PgRecordFile::updateHeld(const std::vector<pg::Param>& given, const AdvisoryLocks::Standing& held) {
    const int first = int(given.size()) + 1;
    if (updateHeld_.empty()) {
        updateHeld_ = heldChange(update_, table_, first, false);
        updateHeldLate_ = heldChange(update_, table_, first, true);
    }
    std::vector<pg::Param> params = given;
    params.emplace_back(held.seen);
    params.emplace_back(std::int64_t(held.holder));
    params.emplace_back(held.number);
    const std::string primaryKey(given[0].bytes);
    db_->beforeChange();
    if (db_->answersAtCommit()) {
        db_->conn().send(updateHeldLate_, params, def().name);
        locks_.sentUnder(primaryKey);
        return fs_status::OK;
    }
    const auto r = db_->guarded([&] { return db_->conn().run(updateHeld_, params); });
    if (isUniqueViolation(r)) return fs_status::DUPLICATE_KEY;
    return heldOutcome(r, primaryKey);
}

const char* PgRecordFile::deleteRow(const std::string& primaryKey) {
    if (delete_.empty()) delete_ = "DELETE FROM " + table_ + " WHERE k0 = $1";
    return standing([&] {
        if (const std::optional<AdvisoryLocks::Standing> held = locks_.standing(primaryKey))
            return deleteHeld(primaryKey, *held);
        db_->beforeChange();
        if (db_->answersAtCommit()) {
            if (deleteLate_.empty()) deleteLate_ = failsWhenNone(delete_);
            db_->conn().send(deleteLate_, {primaryKey}, def().name);
            return fs_status::OK;
        }
        const auto r = db_->conn().run(delete_, {primaryKey});
        if (!r.ok()) return fs_status::PERMANENT_ERROR;
        return r.affected() == 0 ? fs_status::NOT_FOUND : fs_status::OK;
    });
}

const char* PgRecordFile::deleteHeld(const std::string& primaryKey, const AdvisoryLocks::Standing& held) {
    if (deleteHeld_.empty()) {
        deleteHeld_ = heldChange(delete_, table_, 2, false);
        deleteHeldLate_ = heldChange(delete_, table_, 2, true);
    }
    const std::vector<pg::Param> params{primaryKey, held.seen, std::int64_t(held.holder), held.number};
    db_->beforeChange();
    if (db_->answersAtCommit()) {
        db_->conn().send(deleteHeldLate_, params, def().name);
        locks_.sentUnder(primaryKey);
        return fs_status::OK;
    }
    return heldOutcome(db_->conn().run(deleteHeld_, params), primaryKey);
}

bool PgRecordFile::heldByOtherWithin(const std::string& lowest, const std::string& highest) {
    return locks_.heldByOtherWithin(lowest, highest);
}

// Every span at once: the spans travel as two runs of keys (their lowest
// and highest), a statement copies and one deletes. Each span's rows are
// found through the primary key's index (a lateral read per span, which
// the planner cannot turn into a scan of the whole table compared with
// every span), and deleted by their row addresses. Duplicates of an
// alternate key come after those already there, in the order of the
// records' primary keys.
const char* PgRecordFile::moveRows(const KeySpans& spans, KeyedRecordFile* to, bool keep) {
    auto* target = static_cast<PgRecordFile*>(to);
    if (target && target->db_ != db_) return fs_status::PERMANENT_ERROR;
    const std::string within = "WITH s AS (SELECT " + nthKey("$1", "$3") + " AS lo, " + nthKey("$2", "$3") +
                               " AS hi FROM generate_series(1, $4::bigint::int) g) ";
    std::vector<std::string> statements;
    if (target)
        statements.push_back(within + insertFrom(target->table_, def().keys,
                                                 "SELECT m.* FROM s CROSS JOIN LATERAL (SELECT * FROM " + table_ +
                                                     " t WHERE t.k0 BETWEEN s.lo AND s.hi OFFSET 0) m ORDER BY m.k0"));
    if (!keep)
        statements.push_back(within + "DELETE FROM " + table_ + " WHERE ctid = ANY(ARRAY(SELECT m.ctid FROM s " +
                             "CROSS JOIN LATERAL (SELECT ctid FROM " + table_ +
                             " t WHERE t.k0 BETWEEN s.lo AND s.hi OFFSET 0) m))");
    std::string lows, highs;
    for (const auto& [lowest, highest] : spans) {
        lows += lowest;
        highs += highest;
    }
    const std::vector<pg::Param> params{lows, highs, std::int64_t(spans.front().first.size()),
                                        std::int64_t(spans.size())};
    return standing([&] { return moveRowsNow(statements, params); });
}

const char* PgRecordFile::moveRowsNow(const std::vector<std::string>& statements, const std::vector<pg::Param>& params) {
    db_->beforeChange();
    if (db_->answersAtCommit()) {
        for (const std::string& sql : statements) db_->conn().send(sql, params, def().name);
        return fs_status::OK;
    }
    // Both or neither, also outside a unit of work.
    const bool own = db_->workDepth() == 0;
    db_->conn().sendText(own ? "BEGIN" : "SAVEPOINT m");
    for (const std::string& sql : statements) db_->conn().send(sql, params);
    const auto r = db_->conn().exec(own ? "COMMIT" : "RELEASE m");
    const bool landed = r.ok() && (!own || r.command() == "COMMIT");
    const bool duplicate = db_->conn().sentFailureState() == "23505";
    db_->conn().settle();
    if (!landed) db_->conn().exec(own ? "ROLLBACK" : "ROLLBACK TO m; RELEASE m");
    if (landed) return fs_status::OK;
    return duplicate ? fs_status::DUPLICATE_KEY : fs_status::PERMANENT_ERROR;
}

} // namespace ludramek::pg_store
