// The tables that hold the record files and the statements that read and
// change them.
#include "data/store_sqlite.h"
#include "data/text1252.h"

namespace ludramek::sqlite_store {

namespace {

std::string col(char prefix, int i) { return std::string(1, prefix) + std::to_string(i); }

} // namespace

// Names that differ only in letter case, Windows-1252 letters included, come out the same and so
// share one table.
std::string canonicalName(std::string_view fileName) {
    return upper1252(fileName);
}

std::string tableName(const std::string& canonicalName) { return "f:" + canonicalName; }

// Writes each key as offset+length, with further pieces after '&' and keys parted by ';'. An
// alternate key that allows duplicates ends in 'd', so a primary key 1+6 and a duplicate key 7+4
// give "1+6;7+4d". The flag is left out for key 0, whose column is UNIQUE whatever the flag says.
std::string keySignature(const std::vector<Key>& keys) {
    std::string sig;
    for (size_t i = 0; i < keys.size(); ++i) {
        const Key& k = keys[i];
        if (i) sig += ';';
        sig += std::to_string(k.offset) + '+' + std::to_string(k.length);
        for (const auto& [off, len] : k.extraPieces) sig += '&' + std::to_string(off) + '+' + std::to_string(len);
        if (i && k.duplicates) sig += 'd';
    }
    return sig;
}

// Returns the statements in the order they must run: the table first, then the indexes that refer
// to it. With three keys the columns are id, k0, k1, s1, k2, s2, rec.
std::vector<std::string> createTableSql(const std::string& canonical, const FileDef& def) {
    const std::vector<Key>& keys = def.keys;
    const std::string t = tableName(canonical);
    std::string sql = "CREATE TABLE " + sqlite::quoteIdentifier(t) +
                      "(id INTEGER PRIMARY KEY, k0 BLOB NOT NULL UNIQUE";
    for (size_t i = 1; i < keys.size(); ++i)
        sql += ", " + col('k', int(i)) + " BLOB NOT NULL, " + col('s', int(i)) + " INTEGER NOT NULL";
    sql += ", rec BLOB NOT NULL)";
    std::vector<std::string> out{sql};
    for (size_t i = 1; i < keys.size(); ++i) {
        // An alternate key without duplicates keeps sequence 0 in every row,
        // so the unique index on (key, seq) refuses a second record.
        out.push_back(std::string(keys[i].duplicates ? "CREATE INDEX " : "CREATE UNIQUE INDEX ") +
                      sqlite::quoteIdentifier(t + "#" + std::to_string(i)) + " ON " +
                      sqlite::quoteIdentifier(t) + "(" + col('k', int(i)) + ", " + col('s', int(i)) + ")");
    }
    for (const FileDef::Lookup& lookup : def.lookups) out.push_back(lookupIndexSql(t, lookup, Dialect::SQLite));
    return out;
}

Table::Table(sqlite3* db, std::string canonical, std::vector<Key> keys)
    : db_(db), name_(std::move(canonical)), sqlName_(sqlite::quoteIdentifier(tableName(name_))),
      keys_(std::move(keys)) {
    // The keyed reads come first, kKeyQueries for each key; after them stand nine single
    // statements and one lastSeq slot per key. With three keys these take offsets 0 to 11 past the
    // reads, removeAbove() being the last. A new statement needs a larger count here and an offset
    // no other uses.
    stmts_.resize(size_t(kKeyQueries * keyCount() + 9 + keyCount()));
    seqs_.resize(keys_.size());
}

// makeSql runs only when the slot is empty, so one slot must stand for one SQL text throughout.
template <class MakeSql> sqlite::Stmt& Table::lazy(size_t slot, MakeSql makeSql) {
    auto& s = stmts_[slot];
    if (!s) s = std::make_unique<sqlite::Stmt>(db_, makeSql());
    return *s;
}

sqlite::Stmt& Table::read(KeyQuery q, int key, const Having& only) {
    if (only.any()) return lazy(size_t(int(q) * keyCount() + key), [&] { return keyQuerySql(q, key, sqlName_, '?'); });
    const int length = int(only.bytes.size());
    // The condition's offset and length shape the SQL, its bytes do not. Conditions of the same
    // place and length therefore share a statement.
    auto& s = having_[{int(q), key, only.offset, length}];
    if (!s)
        s = std::make_unique<sqlite::Stmt>(
            db_, keyQuerySql(q, key, sqlName_, '?', "", storedBytesSql(only.offset, length, Dialect::SQLite)));
    return *s;
}

namespace {

// The value of alternate key i's sequence for a row whose key becomes ?(i+1).
std::string nextSeq(const std::string& table, const Key& key, int i) {
    if (!key.duplicates) return "0";
    const std::string k = col('k', i), s = col('s', i), p = "?" + std::to_string(i + 1);
    // The first record of a key gets 1, since max() over no rows is NULL; with 1 and 2 present the
    // next gets 3.
    return "(SELECT coalesce(max(" + s + "), 0) + 1 FROM " + table + " WHERE " + k + " = " + p + ")";
}

std::string returningSeqs(int keyCount) {
    std::string r;
    for (int i = 1; i < keyCount; ++i) r += (i == 1 ? " RETURNING " : ", ") + col('s', i);
    return r;
}

} // namespace

// Parameters are ?1 for the primary key, ?2 to ?n for the alternate keys and ?(n+1) for the
// record. Bound sequences follow: with three keys, s1 is ?5 and s2 is ?6. Without them the
// statement works the sequences out itself and returns them as a row, if there are alternate keys.
std::string Table::insertSql(bool seqsBound) const {
    const int n = keyCount();
    std::string cols = "k0", vals = "?1";
    for (int i = 1; i < n; ++i) {
        cols += ", " + col('k', i) + ", " + col('s', i);
        vals += ", ?" + std::to_string(i + 1) + ", " +
                (seqsBound ? "?" + std::to_string(n + 1 + i) : nextSeq(sqlName_, keys_[size_t(i)], i));
    }
    cols += ", rec";
    vals += ", ?" + std::to_string(n + 1);
    return "INSERT INTO " + sqlName_ + "(" + cols + ") VALUES(" + vals + ")" + (seqsBound ? "" : returningSeqs(n));
}

sqlite::Stmt& Table::insert() {
    return lazy(size_t(kKeyQueries * keyCount()), [&] { return insertSql(false); });
}

sqlite::Stmt& Table::insertWithSeqs() {
    return lazy(size_t(kKeyQueries * keyCount() + 4), [&] { return insertSql(true); });
}

// `key` must be 1 or more, as the primary key has no sequence column.
sqlite::Stmt& Table::lastSeq(int key) {
    return lazy(size_t(kKeyQueries * keyCount() + 5 + key), [&] {
        return "SELECT max(" + col('s', key) + ") FROM " + sqlName_ + " WHERE " + col('k', key) + " = ?1";
    });
}

// Reads the table only for the first use of a key's bytes, then counts in memory: if the table's
// last is 2, successive calls give 3, 4, 5.
std::optional<std::int64_t> Table::takeSeq(int key, const std::string& keyBytes) {
    if (!keys_[size_t(key)].duplicates) return 0;
    auto& taken = seqs_[size_t(key)];
    if (const auto it = taken.find(keyBytes); it != taken.end()) return ++it->second;
    sqlite::Stmt& last = lastSeq(key);
    if (!last.ok()) return std::nullopt;
    sqlite::Use use(last);
    last.bind(1, keyBytes);
    // max() without GROUP BY yields a row even when nothing matches, so any other result is a
    // failure. Nothing is remembered then, and the next call reads again.
    if (last.step() != SQLITE_ROW) return std::nullopt;
    const std::int64_t seq = last.integer(0) + 1;   // NULL reads as 0
    taken.emplace(keyBytes, seq);
    return seq;
}

// Needed whenever rows may have changed apart from takeSeq()'s count. If the count stands at 5 and
// another connection has stored 6, the next take would give 6 a second time.
void Table::forgetSeqs() {
    for (auto& taken : seqs_) taken.clear();
}

sqlite::Stmt& Table::update() {
    return lazy(size_t(kKeyQueries * keyCount() + 1), [&] {
        std::string sets = "rec = ?" + std::to_string(keyCount() + 1);
        for (int i = 1; i < keyCount(); ++i) {
            const std::string k = col('k', i), s = col('s', i), p = "?" + std::to_string(i + 1);
            // The right-hand sides see the row as it was before the update, so the CASE compares
            // the old key with the new one. An unchanged key keeps its place among the duplicates;
            // a changed one goes to the end of its new group.
            sets += ", " + k + " = " + p + ", " + s + " = CASE WHEN " + k + " = " + p + " THEN " + s + " ELSE " +
                    nextSeq(sqlName_, keys_[size_t(i)], i) + " END";
        }
        return "UPDATE " + sqlName_ + " SET " + sets + " WHERE k0 = ?1";
    });
}

sqlite::Stmt& Table::remove() {
    return lazy(size_t(kKeyQueries * keyCount() + 2), [&] { return "DELETE FROM " + sqlName_ + " WHERE k0 = ?1"; });
}

// Both ends are included, and keys compare byte by byte as BLOBs.
sqlite::Stmt& Table::keysWithin() {
    return lazy(size_t(kKeyQueries * keyCount() + 5 + keyCount()),
                [&] { return "SELECT k0 FROM " + sqlName_ + " WHERE k0 BETWEEN ?1 AND ?2"; });
}

sqlite::Stmt& Table::removeWithin() {
    return lazy(size_t(kKeyQueries * keyCount() + 6 + keyCount()),
                [&] { return "DELETE FROM " + sqlName_ + " WHERE k0 BETWEEN ?1 AND ?2"; });
}

namespace {

// SQLite hands the pointer back only to a reader that gives this same type name; any other value
// in that argument reads as null.
constexpr const char* kTablePointer = "ludramek_table";

// ludramek_seq(table, key, key bytes): the sequence table->takeSeq() gives.
void seqFunction(sqlite3_context* ctx, int, sqlite3_value** args) {
    auto* table = static_cast<Table*>(sqlite3_value_pointer(args[0], kTablePointer));
    const auto* bytes = static_cast<const char*>(sqlite3_value_blob(args[2]));
    if (!table) return sqlite3_result_error(ctx, "ludramek_seq: no table", -1);
    thread_local std::string key;
    // SQLite gives a null pointer for a zero-length blob, hence the empty string.
    key.assign(bytes ? bytes : "", size_t(sqlite3_value_bytes(args[2])));
    const std::optional<std::int64_t> seq = table->takeSeq(sqlite3_value_int(args[1]), key);
    if (!seq) return sqlite3_result_error(ctx, "ludramek_seq: the last sequence could not be read", -1);
    sqlite3_result_int64(ctx, *seq);
}

} // namespace

// The function belongs to one connection and must be added before copyWithinTo() prepares a
// statement that calls it. It is not flagged deterministic, because equal arguments give a new
// number at each call.
bool addSeqFunction(sqlite3* db) {
    return sqlite3_create_function(db, "ludramek_seq", 3, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr, seqFunction,
                                   nullptr, nullptr) == SQLITE_OK;
}

// The caller binds the key range to ?1 and ?2, and `to` to ?3 with bindTable(), so that sequences
// are counted in the receiving table. ORDER BY k0 makes copied duplicates line up there by primary
// key. The id is not copied: the receiving table assigns its own.
sqlite::Stmt& Table::copyWithinTo(const Table& to) {
    auto& s = copies_[to.sqlName_];
    if (!s) {
        std::string cols = "k0", vals = "k0";
        for (int i = 1; i < keyCount(); ++i) {
            cols += ", " + col('k', i) + ", " + col('s', i);
            vals += ", " + col('k', i) + ", " +
                    (keys_[size_t(i)].duplicates ? "ludramek_seq(?3, " + std::to_string(i) + ", " + col('k', i) + ")"
                                                 : std::string("0"));
        }
        // OR FAIL: no statement journal, which would copy every page the
        // statement changes a first time.
        s = std::make_unique<sqlite::Stmt>(db_, "INSERT OR FAIL INTO " + to.sqlName_ + "(" + cols + ", rec) SELECT " +
                                                    vals + ", rec FROM " + sqlName_ +
                                                    " WHERE k0 BETWEEN ?1 AND ?2 ORDER BY k0");
    }
    return *s;
}

// No destructor is passed, so the table stays the caller's and must outlive the statement's use of
// it.
void Table::bindTable(sqlite::Stmt& st, int i, Table& table) {
    sqlite3_bind_pointer(st.get(), i, &table, kTablePointer, nullptr);
}

sqlite::Stmt& Table::lastId() {
    return lazy(size_t(kKeyQueries * keyCount() + 7 + keyCount()),
                [&] { return "SELECT max(id) FROM " + sqlName_; });
}

// Works with lastId() read before a copy: new rows get ids above the highest, so if that was 40,
// removing ids over 40 takes away copies 41, 42 and so on, and leaves the older rows.
sqlite::Stmt& Table::removeAbove() {
    return lazy(size_t(kKeyQueries * keyCount() + 8 + keyCount()),
                [&] { return "DELETE FROM " + sqlName_ + " WHERE id > ?1"; });
}

sqlite::Stmt& Table::all() {
    return lazy(size_t(kKeyQueries * keyCount() + 3), [&] { return "SELECT rec FROM " + sqlName_ + " ORDER BY k0"; });
}

} // namespace ludramek::sqlite_store
