// The statements of the record locks on a server (internal to data/): a
// record's lock number (the table "ludramek_locks"), its hold taken and
// looked at, a workstation's presence for the locks of its files
// (pg_record_holds.h says what each is for).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ludramek::pg_store {

// Lock numbers are 1 .. 2^63 - 1: the `probe`-th number from `seed` on.
std::int64_t lockNumber(std::uint64_t seed, int probe);
// A record whose number is taken by another record tries the next ones.
inline constexpr int kProbes = 64;

// Lock `id` (an expression of a bigint) as the server's lock table shows
// it: this database's, the high half, the low half, and the form ("1" for
// the one-number form of a hold, "2" for the two-number form of
// presence). `p` is pg_locks.
std::string lockRow(const std::string& id, const char* form);
// Several keys of one length travel as one run of bytes (parameter
// `bytes`, each `length` long): the g-th of them.
std::string nthKey(const std::string& bytes, const std::string& length);

// A record's lock taken, its number given first when it has none. With
// `ownData` (a parameter: the data session's process, for a file whose
// locks live with their workstation) a lock another workstation is present
// for is refused; without, the answer tells whether the record's mark is
// had elsewhere (pg_unit_marks.h).
std::string takeLockSql(const std::string& ownData);
// The same for several records of one file at once.
std::string takeLocksSql(const std::string& ownData);
// Whether no transaction but `own` ("" none) ended between the server's
// snapshots `before` and `after` (pg_current_snapshot() as the server
// sends it in binary; `own` a transaction's number in text): what was read
// in `before` is what `after` reads except for what `own` wrote. False when either cannot be read, or too
// many transactions began between them to tell.
bool onlyOwnEndedBetween(const std::string& before, const std::string& after, const std::string& own);
// True when another session holds the record's lock ($1 file, $2 key).
std::string heldElsewhereSql(const std::string& ownData);
// The same for any record with a primary key from $2 to $3.
std::string heldElsewhereWithinSql(const std::string& ownData);
// The same over several ranges: $2 their lowest keys, $3 their highest
// ones ($4 bytes each, $5 ranges).
std::string heldElsewhereWithinAnySql(const std::string& ownData);
// A lapsed hold taken again ($1 its number).
std::string retakeSql(const std::string& ownData);
// Whether lock $1, or a workstation's presence for it, is held by one of
// the sessions $2 ("pid:start", or "pid" where the start was not told, as
// pg::Connection::sessionId names them, comma-separated).
const std::string& heldByLostSql();
// True (in SQL) when the session of process `holder` holds lock `number`
// (both parameters).
std::string lockHeldBy(const std::string& holder, const std::string& number);

// Locks by number, as one comma-separated parameter ($1 of the three below).
std::string numbersOf(const std::vector<std::int64_t>& numbers);
const std::string& releaseLocksSql();
// The data session's presence for locks (two-number form, shared: never
// refused, never waited for), and its end.
const std::string& presentSql();
const std::string& absentSql();

} // namespace ludramek::pg_store
