// The store of one data folder on a PostgreSQL server: the catalog of record
// files and units of work.
#include "data/store_pg.h"
#include "data/record_read.h"
#include "data/store_unit_of_work.h"
#include "data/store_pg_file.h"
#include "data/store_sqlite.h"
#include "data/stored_record.h"
#include "data/taking_mark.h"
#include "data/text1252.h"

#include <cstdio>
#include <optional>
#include <stdexcept>

namespace ludramek::pg_store {

namespace {

const char* kCatalog = "ludramek_files";
const char* kLockNumbers = "ludramek_locks";
// Present once every record carries its check (stored_record.h).
const char* kSealed = "ludramek_sealed";

std::string col(char prefix, size_t i) { return std::string(1, prefix) + std::to_string(i); }

// The statements that make a file's table: a temporary one (`temporary`),
// its indexes with it, for a work file.
std::vector<std::string> createTableSql(const std::string& canonical, const FileDef& def, bool temporary = false) {
    const std::vector<Key>& keys = def.keys;
    const std::string t = sqlite_store::tableName(canonical);
    const std::string qt = sqlite::quoteIdentifier(t);
    std::string sql = std::string(temporary ? "CREATE TEMPORARY TABLE " : "CREATE TABLE ") + qt + "(k0 bytea PRIMARY KEY";
    for (size_t i = 1; i < keys.size(); ++i) sql += ", " + col('k', i) + " bytea NOT NULL, " + col('s', i) + " bigint NOT NULL";
    sql += ", rec bytea NOT NULL)";
    std::vector<std::string> out{sql};
    for (size_t i = 1; i < keys.size(); ++i)
        out.push_back(std::string(keys[i].duplicates ? "CREATE INDEX " : "CREATE UNIQUE INDEX ") +
                      sqlite::quoteIdentifier(t + "#" + std::to_string(i)) + " ON " + qt + "(" + col('k', i) + ", " +
                      col('s', i) + ")");
    for (const FileDef::Lookup& lookup : def.lookups) out.push_back(lookupIndexSql(t, lookup, Dialect::PostgreSQL));
    return out;
}

// True (in SQL) when every declared file's lookups have their indexes, or
// the file has no table here.
std::string lookupsIndexedSql() {
    std::string sql = "true";
    for (const FileDef* def : allFileDefs())
        for (const FileDef::Lookup& lookup : def->lookups) {
            const std::string t = sqlite_store::tableName(serverName(def->name));
            sql += " AND (to_regclass('" + sqlite::quoteIdentifier(lookupIndexName(t, lookup)) +
                   "') IS NOT NULL OR to_regclass('" + sqlite::quoteIdentifier(t) + "') IS NULL)";
        }
    return sql;
}

const WorkSql kWorkSql{.begin = "BEGIN",
                       .beginSynced = "BEGIN; SET LOCAL synchronous_commit = on",
                       .raiseToSynced = "SET LOCAL synchronous_commit = on",
                       .afterSynced = ""};

// The session's temporary table named by the parameter `param` (its
// oid; NULL when there is none).
std::string temporaryTable(const std::string& param) { return "to_regclass('pg_temp.' || quote_ident(" + param + "))"; }

std::string unreachable(const std::string& why) {
    return "No se pudo conectar con el servidor de datos: " + why;
}

// What stops a workstation as it starts, in words an installer acts on,
// libpq's own words after them.
std::string notConnected(const pg::ConnectRefusal& why) {
    using Cause = pg::ConnectRefusal::Cause;
    const std::string user = "usuario " + why.user, database = "la base de datos " + why.database;
    std::string cause;
    switch (why.cause) {
    case Cause::Unreachable:
        cause = "no responde en " + why.host +
                " (revise que el servidor esté encendido, PostgreSQL en marcha y la red hasta él)";
        break;
    case Cause::NoPassword:
        cause = "pide la clave del " + user + " y no hay ninguna";
        if (why.ignoredMode) {
            char mode[8];
            std::snprintf(mode, sizeof mode, "%04o", *why.ignoredMode);
            cause += ": el archivo " + why.passFile + " tiene permisos " + mode +
                     ", otros pueden leerlo, y por eso no se usa (chmod 600 " + why.passFile + ")";
        } else if (!why.passFile.empty()) {
            cause += " en " + why.passFile + " (una línea servidor:5432:base:usuario:clave, con permisos 600)";
        }
        break;
    case Cause::WrongPassword:
        cause = "no acepta la clave del " + user + (why.passFile.empty() ? "" : " (revise " + why.passFile + ")");
        break;
    case Cause::NoDatabase: cause = "no tiene " + database; break;
    case Cause::NotAdmitted:
        cause = "no admite al " + user + ": no existe, o el pg_hba.conf del servidor no lo deja entrar desde esta máquina";
        break;
    case Cause::NoConnect: cause = "no le da al " + user + " permiso para conectarse a " + database; break;
    case Cause::Other: cause = "rechazó la conexión"; break;
    }
    return "No se pudo conectar con el servidor de datos: el servidor " + cause + ".\n" + why.libpqText;
}

} // namespace

std::string serverName(std::string_view fileName) { return cp1252ToUtf8(sqlite_store::canonicalName(fileName)); }

StoreFault serverFault(bool connected, const pg::Connection::Refusal& refusal) {
    if (!connected) return StoreFault::NoServer;
    if (refusal.state == "42501") return StoreFault::NoPermission;   // insufficient_privilege
    // A lock another workstation kept past the wait (lock_not_available), or
    // two workstations that would have waited for each other
    // (deadlock_detected): the folder is busy.
    if (refusal.state == "55P03" || refusal.state == "40P01") return StoreFault::Busy;
    return StoreFault::ServerError;
}

Database::Database(std::filesystem::path folder, std::string conninfo, bool create)
    : folder_(std::move(folder)), conninfo_(std::move(conninfo)), holdSessions_(std::make_shared<HoldSessions>(conninfo_, trips_)),
      station_(newTakingMark()),
      work_(kWorkSql,
            [this](const std::string& sql) {
                // A COMMIT of a transaction that failed answers ROLLBACK: not landed.
                const auto r = conn_.exec(sql);
                if (sql != "COMMIT") return r.ok();
                commitFailure_ = conn_.firstLateFailure();
                return r.ok() && r.command() == "COMMIT";
            },
            [this] {
                noteChange();
                ++unitEnds_;
            },
            {},
            [this](const std::string& sql) {
                // A server lost before the first answer of a unit comes is
                // met by the unit's begin, the step's first contact with the
                // database, not by the file of the statement that hears of it.
                const bool begins = sql == kWorkSql.begin || sql == kWorkSql.beginSynced;
                conn_.sendText(sql, begins ? kTheDatabase : "");
                return conn_.connected();
            }),
      view_(
          // The view's begin goes with its first read, in the same round
          // trip; the server's snapshot is asked for only when the change
          // count is.
          [this] {
              viewSnapshot_.clear();
              conn_.sendText("BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY");
              return conn_.connected();
          },
          // The snapshot's end is sent without waiting: a read-only
          // transaction's COMMIT has nothing to refuse, and its answer comes
          // with the next request.
          [this] {
              if (conn_.connected()) conn_.sendText("COMMIT");
          }) {
    conn_.countInto(trips_);
    holdSessions_->attachData(&conn_, &dataMade_, &work_);
    ++dataMade_;
    if (!conn_.connect(conninfo_, pg::Connection::Start::Told))
        throw std::runtime_error(notConnected(conn_.whyNotConnected()));
    standForStation();
    if (create) {
        std::error_code ec;
        std::filesystem::create_directories(folder_, ec);
    }
    // A store there is opened as it is, also when asked to make one (by a
    // user that may make no table: the workstations').
    const auto r = conn_.exec(std::string("SELECT to_regclass('") + kCatalog + "') IS NOT NULL, to_regclass('" +
                              kLockNumbers + "') IS NOT NULL AND to_regclass('" + kSealed + "') IS NOT NULL, " +
                              lookupsIndexedSql());
    if (!r.ok()) throw std::runtime_error(unreachable(conn_.lastError()));
    std::string tables;
    if (r.text(0, 0) == "t") {
        if (r.text(0, 2) != "t") indexLookups();
        if (r.text(0, 1) == "t") return;
    } else if (create) {
        tables = std::string("CREATE TABLE IF NOT EXISTS ") + kCatalog +
                 "(name text PRIMARY KEY, keys text NOT NULL);"
                 "CREATE SEQUENCE IF NOT EXISTS ludramek_seq;";
    } else {
        throw std::runtime_error("No hay base de datos en el servidor de " + folder_.string() +
                                 ": cree la instalación con ludramek-data create");
    }
    // The record locks' numbers (pg_record_holds.h), also for a store made
    // before they were kept.
    tables += std::string("CREATE TABLE IF NOT EXISTS ") + kLockNumbers +
              "(file text, pk bytea, id bigint NOT NULL UNIQUE, PRIMARY KEY (file, pk));";
    // Two installations made at once on one server: the second waits. (The
    // two-number form of the lock never meets a record's lock.)
    const bool done = conn_.exec("BEGIN; SELECT pg_advisory_xact_lock(0, 0);" + tables).ok() &&
                      sealUncheckedRecords() && conn_.exec("COMMIT").ok();
    if (!done) {
        const std::string why = conn_.lastError();
        const StoreFault fault = serverFault(conn_.connected(), conn_.lastRefusal());
        conn_.exec("ROLLBACK");
        // Its user may not make the store's tables: told as such.
        if (fault == StoreFault::NoPermission) throw std::runtime_error(storeFaultMessage(kTheDatabase, fault, why));
        throw std::runtime_error(unreachable(why));
    }
}

// Records written before they carried their check get it, inside the
// transaction that makes the store's tables, from the first workstation that
// opens the store; the others wait for it. From then on every record read
// is checked, none taken on trust.
bool Database::sealUncheckedRecords() {
    const auto sealed = conn_.exec(std::string("SELECT to_regclass('") + kSealed + "') IS NOT NULL");
    if (!sealed.ok()) return false;
    if (sealed.text(0, 0) == "t") return true;
    const auto names = conn_.exec(std::string("SELECT name FROM ") + kCatalog);
    if (!names.ok()) return false;
    for (int n = 0; n < names.rows(); ++n) {
        const std::string t = sqlite::quoteIdentifier(sqlite_store::tableName(names.text(n, 0)));
        const auto rows = conn_.run("SELECT k0, rec FROM " + t, {});
        if (!rows.ok()) return false;
        for (int i = 0; i < rows.rows(); ++i) {
            const std::string key(rows.text(i, 0));
            const std::string rec = sealStoredRecord(rows.text(i, 1));
            if (!conn_.run("UPDATE " + t + " SET rec = $2 WHERE k0 = $1", {key, rec}).ok()) return false;
        }
    }
    return conn_.exec(std::string("CREATE TABLE ") + kSealed + "()").ok();
}

// The indexes of the files' lookups that a store made before they were
// declared lacks, made by the first workstation that opens it (the others
// wait). They only make filtered walks cheaper: a store where they cannot
// be made is used without them.
void Database::indexLookups() {
    bool made = conn_.exec("BEGIN; SELECT pg_advisory_xact_lock(0, 0)").ok();
    const auto files = made ? conn_.exec(std::string("SELECT name, keys FROM ") + kCatalog) : pg::Result();
    made = files.ok();
    for (int n = 0; made && n < files.rows(); ++n) {
        const FileDef* def = findFileDef(files.text(n, 0));
        if (!def || sqlite_store::keySignature(def->keys) != files.text(n, 1)) continue;
        for (const FileDef::Lookup& lookup : def->lookups)
            made = made && conn_.exec(lookupIndexSql(sqlite_store::tableName(files.text(n, 0)), lookup,
                                                     Dialect::PostgreSQL)).ok();
    }
    if (!made || !conn_.exec("COMMIT").ok()) conn_.exec("ROLLBACK");
}

// Outside a unit of work and a read view the server keeps nothing of this
// connection's: a connection it ended meanwhile (a restart) is made again
// before the operation sends anything. Inside one the unit or the view went
// with it: it fails.
bool Database::reachable() {
    if (conn_.connected() && (workDepth() > 0 || view_.isOpen() || conn_.standing())) return true;
    view_.lost();
    ++unitEnds_;
    foundInUnit_.clear();
    if (workDepth() > 0) return false;
    ++dataMade_;
    holdSessions_->lostSession(conn_.sessionId());
    holdSessions_->dataMadeAgain();
    if (!conn_.reconnect()) return false;
    standForStation();
    holdSessions_->renewHolds();
    return true;
}


namespace {

// A workstation's mark as the number of its presence: the mark's 64 bits
// with the sign bit cleared (its halves then name the lock as the server's
// lock table shows it).
std::int64_t stationNumber(std::string_view mark) {
    std::uint64_t n = 0;
    for (const char c : mark) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : 0;
        n = n << 4 | std::uint64_t(digit);
    }
    return std::int64_t(n & 0x7fffffffffffffffULL);
}

} // namespace

void Database::standForStation() {
    conn_.send("SELECT pg_try_advisory_lock_shared(($1::bigint >> 32)::int, ($1::bigint & 4294967295)::bit(32)::int)",
               {stationNumber(station_)});
}

Store::Presence Database::presenceOf(std::string_view mark, StoreFault* failure) {
    if (mark == station_) return Store::Presence::Present;
    static const std::string stands =
        "SELECT EXISTS(SELECT 1 FROM pg_locks p WHERE p.locktype = 'advisory' AND p.database = (SELECT oid FROM "
        "pg_database WHERE datname = current_database()) AND p.objsubid = 2 AND p.classid = ($1::bigint >> 32)::oid "
        "AND p.objid = ($1::bigint & 4294967295)::oid AND p.granted)";
    const auto r = reachable() ? conn_.run(stands, {stationNumber(mark)}) : pg::Result();
    if (r.ok() && r.rows() == 1) return r.boolean(0, 0) ? Store::Presence::Present : Store::Presence::Absent;
    if (failure) *failure = serverFault(conn_.connected(), conn_.lastRefusal());
    return Store::Presence::Unknown;
}

std::string Database::duplicateInUnit() const {
    const pg::Connection::Failure& failed = conn_.firstFailedChange();
    return workDepth() > 0 && failed.state == "23505" ? failed.subject : std::string();
}

bool Database::commitWork() {
    tripped_.reset();
    commitRefused_ = {};
    std::vector<std::pair<Stand*, std::string>> sent;
    if (work_.depth() == 1)
        for (Stand* stand : stands_) {
            std::string tag = "\x1f" "stand " + std::to_string(sent.size());
            if (!stand->confirm(tag)) {
                work_.rollback();
                unitEnded(false);
                return tripped(stand);
            }
            sent.emplace_back(stand, std::move(tag));
        }
    const bool landed = work_.commit();
    unitEnded(landed);
    if (landed) return true;
    // Heard with the commit or before it: a change of a file (a stand's
    // confirmation is told by its stand).
    if (!conn_.firstFailedChange().subject.starts_with('\x1f')) commitRefused_ = conn_.firstFailedChange();
    // The confirmation that failed first, and for not finding the hold
    // (not for a transaction another failure had ended already).
    for (const auto& [stand, tag] : sent)
        if (commitFailure_.subject == tag && commitFailure_.state == "22012") return tripped(stand);
    return false;
}

bool Database::tripped(Stand* stand) {
    stand->lost = true;
    tripped_ = stand->refusal;
    return false;
}

std::uint64_t Database::changeCount() {
    std::string now;
    if (view_.enter(workDepth() > 0)) {
        if (viewSnapshot_.empty()) {
            const auto r = conn_.run("SELECT pg_current_snapshot()", {});
            if (r.ok() && r.rows() == 1) viewSnapshot_ = r.text(0, 0);
            else view_.end();
        }
        now = viewSnapshot_;
    } else if (reachable()) {
        const auto r = conn_.run("SELECT pg_current_snapshot()", {});
        if (r.ok() && r.rows() == 1) now = r.text(0, 0);
    }
    // Not told: counted as moved.
    if (now.empty() || now != lastSnapshot_) ++snapshotsSeen_;
    lastSnapshot_ = now;
    return snapshotsSeen_ + changes_;
}


Durability Database::durabilityInEffect() {
    const auto r = conn_.exec("SHOW synchronous_commit");
    return r.ok() && r.rows() == 1 && r.text(0, 0) != "off" ? Durability::Synced : Durability::Fast;
}

ChangeMark Database::changeMark() {
    ChangeMark m;
    m.local = changes_;
    const auto r = conn_.run("SELECT pg_current_snapshot()", {});
    if (!r.ok() || r.rows() != 1) return m;
    m.known = true;
    m.server = r.text(0, 0);
    return m;
}

pg::Result Database::guarded(const std::function<pg::Result()>& fn) {
    if (workDepth() == 0) return fn();
    // The savepoint goes with the statement, its end with the next one.
    conn_.sendText("SAVEPOINT c");
    pg::Result r = fn();
    conn_.sendText(r.ok() ? "RELEASE c" : "ROLLBACK TO c; RELEASE c");
    return r;
}

Database::Found Database::lookup(const std::string& canonical, const std::vector<Key>& keys, bool declared) {
    const std::string sig = sqlite_store::keySignature(keys);
    const std::string entry = canonical + '\x1f' + sig;
    if (declared && conn_.connected() && (declaredFound_.count(entry) || foundInUnit_.count(entry))) return Found::Yes;
    if (!reachable()) return Found::Error;
    if (!declared) return lookupWork(canonical, sig);
    // A declared file not found yet: every declared file the catalog names
    // is found at once, as the workstation opens one file after another.
    const auto r = conn_.run(std::string("SELECT name, keys FROM ") + kCatalog, {});
    if (!r.ok()) return Found::Error;
    std::set<std::string>& known = workDepth() > 0 ? foundInUnit_ : declaredFound_;
    Found found = Found::Missing;
    for (int n = 0; n < r.rows(); ++n) {
        const std::string name = r.text(n, 0), keysThere = r.text(n, 1);
        if (name == canonical) found = keysThere == sig ? Found::Yes : Found::OtherLayout;
        const FileDef* def = findFileDef(name);
        if (def && sqlite_store::canonicalName(def->name) == name && sqlite_store::keySignature(def->keys) == keysThere)
            known.insert(name + '\x1f' + keysThere);
    }
    if (found == Found::Yes) known.insert(entry);
    return found;
}

bool Database::exists(const std::string& canonical) {
    if (!reachable()) return false;
    const auto r = conn_.run(std::string("SELECT EXISTS(SELECT 1 FROM ") + kCatalog + " WHERE name = $1) OR " +
                                 temporaryTable("$2") + " IS NOT NULL",
                             {canonical, sqlite_store::tableName(canonical)});
    return r.ok() && r.rows() == 1 && r.boolean(0, 0);
}

// A work file's table is the data session's, its key layout in its comment.
Database::Found Database::lookupWork(const std::string& canonical, const std::string& signature) {
    const auto r = conn_.run("SELECT " + temporaryTable("$1") + " IS NOT NULL, obj_description(" + temporaryTable("$1") +
                                 ", 'pg_class')",
                             {sqlite_store::tableName(canonical)});
    if (!r.ok() || r.rows() != 1) return Found::Error;
    if (!r.boolean(0, 0)) return Found::Missing;
    return r.text(0, 1) == signature ? Found::Yes : Found::OtherLayout;
}

// Made, emptied or kept in the data session alone: no other workstation
// ever meets it, so none waits for its making. Made in one round trip.
bool Database::createOrEmptyWork(const std::string& canonical, const FileDef& def, WhenThere there) {
    const std::string sig = sqlite_store::keySignature(def.keys);
    const std::string t = "pg_temp." + sqlite::quoteIdentifier(sqlite_store::tableName(canonical));
    return work_.atomically([&] {
        const Found found = lookupWork(canonical, sig);
        if (found == Found::Error) return false;
        if (found == Found::Yes) return there == WhenThere::Keep || conn_.exec("DELETE FROM " + t).ok();
        std::string sql = "DROP TABLE IF EXISTS " + t;
        for (const std::string& make : createTableSql(canonical, def, true)) sql += "; " + make;
        // The signature is digits and + ; & d: nothing to quote.
        return conn_.exec(sql + "; COMMENT ON TABLE " + t + " IS '" + sig + "'").ok();
    });
}

// A file is made or dropped by one workstation at a time: the second waits
// until the first's change has landed (or was undone) and then finds the
// file as the first left it, never a table it cannot make again. The lock
// is the two-number form with a negative first half, which no record's lock
// and no workstation's presence for one ever is (pg_record_holds.h); a file
// whose name's hash another's shares only waits for it.
bool Database::lockFileName(const std::string& canonical) {
    return conn_.run("SELECT pg_advisory_xact_lock(-1, hashtext($1))", {canonical}).ok();
}

bool Database::createOrEmpty(const std::string& canonical, const FileDef& def, WhenThere there) {
    const std::string sig = sqlite_store::keySignature(def.keys);
    const std::string t = sqlite::quoteIdentifier(sqlite_store::tableName(canonical));
    if (!reachable()) return false;
    view_.end();
    forget(canonical);
    if (canonical != serverName(def.name)) return createOrEmptyWork(canonical, def, there);
    return work_.atomically([&] {
        if (!lockFileName(canonical)) return false;
        const auto r = conn_.run(std::string("SELECT keys FROM ") + kCatalog + " WHERE name = $1 FOR UPDATE",
                                 {canonical});
        if (!r.ok()) return false;
        if (r.rows() > 0 && r.text(0, 0) == sig) {
            if (there == WhenThere::Keep) return true;
            if (!conn_.exec("DELETE FROM " + t).ok()) return false;
            // A table made before its lookups were declared gets their indexes.
            for (const FileDef::Lookup& lookup : def.lookups)
                if (!conn_.exec(lookupIndexSql(sqlite_store::tableName(canonical), lookup, Dialect::PostgreSQL)).ok())
                    return false;
            return true;
        }
        if (!conn_.exec("DROP TABLE IF EXISTS " + t).ok()) return false;
        for (const std::string& sql : createTableSql(canonical, def))
            if (!conn_.exec(sql).ok()) return false;
        return conn_
            .run(std::string("INSERT INTO ") + kCatalog +
                     "(name, keys) VALUES($1, $2) ON CONFLICT (name) DO UPDATE SET keys = excluded.keys",
                 {canonical, sig})
            .ok();
    });
}

// A file made, emptied or dropped through this store is looked up again.
void Database::forget(const std::string& canonical) {
    const std::string prefix = canonical + '\x1f';
    for (std::set<std::string>* found : {&declaredFound_, &foundInUnit_})
        for (auto it = found->lower_bound(prefix); it != found->end() && it->starts_with(prefix);)
            it = found->erase(it);
}

bool Database::drop(const std::string& canonical) {
    if (!reachable()) return false;
    view_.end();
    forget(canonical);
    const std::string t = sqlite::quoteIdentifier(sqlite_store::tableName(canonical));
    return work_.atomically([&] {
        // A work file's table first (the session's own), then one of the
        // store's by that name.
        if (!conn_.exec("DROP TABLE IF EXISTS pg_temp." + t).ok()) return false;
        if (!lockFileName(canonical) || !conn_.exec("DROP TABLE IF EXISTS " + t).ok()) return false;
        return conn_.run(std::string("DELETE FROM ") + kCatalog + " WHERE name = $1", {canonical}).ok();
    });
}

bool Database::beginWork(Durability durability, Answers answers) {
    if (workDepth() == 0) {
        tripped_.reset();
        conn_.forgetFailedChange();
        ++transactions_;
    }
    if (workDepth() == 0 && !reachable()) return false;
    view_.end();
    return work_.begin(durability, answers);
}

namespace {

using PgUnitOfWork = NestedUnitOfWork<Database>;

// A stand on a hold of one of the store's files, from its making to its end.
class PgStand : public HoldStand {
public:
    PgStand(std::shared_ptr<Database> db, PgRecordFile& holder, std::string primaryKey, std::string refusal)
        : db_(std::move(db)) {
        stand_.refusal = std::move(refusal);
        const std::uint64_t taking = holder.takingOf(primaryKey);
        stand_.confirm = [&holder, primaryKey = std::move(primaryKey), taking](const std::string& tag) {
            return holder.sendConfirmation(primaryKey, taking, tag);
        };
        db_->stand(&stand_);
    }
    ~PgStand() override { db_->unstand(&stand_); }
    bool lost() const override { return stand_.lost; }

private:
    std::shared_ptr<Database> db_;
    Stand stand_;
};

class PgStore : public Store {
public:
    PgStore(const std::filesystem::path& folder, const std::string& conninfo, bool create)
        : db_(std::make_shared<Database>(folder, conninfo, create)) {}

    std::unique_ptr<RecordFile> connect(const FileDef& def) override { return connect(def, def.name); }
    std::unique_ptr<RecordFile> connect(const FileDef& def, const std::string& fileName) override {
        return std::make_unique<PgRecordFile>(db_, def, fileName);
    }
    bool exists(const std::string& fileName) override { return db_->exists(serverName(fileName)); }
    bool create(const FileDef& def) override { return db_->createOrEmpty(serverName(def.name), def); }
    std::optional<StoreFault> createIfMissing(const FileDef& def) override {
        if (db_->createOrEmpty(serverName(def.name), def, WhenThere::Keep)) return std::nullopt;
        return db_->makeFault();
    }
    bool drop(const std::string& fileName) override { return db_->drop(serverName(fileName)); }
    std::unique_ptr<UnitOfWork> begin(Durability durability, Answers answers) override {
        const int depth = db_->workDepth();
        if (db_->beginWork(durability, answers)) return std::make_unique<PgUnitOfWork>(db_, depth);
        throw StoreFailure(unreachable(db_->conn().lastError()), db_->commitFault());
    }
    const std::filesystem::path& folder() const override { return db_->folder(); }
    std::uint64_t roundTrips() const override { return db_->roundTrips(); }
    Durability durabilityInEffect() override { return db_->durabilityInEffect(); }
    std::unique_ptr<ReadSnapshot> readSnapshot() override { return std::make_unique<ReadViewSnapshot<Database>>(db_); }
    std::uint64_t changeCount() override { return db_->changeCount(); }
    // A screen may wait (a question) in the middle of a step: while the
    // step has a unit of work or a read snapshot open, the look sends
    // nothing and changes none of the step's holds; the step's own next
    // operation on a file takes back what that file needs.
    void renewLapsedHolds() override {
        if (db_->workDepth() > 0 || db_->readView().lives()) return;
        // The data session, made again when the server ended it: the
        // workstation stands again (and takes its holds back with it).
        db_->reachable();
        db_->holdSessions()->renewHolds();
        db_->holdSessions()->stepsOver();
    }
    // The waits for other workstations' units of work that hold a record
    // (pg_record_holds.h).
    void setBusyWait(std::chrono::milliseconds wait) override { db_->holdSessions()->setUnitWait(wait); }
    void setWaitNotice(WaitNotice notice) override { db_->holdSessions()->setWaitNotice(std::move(notice)); }
    bool holdsCanLapse() const override { return true; }
    std::string workstation() override { return db_->workstation(); }
    Presence presenceOf(std::string_view mark, StoreFault* failure) override { return db_->presenceOf(mark, failure); }
    // The holder outlives the stand.
    std::unique_ptr<HoldStand> standOn(RecordFile& holder, const Record& rec, std::string refusal) override {
        auto* file = dynamic_cast<PgRecordFile*>(&holder);
        if (!file) return Store::standOn(holder, rec, std::move(refusal));
        return std::make_unique<PgStand>(db_, *file, file->def().keys[0].extract(rec.bytes()), std::move(refusal));
    }

private:
    std::shared_ptr<Database> db_;
};

} // namespace

std::unique_ptr<Store> open(const std::filesystem::path& folder, const std::string& conninfo, bool create) {
    return std::make_unique<PgStore>(folder, conninfo, create);
}

} // namespace ludramek::pg_store
