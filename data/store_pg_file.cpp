#include "data/store_pg_file.h"
#include "data/record_locks.h"
#include "data/store_sqlite.h"

namespace ludramek::pg_store {

namespace {

std::string col(char prefix, int i) { return std::string(1, prefix) + std::to_string(i); }
std::string param(int i) { return "$" + std::to_string(i); }

bool isUniqueViolation(const pg::Result& r) { return r.state() == "23505"; }

} // namespace

// ---- record locks

// The holds are let go before the connection closes: the server ends a
// closed connection's session a moment later, and another workstation must
// find the records free as soon as close returns.
void AdvisoryLocks::close() {
    if (conn_.connected()) releaseAll();
    conn_.close();
    held_.clear();
}

bool AdvisoryLocks::tryLock(std::int64_t key, bool& got) {
    if (!conn_.connected()) {
        // The connection went away and every hold with it.
        held_.clear();
        if (!conn_.reconnect()) return false;
    }
    const auto r = conn_.run("SELECT pg_try_advisory_lock($1)", {key});
    if (!r.ok() || r.rows() != 1) return false;
    got = r.boolean(0, 0);
    return true;
}

HoldResult AdvisoryLocks::hold(std::int64_t key) {
    if (held_.count(key) && conn_.connected()) return HoldResult::AlreadyHeld;
    bool got = false;
    if (!tryLock(key, got)) return HoldResult::Error;
    if (!got) return HoldResult::HeldByOther;
    held_.insert(key);
    return HoldResult::Taken;
}

bool AdvisoryLocks::heldByOther(std::int64_t key) {
    if (held_.count(key) && conn_.connected()) return false;
    bool got = false;
    if (!tryLock(key, got)) return false;
    if (got) release(key);
    return !got;
}

void AdvisoryLocks::release(std::int64_t key) {
    held_.erase(key);
    conn_.run("SELECT pg_advisory_unlock($1)", {key});
}

void AdvisoryLocks::releaseAll() {
    if (held_.empty()) return;
    held_.clear();
    conn_.exec("SELECT pg_advisory_unlock_all()");
}

// ---- the record file

PgRecordFile::PgRecordFile(std::shared_ptr<Database> db, const FileDef& def, const std::string& fileName)
    : KeyedRecordFile(def, sqlite_store::canonicalName(fileName)), db_(std::move(db)),
      table_(sqlite::quoteIdentifier(sqlite_store::tableName(name()))) {}

std::int64_t PgRecordFile::lockKey(const std::string& primaryKey) const {
    return std::int64_t(recordLockOffset(name(), primaryKey));
}

KeyedRecordFile::Found PgRecordFile::attach(OpenMode mode) {
    if (mode == OpenMode::Output && !db_->createOrEmpty(name(), def().keys)) return Found::Error;
    return db_->lookup(name(), def().keys);
}

// Every query also answers the snapshot it read in (once, as an init plan):
// the change mark of its rows.
bool PgRecordFile::fetch(KeyQuery q, int keyIndex, std::string_view key, std::int64_t seq, int limit,
                         std::vector<Row>& rows, ChangeMark& mark) {
    const size_t slot = size_t(int(q) * int(def().keys.size()) + keyIndex);
    if (queries_.empty()) queries_.resize(size_t(kKeyQueries) * def().keys.size());
    if (queries_[slot].empty()) queries_[slot] = keyQuerySql(q, keyIndex, table_, '$', ", (SELECT pg_current_snapshot())");
    std::vector<pg::Param> params{key};
    if (q != KeyQuery::Equal) {
        if (keyIndex > 0) params.emplace_back(seq);
        params.emplace_back(std::int64_t(limit));
    }
    const std::uint64_t local = db_->localChanges();
    const auto r = db_->conn().run(queries_[slot], params);
    if (!r.ok()) return false;
    for (int i = 0; i < r.rows() && i < limit; ++i) {
        Row& row = rows.emplace_back();
        row.rec = r.text(i, 0);
        row.key = r.text(i, 1);
        row.seq = r.integer(i, 2);
    }
    mark = {};
    if (r.rows() > 0) {
        mark.known = true;
        mark.local = local;
        mark.server = r.text(0, 3);
    }
    return true;
}

std::vector<std::string> PgRecordFile::keysOf(const std::string& bytes) const {
    std::vector<std::string> keys;
    for (const Key& k : def().keys) keys.push_back(k.extract(bytes));
    return keys;
}

const char* PgRecordFile::insertRow(const std::string& bytes) {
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
    params.emplace_back(bytes);
    db_->noteChange();
    const auto r = db_->conn().run(insert_, params);
    if (!r.ok()) return fs_status::PERMANENT_ERROR;
    if (r.rows() == 0) return fs_status::DUPLICATE_KEY;
    return r.boolean(0, 0) ? fs_status::OK_DUP_ALT : fs_status::OK;
}

const char* PgRecordFile::updateRow(const std::string& primaryKey, const std::string& bytes) {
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
    params.emplace_back(bytes);
    db_->noteChange();
    // A unique alternate key may refuse the change: inside a unit of work
    // that must not end the whole transaction.
    const auto r = db_->guarded([&] { return db_->conn().run(update_, params); });
    if (isUniqueViolation(r)) return fs_status::DUPLICATE_KEY;
    if (!r.ok()) return fs_status::PERMANENT_ERROR;
    return r.affected() == 0 ? fs_status::NOT_FOUND : fs_status::OK;
}

const char* PgRecordFile::deleteRow(const std::string& primaryKey) {
    if (delete_.empty()) delete_ = "DELETE FROM " + table_ + " WHERE k0 = $1";
    db_->noteChange();
    const auto r = db_->conn().run(delete_, {primaryKey});
    if (!r.ok()) return fs_status::PERMANENT_ERROR;
    return r.affected() == 0 ? fs_status::NOT_FOUND : fs_status::OK;
}

} // namespace ludramek::pg_store
