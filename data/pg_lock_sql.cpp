// The statements of the record locks on a server (pg_record_holds.h): a
// record's lock number, its hold taken and looked at, a workstation's
// presence for the locks of its files.
#include "data/pg_lock_sql.h"

#include <charconv>
#include <optional>
#include <set>
#include <string_view>

namespace ludramek::pg_store {

// Lock numbers are 1 .. 2^63 - 1.
std::int64_t lockNumber(std::uint64_t seed, int probe) {
    return std::int64_t(1 + (seed + std::uint64_t(probe)) % 0x7FFFFFFFFFFFFFFFULL);
}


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

namespace {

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

} // namespace

// Several keys of one length travel as one run of bytes (parameter
// `bytes`, each `length` long): the g-th of them.
std::string nthKey(const std::string& bytes, const std::string& length) {
    return "substring(" + bytes + "::bytea FROM (g - 1) * " + length + "::bigint::int + 1 FOR " + length +
           "::bigint::int)";
}

namespace {

// A shared lock of the two-number form on the halves of lock `id`, never
// refused or waited for (a workstation's presence), and its end.
std::string sharedPair(const std::string& id) {
    return "pg_try_advisory_lock_shared((" + id + " >> 32)::int, (" + id + " & 4294967295)::bit(32)::int)";
}
std::string unsharePair(const std::string& id) {
    return "pg_advisory_unlock_shared((" + id + " >> 32)::int, (" + id + " & 4294967295)::bit(32)::int)";
}

// True (in SQL) when a session other than `ownData` (a parameter: this
// workstation's data session) marks the record whose mark is `mark`
// (pg_unit_marks.h: a lock of the two-number form whose first half is
// negative, shown as the oid of its 32 bits).
std::string markedSql(const std::string& mark, const std::string& ownData) {
    return "EXISTS(SELECT 1 FROM pg_locks p WHERE p.locktype = 'advisory' AND p.database = (SELECT oid FROM pg_database "
           "WHERE datname = current_database()) AND p.objsubid = 2 AND p.classid = ((" + mark +
           " >> 32) & 4294967295)::oid AND p.objid = (" + mark + " & 4294967295)::oid AND p.granted AND p.pid <> " +
           ownData + "::bigint)";
}

} // namespace

// The record's number, given first when it has none ($3, unless another
// record has that number), and its lock taken: one request. No row when $3
// was taken. Without presence the third column tells whether another
// workstation marks the record ($4 its mark, $5 this workstation's data
// session), looked at after the take: whoever sees the hold of a unit sees
// its mark, which came first.
std::string takeLockSql(const std::string& ownData) {
    const std::string number =
        "WITH given AS (INSERT INTO ludramek_locks(file, pk, id) SELECT $1, $2, $3 WHERE NOT EXISTS "
        "(SELECT 1 FROM ludramek_locks WHERE file = $1 AND pk = $2) ON CONFLICT DO NOTHING RETURNING id), "
        "number AS (SELECT id FROM ludramek_locks WHERE file = $1 AND pk = $2 UNION ALL SELECT id FROM given)";
    if (!ownData.empty()) return number + " SELECT id, " + tryTake("id", ownData) + " FROM number LIMIT 1";
    // The fourth column: the statement's own transaction once it gave the
    // number (null when it gave none, or not yet known).
    return number + ", t AS MATERIALIZED (SELECT id, pg_try_advisory_lock(id) AS taken FROM number LIMIT 1) "
           "SELECT id, taken, " + markedSql("$4::bigint", "$5") + ", pg_current_xact_id_if_assigned()::text FROM t";
}
// The same for several records of one file at once: $2 their primary keys
// ($3 bytes each, $4 of them), $5 the numbers to give them
// (comma-separated). A row per record, by its ordinal `ord` from 1, unless
// its number was taken by another record or it was given one meanwhile.
// Without presence $6 holds their marks (comma-separated) and $7 names this
// workstation's data session, looked at as for one record.
std::string takeLocksSql(const std::string& ownData) {
    const std::string marks = ownData.empty() ? ", (string_to_array(convert_from($6::bytea, 'SQL_ASCII'), ','))[g]::bigint AS mark " : " ";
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
    return numbers + ", t AS MATERIALIZED (SELECT req.ord, number.id, req.mark, pg_try_advisory_lock(number.id) AS taken "
           "FROM req JOIN number ON number.pk = req.pk ORDER BY req.ord) "
           "SELECT ord, id, taken, " + markedSql("mark", "$7") + " FROM t ORDER BY ord";
}
namespace {

struct Snapshot {
    std::uint64_t xmax = 0;
    std::set<std::uint64_t> running;
};

std::optional<std::uint64_t> xactOf(std::string_view text) {
    std::uint64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

// A snapshot as the server sends it in binary: the count of the running
// transactions (4 bytes), xmin, xmax, then each running one (8 bytes each,
// most significant first).
std::optional<Snapshot> snapshotOf(std::string_view bytes) {
    const auto number = [&](size_t at, size_t width) {
        std::uint64_t v = 0;
        for (size_t i = 0; i < width; ++i) v = (v << 8) | std::uint8_t(bytes[at + i]);
        return v;
    };
    if (bytes.size() < 20) return std::nullopt;
    const std::uint64_t running = number(0, 4);
    if (bytes.size() != 20 + 8 * running) return std::nullopt;
    Snapshot s;
    s.xmax = number(12, 8);
    for (std::uint64_t i = 0; i < running; ++i) s.running.insert(number(20 + 8 * size_t(i), 8));
    return s;
}

} // namespace

bool onlyOwnEndedBetween(const std::string& before, const std::string& after, const std::string& own) {
    if (before == after) return true;
    constexpr std::uint64_t kMostBegun = 1000;
    const auto b = snapshotOf(before), a = snapshotOf(after);
    const auto mine = own.empty() ? std::optional<std::uint64_t>() : xactOf(own);
    if (!b || !a || (!own.empty() && !mine) || a->xmax < b->xmax || a->xmax - b->xmax > kMostBegun) return false;
    // Ended by `after` and not by `before`: below after's xmax and not
    // running at after, and at or past before's xmax or running at before.
    const auto endedBetween = [&](std::uint64_t x) { return x < a->xmax && !a->running.count(x) && x != mine; };
    for (std::uint64_t x = b->xmax; x < a->xmax; ++x)
        if (endedBetween(x)) return false;
    for (std::uint64_t x : b->running)
        if (endedBetween(x)) return false;
    return true;
}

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
namespace {
const std::string kEachNumber = " FROM unnest(string_to_array(convert_from($1::bytea, 'SQL_ASCII'), ',')::bigint[]) id";
} // namespace

const std::string& releaseLocksSql() {
    static const std::string sql = "SELECT pg_advisory_unlock(id)" + kEachNumber;
    return sql;
}
// The data session's presence for locks (two-number form, shared: never
// refused, never waited for).
const std::string& presentSql() {
    static const std::string sql = "SELECT " + sharedPair("id") + kEachNumber;
    return sql;
}
const std::string& absentSql() {
    static const std::string sql = "SELECT " + unsharePair("id") + kEachNumber;
    return sql;
}

// True (in SQL) when the session of process `holder` holds lock `number`
// (both parameters).
std::string lockHeldBy(const std::string& holder, const std::string& number) {
    return "EXISTS(SELECT 1 FROM pg_locks p WHERE " + lockRow(number + "::bigint", "1") + " AND p.granted AND p.pid = " +
           holder + "::bigint)";
}

const std::string& heldByLostSql() {
    static const std::string sql =
        "SELECT EXISTS(SELECT 1 FROM pg_locks p JOIN pg_stat_activity a ON a.pid = p.pid, "
        "string_to_array(convert_from($2::bytea, 'SQL_ASCII'), ',') lost WHERE (" +
        lockRow("$1::bigint", "1") + " OR " + lockRow("$1::bigint", "2") + ") AND (a.pid::text || ':' || " +
        "(extract(epoch FROM a.backend_start) * 1000000)::bigint::text = ANY(lost) OR a.pid::text = ANY(lost)))";
    return sql;
}

} // namespace ludramek::pg_store
