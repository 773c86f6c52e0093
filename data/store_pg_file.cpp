#include "data/store_pg_file.h"
#include "data/record_locks.h"
#include "data/store_sqlite.h"

#include <limits>

namespace ludramek::pg_store {

namespace {

constexpr std::int64_t kLowestSeq = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kHighestSeq = std::numeric_limits<std::int64_t>::max();

std::string col(char prefix, int i) { return std::string(1, prefix) + std::to_string(i); }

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

AdvisoryLocks::Result AdvisoryLocks::hold(std::int64_t key) {
    if (held_.count(key) && conn_.connected()) return Result::AlreadyHeld;
    bool got = false;
    if (!tryLock(key, got)) return Result::Error;
    if (!got) return Result::HeldByOther;
    held_.insert(key);
    return Result::Taken;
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
    : db_(std::move(db)), def_(def), name_(sqlite_store::canonicalName(fileName)),
      table_(sqlite::quoteIdentifier(sqlite_store::tableName(name_))) {}

PgRecordFile::~PgRecordFile() {
    if (open_) close();
}

std::string PgRecordFile::padded(const Record& rec) const {
    std::string b(rec.bytes().substr(0, size_t(def_.recordLength)));
    b.resize(size_t(def_.recordLength), ' ');
    return b;
}

std::int64_t PgRecordFile::lockKey(const std::string& primaryKey) const {
    return std::int64_t(recordLockOffset(name_, primaryKey));
}

void PgRecordFile::open(OpenMode mode) {
    if (open_) return set(fs_status::ALREADY_OPEN);
    if (def_.keys.empty() || name_.empty()) return set(fs_status::PERMANENT_ERROR);
    if (mode == OpenMode::Output && !db_->createOrEmpty(name_, def_.keys)) return set(fs_status::PERMANENT_ERROR);
    switch (db_->lookup(name_, def_.keys)) {
    case Database::Found::Yes: break;
    case Database::Found::Missing: return set(fs_status::FILE_MISSING);
    case Database::Found::OtherLayout: return set(fs_status::ATTRIBUTE_CONFLICT);
    case Database::Found::Error: return set(fs_status::PERMANENT_ERROR);
    }
    if (mode == OpenMode::InputOutput && !locks_.open(db_->conninfo())) return set(fs_status::PERMANENT_ERROR);
    open_ = true;
    mode_ = mode;
    keyRef_ = 0;
    pos_ = Position::Before;
    posKey_.clear();
    posSeq_ = kLowestSeq;
    set(fs_status::OK);
}

void PgRecordFile::close() {
    if (!open_) return set(fs_status::NOT_OPEN);
    locks_.close();
    open_ = false;
    pos_ = Position::None;
    set(fs_status::OK);
}

void PgRecordFile::unlock() {
    if (!open_) return set(fs_status::NOT_OPEN);
    locks_.releaseAll();
    set(fs_status::OK);
}

bool PgRecordFile::checkOpen(bool forRead) {
    if (!open_) {
        set(fs_status::NOT_OPEN);
        return false;
    }
    if (forRead && mode_ == OpenMode::Output) {
        set(fs_status::NOT_OPEN_INPUT);
        return false;
    }
    if (!db_->reachable()) {
        set(fs_status::PERMANENT_ERROR);
        return false;
    }
    return true;
}

// The first row that qualifies along key `keyIndex`, and whether a record
// with the same alternate key follows it.
PgRecordFile::Fetch PgRecordFile::fetchOne(Query q, int keyIndex, const std::string& key, std::int64_t seq,
                                           Row& row) {
    const bool primary = keyIndex == 0;
    const std::string k = col('k', keyIndex);
    const std::string s = primary ? std::string("0::bigint") : col('s', keyIndex);
    const std::string pos = primary ? k : "(" + k + ", " + s + ")";
    const std::string arg = primary ? "$1" : "($1, $2)";
    const std::string asc = primary ? k : k + ", " + s;
    const std::string desc = primary ? k + " DESC" : k + " DESC, " + s + " DESC";
    std::string sql = "SELECT rec, " + k + ", " + s + " FROM " + table_ + " WHERE ";
    switch (q) {
    case Query::Equal: sql += k + " = $1 ORDER BY " + (primary ? k : s); break;
    case Query::After: sql += pos + " > " + arg + " ORDER BY " + asc; break;
    case Query::From: sql += pos + " >= " + arg + " ORDER BY " + asc; break;
    case Query::Before: sql += pos + " < " + arg + " ORDER BY " + desc; break;
    case Query::UpTo: sql += pos + " <= " + arg + " ORDER BY " + desc; break;
    }
    sql += primary ? " LIMIT 1" : " LIMIT 2";
    std::vector<pg::Param> params{key};
    if (!primary && q != Query::Equal) params.emplace_back(seq);
    const auto r = db_->conn().run(sql, params);
    if (!r.ok()) return Fetch::Error;
    if (r.rows() == 0) return Fetch::None;
    row.rec = r.text(0, 0);
    row.key = r.text(0, 1);
    row.seq = r.integer(0, 2);
    row.duplicateFollows = !primary && r.rows() > 1 && r.bytes(1, 1) == row.key;
    return Fetch::Row;
}

// Takes the lock of a row read through an input-output connection and reads
// it again: its former holder may have changed it before letting go.
PgRecordFile::Hold PgRecordFile::holdRecord(Row& row) {
    const std::string pk = keyRef_ == 0 ? row.key : def_.keys[0].extract(row.rec);
    const std::int64_t key = lockKey(pk);
    const auto held = locks_.hold(key);
    if (held == AdvisoryLocks::Result::HeldByOther) return Hold::Other;
    if (held == AdvisoryLocks::Result::Error) return Hold::Error;
    Row now;
    switch (fetchOne(Query::Equal, 0, pk, 0, now)) {
    case Fetch::Row: row.rec = std::move(now.rec); return Hold::Held;
    case Fetch::None:
        if (held == AdvisoryLocks::Result::Taken) locks_.release(key);
        return Hold::Gone;
    case Fetch::Error:
        if (held == AdvisoryLocks::Result::Taken) locks_.release(key);
        return Hold::Error;
    }
    return Hold::Error;
}

void PgRecordFile::read(Record& rec, int keyIndex) {
    if (!checkOpen(true)) return;
    if (keyIndex < 0 || keyIndex >= int(def_.keys.size())) return set(fs_status::PERMANENT_ERROR);
    const std::string key = def_.keys[size_t(keyIndex)].extract(rec.bytes());
    keyRef_ = keyIndex;
    Row row;
    const Fetch f = fetchOne(Query::Equal, keyIndex, key, 0, row);
    if (f == Fetch::Error) return set(fs_status::PERMANENT_ERROR);
    if (f == Fetch::None) {
        pos_ = Position::None;
        return set(fs_status::NOT_FOUND);
    }
    if (mode_ == OpenMode::InputOutput) {
        switch (holdRecord(row)) {
        case Hold::Held: break;
        case Hold::Other: moveTo(Position::At, row); return set(fs_status::LOCKED);
        case Hold::Gone: pos_ = Position::None; return set(fs_status::NOT_FOUND);
        case Hold::Error: return set(fs_status::PERMANENT_ERROR);
        }
    }
    rec.assign(row.rec);
    moveTo(Position::At, row);
    set(row.duplicateFollows ? fs_status::OK_DUP_ALT : fs_status::OK);
}

void PgRecordFile::start(const Record& rec, int keyIndex, StartCond cond) {
    if (!checkOpen(true)) return;
    if (keyIndex < 0 || keyIndex >= int(def_.keys.size())) return set(fs_status::PERMANENT_ERROR);
    const std::string key = def_.keys[size_t(keyIndex)].extract(rec.bytes());
    struct Way {
        Query q;
        std::int64_t seq;
    };
    static constexpr Way kWays[] = {
        {Query::Equal, 0},              // Equal
        {Query::From, kLowestSeq},      // NotLess
        {Query::After, kHighestSeq},    // Greater
        {Query::UpTo, kHighestSeq},     // NotGreater
        {Query::Before, kLowestSeq},    // Less
    };
    const Way w = kWays[int(cond)];
    keyRef_ = keyIndex;
    Row row;
    const Fetch f = fetchOne(w.q, keyIndex, key, w.seq, row);
    if (f == Fetch::Error) return set(fs_status::PERMANENT_ERROR);
    if (f == Fetch::None) {
        pos_ = Position::None;
        return set(fs_status::NOT_FOUND);
    }
    moveTo(Position::Before, row);
    set(fs_status::OK);
}

void PgRecordFile::readAlong(Record& rec, bool forward) {
    if (!checkOpen(true)) return;
    if (pos_ == Position::None) return set(fs_status::NO_NEXT_RECORD);
    for (;;) {
        const bool inclusive = pos_ == Position::Before;
        const Query q = forward ? (inclusive ? Query::From : Query::After) : (inclusive ? Query::UpTo : Query::Before);
        Row row;
        const Fetch f = fetchOne(q, keyRef_, posKey_, posSeq_, row);
        if (f == Fetch::Error) return set(fs_status::PERMANENT_ERROR);
        if (f == Fetch::None) {
            pos_ = Position::None;
            return set(fs_status::END_OF_FILE);
        }
        // Whatever comes of the hold, the walk moves past this record.
        moveTo(Position::At, row);
        if (mode_ == OpenMode::InputOutput) {
            switch (holdRecord(row)) {
            case Hold::Held: break;
            case Hold::Other: return set(fs_status::LOCKED);
            case Hold::Gone: continue;
            case Hold::Error: return set(fs_status::PERMANENT_ERROR);
            }
        }
        rec.assign(row.rec);
        return set(row.duplicateFollows ? fs_status::OK_DUP_ALT : fs_status::OK);
    }
}

bool PgRecordFile::checkChange(bool rewriting) {
    if (!open_) {
        set(fs_status::NOT_OPEN);
        return false;
    }
    if (rewriting ? mode_ != OpenMode::InputOutput : mode_ == OpenMode::Input) {
        set(rewriting ? fs_status::NOT_OPEN_IO : fs_status::NOT_OPEN_OUTPUT);
        return false;
    }
    if (!db_->reachable()) {
        set(fs_status::PERMANENT_ERROR);
        return false;
    }
    return true;
}

void PgRecordFile::write(const Record& rec) {
    if (!checkChange(false)) return;
    const std::string bytes = padded(rec);
    const int n = int(def_.keys.size());
    std::string cols = "k0", vals = "$1", dups;
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) keys.push_back(def_.keys[size_t(i)].extract(bytes));
    for (int i = 1; i < n; ++i) {
        const std::string k = col('k', i), p = "$" + std::to_string(i + 1);
        cols += ", " + k + ", " + col('s', i);
        vals += ", " + p + ", " + (def_.keys[size_t(i)].duplicates ? "nextval('ludramek_seq')" : "0");
        // The statement's snapshot does not hold the new row: any row found
        // is another record with the same key.
        dups += " OR EXISTS(SELECT 1 FROM " + table_ + " WHERE " + k + " = " + p + ")";
    }
    const std::string sql = "INSERT INTO " + table_ + "(" + cols + ", rec) VALUES(" + vals + ", $" +
                            std::to_string(n + 1) + ") ON CONFLICT DO NOTHING RETURNING false" + dups;
    std::vector<pg::Param> params(keys.begin(), keys.end());
    params.emplace_back(bytes);
    const auto r = db_->conn().run(sql, params);
    if (!r.ok()) return set(fs_status::PERMANENT_ERROR);
    if (r.rows() == 0) return set(fs_status::DUPLICATE_KEY);
    set(r.boolean(0, 0) ? fs_status::OK_DUP_ALT : fs_status::OK);
}

void PgRecordFile::rewrite(const Record& rec) {
    if (!checkChange(true)) return;
    const std::string bytes = padded(rec);
    const std::string pk = def_.keys[0].extract(bytes);
    if (locks_.heldByOther(lockKey(pk))) return set(fs_status::LOCKED);
    const int n = int(def_.keys.size());
    std::string sets = "rec = $" + std::to_string(n + 1);
    std::vector<pg::Param> params{pk};
    std::vector<std::string> keys;
    for (int i = 1; i < n; ++i) keys.push_back(def_.keys[size_t(i)].extract(bytes));
    for (int i = 1; i < n; ++i) {
        const std::string k = col('k', i), s = col('s', i), p = "$" + std::to_string(i + 1);
        sets += ", " + k + " = " + p + ", " + s + " = " +
                (def_.keys[size_t(i)].duplicates ? "CASE WHEN " + k + " = " + p + " THEN " + s +
                                                       " ELSE nextval('ludramek_seq') END"
                                                 : std::string("0"));
        params.emplace_back(keys[size_t(i - 1)]);
    }
    params.emplace_back(bytes);
    const std::string sql = "UPDATE " + table_ + " SET " + sets + " WHERE k0 = $1";
    // A unique alternate key may refuse the change: inside a unit of work
    // that must not end the whole transaction.
    const auto r = db_->guarded([&] { return db_->conn().run(sql, params); });
    if (isUniqueViolation(r)) return set(fs_status::DUPLICATE_KEY);
    if (!r.ok()) return set(fs_status::PERMANENT_ERROR);
    set(r.affected() == 0 ? fs_status::NOT_FOUND : fs_status::OK);
}

void PgRecordFile::remove(const Record& rec) {
    if (!checkChange(true)) return;
    const std::string pk = def_.keys[0].extract(rec.bytes());
    if (locks_.heldByOther(lockKey(pk))) return set(fs_status::LOCKED);
    const auto r = db_->conn().run("DELETE FROM " + table_ + " WHERE k0 = $1", {pk});
    if (!r.ok()) return set(fs_status::PERMANENT_ERROR);
    set(r.affected() == 0 ? fs_status::NOT_FOUND : fs_status::OK);
}

} // namespace ludramek::pg_store
