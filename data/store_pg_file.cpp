#include "data/store_pg_file.h"
#include "data/record_locks.h"
#include "data/store_sqlite.h"

#include <algorithm>
#include <thread>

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

// ---- record locks

namespace {

std::uint64_t hashSeed(std::string_view scope, std::string_view primaryKey) {
    return recordLockOffset(scope, primaryKey);
}

// Lock numbers are 1 .. 2^63 - 1.
std::int64_t lockNumber(std::uint64_t seed, int probe) {
    return std::int64_t(1 + (seed + std::uint64_t(probe)) % 0x7FFFFFFFFFFFFFFFULL);
}

// A record whose number is taken by another record tries the next ones.
constexpr int kProbes = 64;

// Lock `id` (an expression of a bigint) as the server's lock table shows
// it: this database's (the server keeps each database's advisory locks
// apart, and another restaurant's database on the same server numbers its
// own locks as it likes), the high half, the low half, and 1 for the
// one-number form (2 for the two-number form, in which a workstation's
// presence for the lock is kept).
std::string lockRow(const std::string& id, const char* form) {
    return "p.locktype = 'advisory' AND p.database = (SELECT oid FROM pg_database WHERE datname = current_database()) "
           "AND p.objsubid = " + std::string(form) + " AND p.classid = (" + id + " >> 32)::oid AND p.objid = (" + id +
           " & 4294967295)::oid";
}

// True (in SQL) when a data session other than `ownData` (a parameter: this
// workstation's) keeps its workstation present for lock `id`.
std::string presentElsewhere(const std::string& id, const std::string& ownData) {
    return "EXISTS(SELECT 1 FROM pg_locks p WHERE " + lockRow(id, "2") + " AND p.pid <> " + ownData + "::bigint)";
}

// Takes lock `id` without waiting: true when taken. A lock of a file whose
// locks live with their workstation is let go again while another
// workstation stays present for it.
std::string tryTake(const std::string& id, const std::string& ownData) {
    if (ownData.empty()) return "pg_try_advisory_lock(" + id + ")";
    return "CASE WHEN pg_try_advisory_lock(" + id + ") THEN CASE WHEN " + presentElsewhere(id, ownData) +
           " THEN NOT pg_advisory_unlock(" + id + ") ELSE true END ELSE false END";
}

// True when another session holds lock `id` (taking it to see, and letting
// it go at once: this session's own holds are taken again and let go once),
// or another workstation stays present for it.
std::string heldElsewhere(const std::string& id, const std::string& ownData) {
    const std::string free = ownData.empty() ? "false" : presentElsewhere(id, ownData);
    return "CASE WHEN pg_try_advisory_lock(" + id + ") THEN CASE WHEN pg_advisory_unlock(" + id + ") THEN " + free +
           " ELSE true END ELSE true END";
}

// Several keys of one length travel as one run of bytes (parameter
// `bytes`, each `length` long): the g-th of them.
std::string nthKey(const std::string& bytes, const std::string& length) {
    return "substring(" + bytes + "::bytea FROM (g - 1) * " + length + "::bigint::int + 1 FOR " + length +
           "::bigint::int)";
}

// A unit of work's mark of lock `id` (store_pg_file.h): the two-number
// form, shared, never refused or waited for; and its end.
std::string markSql(const std::string& id) {
    return "pg_try_advisory_lock_shared((" + id + " >> 32)::int, (" + id + " & 4294967295)::bit(32)::int)";
}
std::string unmarkSql(const std::string& id) {
    return "pg_advisory_unlock_shared((" + id + " >> 32)::int, (" + id + " & 4294967295)::bit(32)::int)";
}

// Takes lock `id` without waiting, marked first when `ask` (an expression:
// 1 or 0) asks: whoever sees the lock held sees it marked. A mark whose
// lock was not taken goes at once.
std::string markThenTake(const std::string& id, const std::string& ask) {
    const std::string take = "pg_try_advisory_lock(" + id + ")";
    return "CASE WHEN " + ask + " = 0 THEN " + take + " WHEN " + markSql(id) + " THEN CASE WHEN " + take +
           " THEN true ELSE NOT " + unmarkSql(id) + " END ELSE " + take + " END";
}

// True (in SQL) when a session not among `own` (a parameter: this store's
// sessions, comma-separated) marks lock `id` for its unit of work.
std::string unitElsewhere(const std::string& id, const std::string& own) {
    return "EXISTS(SELECT 1 FROM pg_locks p WHERE " + lockRow(id, "2") +
           " AND p.pid <> ALL(string_to_array(convert_from(" + own + "::bytea, 'SQL_ASCII'), ',')::int[]))";
}

// The record's number, given first when it has none ($3, unless another
// record has that number), and its lock taken: one request. No row when $3
// was taken. Without presence the lock is marked when $4 is 1, and the
// third column tells whether another workstation's unit marks it ($5: this
// store's sessions), looked at after the take.
std::string takeLockSql(const std::string& ownData) {
    const std::string number =
        "WITH given AS (INSERT INTO ludramek_locks(file, pk, id) SELECT $1, $2, $3 WHERE NOT EXISTS "
        "(SELECT 1 FROM ludramek_locks WHERE file = $1 AND pk = $2) ON CONFLICT DO NOTHING RETURNING id), "
        "number AS (SELECT id FROM ludramek_locks WHERE file = $1 AND pk = $2 UNION ALL SELECT id FROM given)";
    if (!ownData.empty()) return number + " SELECT id, " + tryTake("id", ownData) + " FROM number LIMIT 1";
    return number + ", t AS MATERIALIZED (SELECT id, " + markThenTake("id", "$4::bigint") +
           " AS taken FROM number LIMIT 1) SELECT id, taken, " + unitElsewhere("id", "$5") + " FROM t";
}
// The same for several records of one file at once: $2 their primary keys
// ($3 bytes each, $4 of them), $5 the numbers to give them
// (comma-separated). A row per record, by its ordinal `ord` from 1, unless
// its number was taken by another record or it was given one meanwhile.
// Without presence $6 asks to mark each (0 or 1, comma-separated) and $7
// names this store's sessions, as for one record.
std::string takeLocksSql(const std::string& ownData) {
    const std::string marks = ownData.empty() ? ", (string_to_array(convert_from($6::bytea, 'SQL_ASCII'), ','))[g]::bigint AS ask " : " ";
    const std::string numbers =
        "WITH req AS (SELECT g::bigint AS ord, " + nthKey("$2", "$3") + " AS pk, "
        "(string_to_array(convert_from($5::bytea, 'SQL_ASCII'), ','))[g]::bigint AS want" + marks +
        "FROM generate_series(1, $4::bigint::int) g), "
        "given AS (INSERT INTO ludramek_locks(file, pk, id) SELECT $1, pk, want FROM req WHERE NOT EXISTS "
        "(SELECT 1 FROM ludramek_locks l WHERE l.file = $1 AND l.pk = req.pk) ON CONFLICT DO NOTHING RETURNING pk, id), "
        "number AS (SELECT pk, id FROM ludramek_locks WHERE file = $1 AND pk IN (SELECT pk FROM req) "
        "UNION ALL SELECT pk, id FROM given)";
    if (!ownData.empty())
        return numbers + " SELECT req.ord, number.id, " + tryTake("number.id", ownData) +
               " FROM req JOIN number ON number.pk = req.pk ORDER BY req.ord";
    return numbers + ", t AS MATERIALIZED (SELECT req.ord, number.id, " + markThenTake("number.id", "req.ask") +
           " AS taken FROM req JOIN number ON number.pk = req.pk ORDER BY req.ord) "
           "SELECT ord, id, taken, " + unitElsewhere("id", "$7") + " FROM t ORDER BY ord";
}
// Whether another workstation's unit marks lock $1 ($2: this store's sessions).
const std::string kUnitElsewhere = "SELECT " + unitElsewhere("$1::bigint", "$2");
// True when another session holds the record's lock.
std::string heldElsewhereSql(const std::string& ownData) {
    return "SELECT " + heldElsewhere("id", ownData) + " FROM ludramek_locks WHERE file = $1 AND pk = $2";
}
// The same for any record with a primary key from $2 to $3.
std::string heldElsewhereWithinSql(const std::string& ownData) {
    return "SELECT EXISTS(SELECT 1 FROM ludramek_locks WHERE file = $1 AND pk BETWEEN $2 AND $3 AND " +
           heldElsewhere("id", ownData) + ")";
}
// The same over several ranges: $2 their lowest keys, $3 their highest
// ones ($4 bytes each, $5 ranges).
std::string heldElsewhereWithinAnySql(const std::string& ownData) {
    return "SELECT EXISTS(SELECT 1 FROM generate_series(1, $5::bigint::int) g JOIN ludramek_locks l ON l.file = $1 AND "
           "l.pk BETWEEN " + nthKey("$2", "$4") + " AND " + nthKey("$3", "$4") + " WHERE " +
           heldElsewhere("l.id", ownData) + ")";
}
// A lapsed hold taken again ($1 its number).
std::string retakeSql(const std::string& ownData) { return "SELECT " + tryTake("$1::bigint", ownData); }

// Locks by number, as one comma-separated parameter.
std::string numbersOf(const std::vector<std::int64_t>& numbers) {
    std::string out;
    for (std::int64_t n : numbers) out += (out.empty() ? "" : ",") + std::to_string(n);
    return out;
}
const std::string kEachNumber = " FROM unnest(string_to_array(convert_from($1::bytea, 'SQL_ASCII'), ',')::bigint[]) id";
const std::string kReleaseLocks = "SELECT pg_advisory_unlock(id)" + kEachNumber;
// The data session's presence for locks (two-number form, shared: never
// refused, never waited for); a unit's marks go as presence does.
const std::string kPresent = "SELECT " + markSql("id") + kEachNumber;
const std::string kAbsent = "SELECT " + unmarkSql("id") + kEachNumber;

} // namespace

std::unique_ptr<pg::Connection> HoldSessions::take(std::string& schema) {
    {
        std::lock_guard<std::mutex> lock(m_);
        while (!idle_.empty()) {
            auto session = std::move(idle_.back());
            idle_.pop_back();
            // A session the server ended while idle holds nothing: dropped.
            if (session->standing()) {
                schema = schema_;
                return session;
            }
        }
    }
    auto session = std::make_unique<pg::Connection>();
    session->countInto(trips_);
    if (!session->connect(conninfo_)) return nullptr;
    // Every session of the store connects alike: the schema the first one
    // found is the others'.
    {
        std::lock_guard<std::mutex> lock(m_);
        if (!schema_.empty()) {
            schema = schema_;
            return session;
        }
    }
    const auto r = session->exec("SELECT current_schema()");
    if (!r.ok() || r.rows() != 1) return nullptr;
    std::lock_guard<std::mutex> lock(m_);
    schema = schema_ = r.text(0, 0);
    return session;
}

void HoldSessions::giveBack(std::unique_ptr<pg::Connection> session) {
    if (!session || !session->connected()) return;
    std::lock_guard<std::mutex> lock(m_);
    idle_.push_back(std::move(session));
}

void HoldSessions::keepUntilUnitEnds(std::unique_ptr<pg::Connection> session) {
    if (!session || !session->connected()) return;
    std::lock_guard<std::mutex> lock(m_);
    untilUnitEnds_.push_back(std::move(session));
}

// Once the outermost unit ended, the sessions kept for their marks let go
// of them without waiting: the server lets go as the statement comes, and
// their next holder takes in the answer.
void HoldSessions::unitEnded(bool landed) {
    std::vector<AdvisoryLocks*> holders;
    std::vector<std::unique_ptr<pg::Connection>> kept;
    const int depth = workDepth();
    {
        std::lock_guard<std::mutex> lock(m_);
        holders = open_;
        if (depth == 0) kept.swap(untilUnitEnds_);
    }
    for (AdvisoryLocks* holds : holders) holds->unitEnded(depth, landed);
    for (auto& session : kept) {
        session->sendText("SELECT pg_advisory_unlock_all()");
        giveBack(std::move(session));
    }
}

void HoldSessions::stepsOver() {
    std::vector<AdvisoryLocks*> holders;
    {
        std::lock_guard<std::mutex> lock(m_);
        holders = open_;
    }
    for (AdvisoryLocks* holds : holders) holds->stepsOver();
}

std::string HoldSessions::ownSessions() {
    std::lock_guard<std::mutex> lock(m_);
    std::string out = std::to_string(data_ ? data_->backendPid() : 0);
    for (AdvisoryLocks* holds : open_) out += "," + std::to_string(holds->sessionPid());
    for (const auto& session : untilUnitEnds_) out += "," + std::to_string(session->backendPid());
    return out;
}

void HoldSessions::enlist(AdvisoryLocks* holds) {
    std::lock_guard<std::mutex> lock(m_);
    open_.push_back(holds);
}

void HoldSessions::leave(AdvisoryLocks* holds) {
    std::lock_guard<std::mutex> lock(m_);
    std::erase(open_, holds);
}

// A workstation that loses its sessions day after day keeps the latest few:
// a session the server kept on is one it has not yet found gone, minutes
// at most on a network that tells a lost peer.
void HoldSessions::lostSession(int backendPid) {
    constexpr size_t kKept = 16;
    std::lock_guard<std::mutex> lock(m_);
    if (backendPid == 0 || std::find(lost_.begin(), lost_.end(), backendPid) != lost_.end()) return;
    if (lost_.size() == kKept) lost_.erase(lost_.begin());
    lost_.push_back(backendPid);
}

std::string HoldSessions::lostSessions() {
    std::lock_guard<std::mutex> lock(m_);
    std::string out;
    for (int pid : lost_) out += (out.empty() ? "" : ",") + std::to_string(pid);
    return out;
}

void HoldSessions::renewHolds() {
    std::vector<AdvisoryLocks*> holders;
    {
        std::lock_guard<std::mutex> lock(m_);
        holders = open_;
    }
    for (AdvisoryLocks* holds : holders) holds->renew();
}

AdvisoryLocks::AdvisoryLocks(std::shared_ptr<HoldSessions> sessions, std::string fileName, Seed seed,
                             bool livesWithWorkstation)
    : sessions_(std::move(sessions)), file_(std::move(fileName)),
      recordNow_("SELECT rec FROM " + sqlite::quoteIdentifier(sqlite_store::tableName(file_)) + " WHERE k0 = $1"),
      seed_(seed ? seed : &hashSeed), lives_(livesWithWorkstation) {
    // With presence, the statements that take or look at a lock end in the
    // data session's process number (the last parameter).
    const auto sql = [&](std::string (*make)(const std::string&), int ownParam) {
        return make(lives_ ? "$" + std::to_string(ownParam) : "");
    };
    takeSql_ = sql(takeLockSql, 4);
    takeEachSql_ = sql(takeLocksSql, 6);
    heldElsewhereSql_ = sql(heldElsewhereSql, 3);
    heldWithinSql_ = sql(heldElsewhereWithinSql, 4);
    heldWithinAnySql_ = sql(heldElsewhereWithinAnySql, 6);
    retakeSql_ = sql(retakeSql, 2);
}

// The parameters of a statement that takes or looks at a lock, this
// workstation's data session last where its presence counts.
std::vector<pg::Param> AdvisoryLocks::withOwn(std::vector<pg::Param> params) const {
    if (lives_) params.emplace_back(std::int64_t(sessions_->data() ? sessions_->data()->backendPid() : 0));
    return params;
}

bool AdvisoryLocks::open() {
    held_.clear();
    lapsed_.clear();
    marks_.clear();
    if (!opened_) sessions_->enlist(this);
    opened_ = true;
    std::string schema;
    conn_ = sessions_->take(schema);
    if (!conn_) return false;
    scope_ = schema + '\x1f' + file_;
    return true;
}

// The data session keeps this workstation present for `numbers`: sent
// without waiting (it answers with the data session's next request). Only
// for a file whose locks live with their workstation.
void AdvisoryLocks::present(const std::vector<std::int64_t>& numbers) {
    pg::Connection* data = sessions_->data();
    if (!lives_ || numbers.empty() || !data || !data->connected()) return;
    if (presentMade_ != sessions_->dataMade()) {
        // A data session made again keeps none of the old one's presence.
        present_.clear();
        presentMade_ = sessions_->dataMade();
    }
    std::vector<std::int64_t> fresh;
    for (std::int64_t n : numbers)
        if (present_.insert(n).second) fresh.push_back(n);
    if (!fresh.empty()) data->send(kPresent, {numbersOf(fresh)});
}

// No longer present for `numbers`: sent before the holds themselves are let
// go, so that a workstation that then takes one finds it free.
void AdvisoryLocks::absent(const std::vector<std::int64_t>& numbers) {
    pg::Connection* data = sessions_->data();
    std::vector<std::int64_t> gone;
    for (std::int64_t n : numbers)
        if (present_.erase(n)) gone.push_back(n);
    if (gone.empty() || !data || !data->connected() || presentMade_ != sessions_->dataMade()) return;
    data->send(kAbsent, {numbersOf(gone)});
}

void AdvisoryLocks::absentAll() {
    absent(std::vector<std::int64_t>(present_.begin(), present_.end()));
}

// The holds are let go before the session goes back: another workstation
// must find the records free as soon as close returns. A session whose
// unlock did not answer is not kept. Inside a unit of work the marks stay
// until it ends, on the session kept for them.
void AdvisoryLocks::close() {
    for (const auto& [primaryKey, hold] : held_) awaitSentUnder(hold);
    absentAll();
    if (conn_ && conn_->connected() && !marks_.empty() && sessions_->unitOpen()) {
        releaseHeld();
        sessions_->keepUntilUnitEnds(std::move(conn_));
    } else if (conn_ && conn_->connected()) {
        const bool clean = !attempted_ || conn_->exec("SELECT pg_advisory_unlock_all()").ok();
        if (clean) sessions_->giveBack(std::move(conn_));
    }
    conn_.reset();
    held_.clear();
    lapsed_.clear();
    marks_.clear();
    present_.clear();
    if (opened_) sessions_->leave(this);
    opened_ = false;
    attempted_ = false;
}

// The connection went away, and every hold with it on the server: once
// connected again, the records held before are taken back as far as they
// may be (takeBack). A session the server ended while idle is found so
// before anything is sent on it. A data session made again since this
// workstation said it was present for its holds says so again.
bool AdvisoryLocks::usable() {
    if (!conn_ || !conn_->standing()) {
        ++renewals_;
        if (conn_) sessions_->lostSession(conn_->lastBackendPid());
        if (conn_ ? !conn_->reconnect() : !(open() && conn_)) return false;
        for (auto& [primaryKey, hold] : held_) lapsed_.insert_or_assign(primaryKey, Lapsed{std::move(hold)});
        held_.clear();
        marks_.clear();   // they went with the session
    }
    if (lives_ && presentMade_ != sessions_->dataMade()) {
        std::vector<std::int64_t> numbers;
        for (const auto& [primaryKey, hold] : held_) numbers.push_back(hold.number);
        for (const auto& [primaryKey, lapsed] : lapsed_)
            if (!lapsed.forGood) numbers.push_back(lapsed.hold.number);
        present(numbers);
    }
    takeBack();
    return true;
}

// A lapsed hold is taken again, then the record read again (now that nobody
// else can change it): unless it is as this connection saw it, it is let
// go and lost for good.
void AdvisoryLocks::takeBack() {
    for (auto it = lapsed_.begin(); it != lapsed_.end();) {
        Lapsed& lapsed = it->second;
        if (lapsed.forGood) {
            ++it;
            continue;
        }
        const auto r = conn_->run(retakeSql_, withOwn({lapsed.hold.number}));
        if (!r.ok()) return;   // the session went again: the next look
        if (!r.boolean(0, 0)) {
            ++it;
            continue;
        }
        const auto now = conn_->run(recordNow_, {it->first});
        if (now.ok() && now.rows() == 1 && !lapsed.hold.seen.empty() && now.bytes(0, 0) == lapsed.hold.seen) {
            held_.insert_or_assign(it->first, std::move(lapsed.hold));
            it = lapsed_.erase(it);
            continue;
        }
        conn_->run("SELECT pg_advisory_unlock($1)", {lapsed.hold.number});
        if (!now.ok()) return;
        lapsed.forGood = true;
        absent({lapsed.hold.number});
        ++it;
    }
}

// A lock refused for a session of this workstation's own that it found
// gone and the server keeps on (HoldSessions::lostSession): the lock itself,
// or the workstation's presence for it, held by that session. No other
// workstation holds it: the refusal is the lost connection's, told so.
HoldResult AdvisoryLocks::refused(std::int64_t number) {
    const std::string lost = sessions_->lostSessions();
    if (lost.empty()) return HoldResult::HeldByOther;
    static const std::string heldByLost =
        "SELECT EXISTS(SELECT 1 FROM pg_locks p WHERE (" + lockRow("$1::bigint", "1") + " OR " +
        lockRow("$1::bigint", "2") + ") AND p.pid = ANY(string_to_array(convert_from($2::bytea, 'SQL_ASCII'), ',')::int[]))";
    const auto r = conn_->run(heldByLost, {number, lost});
    if (!r.ok() || r.rows() != 1 || !r.boolean(0, 0)) return HoldResult::HeldByOther;
    lostSessionMet_ = true;
    return HoldResult::Error;
}

void AdvisoryLocks::taken(const std::string& primaryKey, std::int64_t number, bool marked) {
    held_.insert_or_assign(primaryKey, Held{number, {}, {}, false, ++takings_});
    lapsed_.erase(primaryKey);
    if (marked) marks_.insert_or_assign(primaryKey, number);
    present({number});
}

bool AdvisoryLocks::marking(const std::string& primaryKey) const {
    return !lives_ && !marks_.count(primaryKey) && sessions_->unitOpen();
}

std::vector<pg::Param> AdvisoryLocks::takeParams(std::vector<pg::Param> params, pg::Param marks) {
    if (lives_) return withOwn(std::move(params));
    own_ = sessions_->ownSessions();
    params.push_back(std::move(marks));
    params.emplace_back(own_);
    return params;
}

void AdvisoryLocks::unmark(bool all) {
    std::vector<std::int64_t> numbers;
    for (auto it = marks_.begin(); it != marks_.end();) {
        if (all || !held_.count(it->first)) {
            numbers.push_back(it->second);
            it = marks_.erase(it);
        } else {
            ++it;
        }
    }
    if (!numbers.empty() && conn_ && conn_->connected()) conn_->send(kAbsent, {numbersOf(numbers)});
}

void AdvisoryLocks::unmarkLetGo(const std::vector<std::string>& primaryKeys) {
    if (marks_.empty() || sessions_->unitOpen()) return;
    std::vector<std::int64_t> numbers;
    for (const std::string& pk : primaryKeys)
        if (const auto it = marks_.find(pk); it != marks_.end()) {
            numbers.push_back(it->second);
            marks_.erase(it);
        }
    if (!numbers.empty() && conn_ && conn_->connected()) conn_->send(kAbsent, {numbersOf(numbers)});
}

void AdvisoryLocks::releaseHeld() {
    std::vector<std::int64_t> numbers;
    for (const auto& [primaryKey, hold] : held_) numbers.push_back(hold.number);
    held_.clear();
    if (!numbers.empty()) conn_->run(kReleaseLocks, {numbersOf(numbers)});
}

// A hold that cannot be looked at (no server) counts as held: what the
// caller does next meets the lost server.
bool AdvisoryLocks::stillHolds(const std::string& primaryKey) {
    attempted_ = true;
    usable();
    return held_.count(primaryKey) != 0;
}

std::optional<AdvisoryLocks::Standing> AdvisoryLocks::standing(const std::string& primaryKey) {
    if (!held_.count(primaryKey) && !lapsed_.count(primaryKey)) return std::nullopt;
    attempted_ = true;
    usable();
    const auto it = held_.find(primaryKey);
    if (it == held_.end() || !conn_) return std::nullopt;
    return Standing{it->second.number, conn_->backendPid(), it->second.current(), it->second.taking};
}

void AdvisoryLocks::lose(const std::string& primaryKey) {
    const auto it = held_.find(primaryKey);
    if (it == held_.end()) return;
    awaitSentUnder(it->second);
    Lapsed lost{std::move(it->second), true};
    held_.erase(it);
    absent({lost.hold.number});
    // The session may still hold the lock (the record was changed under
    // it): let go.
    if (conn_ && conn_->connected()) conn_->run("SELECT pg_advisory_unlock($1)", {lost.hold.number});
    lapsed_.insert_or_assign(primaryKey, std::move(lost));
}

// A read inside a unit of work that wrote the record sees what the unit
// wrote: that too stands only once the unit lands. Any other read sees the
// record as it landed.
void AdvisoryLocks::saw(const std::string& primaryKey, std::string_view stored) {
    const auto it = held_.find(primaryKey);
    if (it == held_.end()) return;
    Held& hold = it->second;
    if (hold.unlanded.empty()) hold.seen.assign(stored);
    else remember(hold, sessions_->workDepth(), stored);
}

void AdvisoryLocks::wrote(const std::string& primaryKey, std::string_view stored) {
    const auto it = held_.find(primaryKey);
    if (it == held_.end()) return;
    const int depth = sessions_->workDepth();
    if (depth == 0) it->second.seen.assign(stored);
    else remember(it->second, depth, stored);
}

void AdvisoryLocks::remember(Held& hold, int depth, std::string_view image) {
    if (!hold.unlanded.empty() && hold.unlanded.back().depth == depth) hold.unlanded.back().image.assign(image);
    else hold.unlanded.push_back({depth, std::string(image)});
}

// An inner unit that landed hands its image to the unit around it; the
// outermost makes it what was seen. A unit undone takes its image with it.
// Once the outermost ended, nothing sent in it is left to run under a hold,
// and the marks of the records let go inside it go.
void AdvisoryLocks::unitEnded(int depth, bool landed) {
    const auto settle = [&](Held& hold) {
        if (depth == 0) hold.sentLate = false;
        if (hold.unlanded.empty() || hold.unlanded.back().depth <= depth) return;
        std::string image = std::move(hold.unlanded.back().image);
        std::erase_if(hold.unlanded, [&](const Unlanded& u) { return u.depth > depth; });
        if (!landed) return;
        if (depth == 0) hold.seen = std::move(image);
        else remember(hold, depth, image);
    };
    for (auto& [primaryKey, hold] : held_) settle(hold);
    for (auto& [primaryKey, lapsed] : lapsed_) settle(lapsed.hold);
    if (depth == 0) unmark(false);
}

void AdvisoryLocks::sentUnder(const std::string& primaryKey) {
    if (const auto it = held_.find(primaryKey); it != held_.end()) it->second.sentLate = true;
}

// The data session takes in the answers of what it sent (a failure among
// them is told by its next request, as it would have been): the server has
// run those statements, each while the hold it tests stood.
void AdvisoryLocks::awaitSentUnder(const Held& hold) {
    if (!hold.sentLate) return;
    if (pg::Connection* data = sessions_->data(); data && data->connected()) data->awaitSent();
    for (auto& [primaryKey, each] : held_) each.sentLate = false;
}

// A connection found gone is made again once, holds and all.
HoldResult AdvisoryLocks::hold(const std::string& primaryKey) {
    attempted_ = true;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!usable()) return HoldResult::Error;
        const Take t = tryHold(primaryKey);
        if (t.result != HoldResult::Error) return waitOutUnits(primaryKey, t);
        if (conn_->connected()) return t.result;
    }
    return HoldResult::Error;
}

AdvisoryLocks::Take AdvisoryLocks::tryHold(const std::string& primaryKey) {
    if (held_.count(primaryKey)) return {HoldResult::AlreadyHeld};
    const std::uint64_t seed = seed_(scope_, primaryKey);
    const bool mark = marking(primaryKey);
    // The record's first hold gives it the first free number from its seed
    // on (or finds the one another session just gave it).
    for (int probe = 0; probe < kProbes; ++probe) {
        const auto r = conn_->run(takeSql_, takeParams({file_, primaryKey, lockNumber(seed, probe)}, std::int64_t(mark)));
        if (!r.ok()) return {HoldResult::Error};
        if (r.rows() == 1) {
            const bool elsewhere = !lives_ && r.boolean(0, 2);
            if (!r.boolean(0, 1)) {
                const HoldResult why = refused(r.integer(0, 0));
                return {why, why == HoldResult::HeldByOther && elsewhere};
            }
            taken(primaryKey, r.integer(0, 0), mark);
            return {HoldResult::Taken, elsewhere};
        }
    }
    return {HoldResult::Error};
}

namespace {

// How often a wait for another workstation's unit of work looks again.
constexpr std::chrono::milliseconds kUnitLooks{10};

// A wait for other workstations' units of work, from its first goOn():
// told soon after it begins and again while it lasts, as the embedded store
// tells its busy waits, and told ended.
class UnitWait {
public:
    explicit UnitWait(const HoldSessions& sessions) : sessions_(sessions) {}
    ~UnitWait() {
        if (told_ && sessions_.waitNotice()) sessions_.waitNotice()("");
    }
    UnitWait(const UnitWait&) = delete;
    UnitWait& operator=(const UnitWait&) = delete;
    // False once the wait has lasted its bound; else waits a moment.
    bool goOn() {
        const auto now = std::chrono::steady_clock::now();
        if (!begun_) {
            begun_ = true;
            since_ = lastTold_ = now;
        }
        if (now - since_ >= sessions_.unitWait()) return false;
        if (sessions_.waitNotice() && now - lastTold_ >= sqlite::Connection::kWaitToldAfter) {
            told_ = true;
            lastTold_ = now;
            sessions_.waitNotice()(kBusyWaitWords);
        }
        std::this_thread::sleep_for(kUnitLooks);
        return true;
    }

private:
    const HoldSessions& sessions_;
    bool begun_ = false, told_ = false;
    std::chrono::steady_clock::time_point since_, lastTold_;
};

} // namespace

// A record marked by another workstation's unit is waited for, held or
// not, until no unit marks it: then it is taken (or found held by a hold
// that lasts, and refused). A hold found without a mark may be a unit's
// let go between the take and the look at the mark: one more take tells.
// Past the wait the record counts as held elsewhere.
HoldResult AdvisoryLocks::waitOutUnits(const std::string& primaryKey, Take take) {
    if (lives_) return take.result;
    bool lookedAgain = false;
    UnitWait wait(*sessions_);
    for (;;) {
        if (take.result == HoldResult::HeldByOther && !take.unitElsewhere && !lookedAgain) {
            lookedAgain = true;
        } else if (!take.unitElsewhere) {
            return take.result;
        } else {
            if (!wait.goOn()) {
                if (take.result == HoldResult::Taken) release(primaryKey);
                return HoldResult::HeldByOther;
            }
        }
        if (take.result == HoldResult::Taken) {
            // Held here already: the unit that let it go is waited for.
            const auto r = conn_->run(kUnitElsewhere, {held_.at(primaryKey).number, sessions_->ownSessions()});
            if (!r.ok() || r.rows() != 1) {
                release(primaryKey);
                return HoldResult::Error;
            }
            take.unitElsewhere = r.boolean(0, 0);
        } else {
            take = tryHold(primaryKey);
            if (take.result == HoldResult::Error) return take.result;
        }
    }
}

std::vector<HoldResult> AdvisoryLocks::holdEach(const std::vector<std::string>& primaryKeys) {
    attempted_ = true;
    std::vector<HoldResult> results(primaryKeys.size(), HoldResult::AlreadyHeld);
    std::vector<size_t> asked;
    for (size_t i = 0; i < primaryKeys.size(); ++i)
        if (!held_.count(primaryKeys[i])) asked.push_back(i);
    const auto oneByOne = [&](const std::vector<size_t>& which) {
        for (size_t i : which) results[i] = hold(primaryKeys[i]);
        return results;
    };
    if (asked.size() < 2 || !usable()) return oneByOne(asked);
    const size_t length = primaryKeys[asked[0]].size();
    std::string packed, numbers, marks;
    for (size_t i : asked) {
        if (primaryKeys[i].size() != length) return oneByOne(asked);
        packed += primaryKeys[i];
        if (!numbers.empty()) numbers += ',';
        numbers += std::to_string(lockNumber(seed_(scope_, primaryKeys[i]), 0));
        if (!marks.empty()) marks += ',';
        marks += marking(primaryKeys[i]) ? '1' : '0';
    }
    const auto r = conn_->run(takeEachSql_, takeParams({file_, packed, std::int64_t(length),
                                                         std::int64_t(asked.size()), numbers}, pg::Param(marks)));
    if (!r.ok()) return oneByOne(asked);   // the session is made again there when it went away
    std::vector<bool> answered(asked.size(), false);
    std::vector<std::pair<size_t, Take>> marked;   // met marks of other workstations' units, or held ones
    for (int row = 0; row < r.rows(); ++row) {
        const size_t n = size_t(r.integer(row, 0) - 1);
        if (n >= asked.size() || answered[n]) continue;
        answered[n] = true;
        const size_t i = asked[n];
        const bool elsewhere = !lives_ && r.boolean(row, 3);
        if (!r.boolean(row, 2)) {
            results[i] = HoldResult::HeldByOther;
        } else {
            taken(primaryKeys[i], r.integer(row, 1), marks[2 * n] == '1');
            results[i] = HoldResult::Taken;
        }
        if (elsewhere || results[i] == HoldResult::HeldByOther) marked.emplace_back(i, Take{results[i], elsewhere});
    }
    for (const auto& [i, take] : marked) results[i] = waitOutUnits(primaryKeys[i], take);
    std::vector<size_t> left;
    for (size_t n = 0; n < asked.size(); ++n)
        if (!answered[n]) left.push_back(asked[n]);
    return oneByOne(left);
}

void AdvisoryLocks::releaseEach(const std::vector<std::string>& primaryKeys) {
    std::vector<std::int64_t> numbers;
    for (const std::string& pk : primaryKeys) {
        lapsed_.erase(pk);
        const auto it = held_.find(pk);
        if (it == held_.end()) continue;
        awaitSentUnder(it->second);
        numbers.push_back(it->second.number);
        held_.erase(it);
    }
    absent(numbers);
    if (!numbers.empty() && conn_) conn_->run(kReleaseLocks, {numbersOf(numbers)});
    unmarkLetGo(primaryKeys);
}

bool AdvisoryLocks::heldByOther(const std::string& primaryKey) {
    attempted_ = true;
    if (!usable() || held_.count(primaryKey)) return false;
    if (lapsed_.count(primaryKey)) return true;
    const auto r = conn_->run(heldElsewhereSql_, withOwn({file_, primaryKey}));
    return r.ok() && r.rows() == 1 && r.boolean(0, 0);
}

void AdvisoryLocks::release(const std::string& primaryKey) {
    if (const auto it = lapsed_.find(primaryKey); it != lapsed_.end()) {
        absent({it->second.hold.number});
        lapsed_.erase(it);
    }
    const auto it = held_.find(primaryKey);
    if (it == held_.end()) return;
    awaitSentUnder(it->second);
    absent({it->second.number});
    conn_->run("SELECT pg_advisory_unlock($1)", {it->second.number});
    held_.erase(it);
    unmarkLetGo({primaryKey});
}

// Inside a unit of work the marks stay.
void AdvisoryLocks::releaseAll() {
    for (const auto& [primaryKey, hold] : held_) awaitSentUnder(hold);
    absentAll();
    lapsed_.clear();
    if (held_.empty() || !conn_) return;
    if (!marks_.empty() && sessions_->unitOpen()) return releaseHeld();
    held_.clear();
    marks_.clear();
    conn_->exec("SELECT pg_advisory_unlock_all()");
}

bool AdvisoryLocks::heldByOtherWithinAny(const std::vector<std::pair<std::string, std::string>>& spans) {
    if (spans.size() == 1) return heldByOtherWithin(spans[0].first, spans[0].second);
    if (spans.empty()) return false;
    attempted_ = true;
    if (!usable()) return false;
    const size_t length = spans[0].first.size();
    std::string lows, highs;
    for (const auto& [lowest, highest] : spans) {
        if (lowest.size() != length || highest.size() != length) return false;
        lows += lowest;
        highs += highest;
    }
    const auto r = conn_->run(heldWithinAnySql_,
                              withOwn({file_, lows, highs, std::int64_t(length), std::int64_t(spans.size())}));
    return r.ok() && r.rows() == 1 && r.boolean(0, 0);
}

bool AdvisoryLocks::heldByOtherWithin(const std::string& lowest, const std::string& highest) {
    attempted_ = true;
    if (!usable()) return false;
    const auto r = conn_->run(heldWithinSql_, withOwn({file_, lowest, highest}));
    return r.ok() && r.rows() == 1 && r.boolean(0, 0);
}

// ---- the record file

PgRecordFile::PgRecordFile(std::shared_ptr<Database> db, const FileDef& def, const std::string& fileName)
    : KeyedRecordFile(def, sqlite_store::canonicalName(fileName)), db_(std::move(db)),
      table_(sqlite::quoteIdentifier(sqlite_store::tableName(name()))),
      locks_(db_->holdSessions(), name(), nullptr, def.locksLiveWithWorkstation) {}

KeyedRecordFile::Found PgRecordFile::attach(OpenMode mode) {
    if (mode == OpenMode::Output && !db_->createOrEmpty(name(), def())) return Found::Error;
    return db_->lookup(name(), def().keys, name() == sqlite_store::canonicalName(def().name));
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

// True (in SQL) when the session of process `holder` holds lock `number`
// (both parameters).
std::string lockHeldBy(const std::string& holder, const std::string& number) {
    return "EXISTS(SELECT 1 FROM pg_locks p WHERE " + lockRow(number + "::bigint", "1") + " AND p.granted AND p.pid = " +
           holder + "::bigint)";
}

// The record is as `seen` (a parameter; "" when not known: any).
std::string asSeen(const std::string& seen) { return "(length(" + seen + "::bytea) = 0 OR rec = " + seen + ")"; }

} // namespace

bool PgRecordFile::sendConfirmation(const std::string& primaryKey, std::uint64_t taking, const std::string& tag) {
    const std::optional<AdvisoryLocks::Standing> held = locks_.standing(primaryKey);
    if (!held || (taking != 0 && held->taking != taking)) return false;
    if (confirm_.empty())
        confirm_ = "SELECT 1 / count(*) FROM (SELECT 1 FROM " + table_ + " WHERE k0 = $1 AND (" + asSeen("$2") +
                   " OR rec = $5) AND " + lockHeldBy("$3", "$4") + " FOR UPDATE) g";
    const auto own = writtenIn_ == db_->transaction() ? written_.find(primaryKey) : written_.end();
    db_->conn().send(confirm_,
                     {primaryKey, held->seen, std::int64_t(held->holder), held->number,
                      own != written_.end() ? own->second : held->seen},
                     tag);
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
            const char* status = updateHeld(params, *held);
            if (status[0] == '0' && db_->workDepth() > 0) wroteHeld(primaryKey, stored);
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

void PgRecordFile::wroteHeld(const std::string& primaryKey, std::string_view stored) {
    if (writtenIn_ != db_->transaction()) written_.clear();
    writtenIn_ = db_->transaction();
    written_.insert_or_assign(primaryKey, std::string(stored));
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
