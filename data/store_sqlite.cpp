// The store of one data folder over SQLite: the database, its catalog of
// record files and units of work.
#include "data/store_sqlite.h"
#include "data/record_locks.h"
#include "data/record_read.h"
#include "data/store.h"
#include "data/store_unit_of_work.h"
#include "data/store_sqlite_file.h"
#include "data/stored_record.h"
#include "data/safe_file.h"
#include "data/taking_mark.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace ludramek {

namespace sqlite_store {

namespace {

const char* kCatalog = "ludramek_files";
constexpr size_t kChangePage = 4096;

} // namespace

StoreFault faultOf(int rc, int systemErrno) {
    const int primary = rc & 0xFF;
    if (primary == SQLITE_BUSY) return StoreFault::Busy;
    const bool system = primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN;
    if (primary == SQLITE_FULL || (system && (systemErrno == ENOSPC || systemErrno == EDQUOT || systemErrno == EFBIG)))
        return StoreFault::DiskFull;
    if (primary == SQLITE_READONLY ||
        (system && (systemErrno == EACCES || systemErrno == EPERM || systemErrno == EROFS)))
        return StoreFault::ReadOnly;
    return StoreFault::Damaged;
}

// SQLite keeps the system error of an I/O error only where it met it in a
// statement, not in a commit: the file system's last error is asked then,
// and failing that the data folder itself (a read-only mount, no free
// blocks).
StoreFault Database::faultOf(int rc) const {
    sqlite3* db = conn_.get();
    int error = db ? sqlite3_system_errno(db) : 0;
    const bool io = (rc & 0xFF) == SQLITE_IOERR;
    if (io && error == 0) {
        sqlite3_vfs* vfs = nullptr;
        if (db && sqlite3_file_control(db, "main", SQLITE_FCNTL_VFS_POINTER, &vfs) == SQLITE_OK && vfs &&
            vfs->xGetLastError)
            error = vfs->xGetLastError(vfs, 0, nullptr);
    }
    const StoreFault fault = sqlite_store::faultOf(rc, error);
    struct statvfs fs {};
    if (fault != StoreFault::Damaged || !io || ::statvfs(folder_.c_str(), &fs) != 0) return fault;
    if (fs.f_flag & ST_RDONLY) return StoreFault::ReadOnly;
    return fs.f_bavail == 0 ? StoreFault::DiskFull : fault;
}

// A full disk or a read-only folder is named (the opening changed nothing),
// a damaged file as such, anything else by `why`. A database opened
// read-only fails its settings without an error code of its own.
std::string Database::cannotOpen(int rc, const std::string& why) const {
    sqlite3* db = conn_.get();
    StoreFault fault = faultOf(rc);
    if (fault == StoreFault::Damaged && db && sqlite3_db_readonly(db, "main") == 1) fault = StoreFault::ReadOnly;
    std::string cause = sqlite::isDamaged(rc) ? "archivo dañado" : why;
    if (fault == StoreFault::DiskFull || fault == StoreFault::ReadOnly || fault == StoreFault::Busy)
        cause = faultWords(fault) + ", no se cambió nada";
    return "No se pudo abrir " + (folder_ / kDatabaseFile).string() + ": " + cause;
}

Database::Database(std::filesystem::path folder, sqlite::OpenFile how)
    : folder_(std::move(folder)),
      work_({.begin = "BEGIN IMMEDIATE",
             .beginSynced = "PRAGMA synchronous=FULL; BEGIN IMMEDIATE",
             .raiseToSynced = "",   // the level cannot change inside a transaction
             .afterSynced = "PRAGMA synchronous=NORMAL"},
            [this](const std::string& sql) {
                const int rc = conn_.exec(sql);
                if (rc != SQLITE_OK && !workFailure_) workFailure_ = faultOf(rc);
                return rc == SQLITE_OK;
            },
            [this] {
                noteChange();
                ++unitEnds_;
            },
            [this] { return sqlite::syncJournal(folder_ / kDatabaseFile); }),
      view_([this] { return conn_.exec("BEGIN") == SQLITE_OK; },
            [this] {
                if (conn_.exec("COMMIT") != SQLITE_OK) conn_.exec("ROLLBACK");
            }) {
    const auto dbFile = folder_ / kDatabaseFile;
    lockFile_ = folder_ / kRecordLocksFile;
    std::error_code ec;
    const bool creating = how == sqlite::OpenFile::CreateWhenMissing;
    if (creating) std::filesystem::create_directories(folder_, ec);
    // Both are written in place: a link or anything but a regular file
    // standing in their place is refused (data/safe_file.h).
    if (const FileOutcome there = refusalAt(dbFile); there.refused())
        throw std::runtime_error("No se pudo abrir " + fileAndCause(dbFile.string(), there));
    // The record locks file is the store's own, its change count written by
    // every workstation: one with another name too (a hard link to a file
    // elsewhere) is refused as well, and a folder without a usable one is no
    // data folder to work in.
    if (const FileOutcome there = inPlaceRefusalAt(lockFile_); there.refused())
        throw StoreFailure("La carpeta de datos no se puede usar: " + lockFile_.string() + " " + causeWords(there),
                           StoreFault::LocksFile);
    // A database file of no bytes is what an interrupted creation or a copy
    // gone wrong leaves: not a store either.
    const auto size = std::filesystem::file_size(dbFile, ec);
    if (!creating && (ec || size == 0))
        throw std::runtime_error("No hay base de datos en " + folder_.string() +
                                 ": cree la instalación con ludramek-data create");
    int rc = conn_.open(dbFile, how, kBusyWait);
    if (rc != SQLITE_OK) throw std::runtime_error(cannotOpen(rc, conn_.lastError()));
    marks_.use(lockFile_);
    conn_.setWaitBegins([this] { stepsOver(); });
    // A new database gets pages of 16 kB: records of one to two kilobytes
    // then share a page by the dozen, so a walk reads a fraction of the
    // pages. It takes effect only while the file is still empty.
    if (creating) conn_.exec("PRAGMA page_size=16384");
    // Another workstation may be switching the journal on at the same moment.
    bool wal = false;
    for (int attempt = 0; !wal && attempt < 50; ++attempt) {
        wal = conn_.setPragma("journal_mode", "WAL", "wal");
        rc = sqlite3_extended_errcode(conn_.get());
        const StoreFault fault = faultOf(rc);
        if (!wal && (sqlite::isDamaged(rc) || (fault != StoreFault::Damaged && fault != StoreFault::Busy))) break;
        if (!wal) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!wal) throw std::runtime_error(cannotOpen(rc, "el diario no quedó en modo WAL"));
    // A committed change survives the process being killed; after a power cut
    // the last changes before it may be lost, never the file's consistency.
    if (!conn_.setPragma("synchronous", "NORMAL", "1"))
        throw std::runtime_error(cannotOpen(SQLITE_OK, "no se pudo fijar synchronous=NORMAL"));
    // Checkpoints are the checkpoint thread's, and no write cuts the journal
    // file back (see sqlite_checkpoint.h).
    if (!conn_.setPragma("wal_autocheckpoint", "0", "0") ||
        !conn_.setPragma("journal_size_limit", "-1", "-1"))
        throw std::runtime_error(cannotOpen(SQLITE_OK, "no se pudo fijar los puntos de control"));
    conn_.exec("PRAGMA mmap_size=268435456");
    conn_.exec("PRAGMA cache_size=-32768");
    conn_.exec("PRAGMA temp_store=MEMORY");
    zeroDeleted(true);
    if (creating) {
        rc = conn_.exec(std::string("CREATE TABLE IF NOT EXISTS ") + kCatalog +
                        "(name TEXT PRIMARY KEY, keys TEXT NOT NULL) WITHOUT ROWID");
        if (rc != SQLITE_OK) throw std::runtime_error(cannotOpen(rc, conn_.lastError()));
    } else {
        sqlite::Stmt q(conn_.get(), "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
        if (!q.ok()) throw std::runtime_error(cannotOpen(q.prepareResult(), conn_.lastError()));
        q.bindText(1, kCatalog);
        rc = q.step();
        if (rc == SQLITE_DONE)
            throw std::runtime_error("No hay base de datos en " + folder_.string() +
                                     ": cree la instalación con ludramek-data create");
        if (rc != SQLITE_ROW) throw std::runtime_error(cannotOpen(rc, conn_.lastError()));
    }
    if (!addSeqFunction(conn_.get())) throw std::runtime_error(cannotOpen(SQLITE_OK, conn_.lastError()));
    sealUncheckedRecords();
    indexLookups();
    mapChangeCount();
    checkpoints_ = std::make_unique<sqlite::Checkpointer>(dbFile);
}

namespace {

int userVersion(sqlite::Connection& conn) {
    sqlite::Stmt q(conn.get(), "PRAGMA user_version");
    return q.ok() && q.step() == SQLITE_ROW ? int(q.integer(0)) : -1;
}

// ludramek_seal(rec): the stored form of a record kept without its check.
void sealFunction(sqlite3_context* ctx, int, sqlite3_value** args) {
    const auto* data = static_cast<const char*>(sqlite3_value_blob(args[0]));
    const std::string sealed = sealStoredRecord(std::string_view(data ? data : "", size_t(sqlite3_value_bytes(args[0]))));
    sqlite3_result_blob(ctx, sealed.data(), int(sealed.size()), SQLITE_TRANSIENT);
}

} // namespace

// Records written before they carried their check get it, all in one
// transaction, from the first workstation that opens the folder; the others
// wait for it. From then on every record read is checked, none taken on
// trust. (A new store is sealed while it has no records.)
void Database::sealUncheckedRecords() {
    if (userVersion(conn_) == 1) return;
    auto fail = [&] { throw std::runtime_error(cannotOpen(sqlite3_extended_errcode(conn_.get()), conn_.lastError())); };
    if (sqlite3_create_function(conn_.get(), "ludramek_seal", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                sealFunction, nullptr, nullptr) != SQLITE_OK)
        fail();
    if (conn_.exec("BEGIN IMMEDIATE") != SQLITE_OK) fail();
    bool sealed = userVersion(conn_) == 1;
    if (!sealed) {
        sealed = true;
        for (const auto& [name, keys] : catalog())
            sealed = sealed && conn_.exec("UPDATE " + sqlite::quoteIdentifier(tableName(name)) +
                                          " SET rec = ludramek_seal(rec)") == SQLITE_OK;
        sealed = sealed && conn_.exec("PRAGMA user_version = 1") == SQLITE_OK;
    }
    if (!sealed || conn_.exec("COMMIT") != SQLITE_OK) {
        const int rc = sqlite3_extended_errcode(conn_.get());
        const std::string why = conn_.lastError();
        const std::string message = cannotOpen(rc, why);
        conn_.exec("ROLLBACK");
        throw std::runtime_error(message);
    }
}

// The indexes of the files' lookups (FileDef::lookups) that a store made
// before they were declared lacks are made by the first workstation that
// opens it. They only make filtered walks cheaper: a folder where they
// cannot be made (read-only) is used without them.
void Database::indexLookups() {
    std::set<std::string> present;
    sqlite::Stmt q(conn_.get(), "SELECT name FROM sqlite_master WHERE type = 'index'");
    while (q.ok() && q.step() == SQLITE_ROW) present.emplace(q.text(0));
    std::vector<std::string> missing;
    for (const auto& [name, keys] : catalog()) {
        const FileDef* def = findFileDef(name);
        if (!def || keySignature(def->keys) != keys) continue;
        for (const FileDef::Lookup& lookup : def->lookups)
            if (!present.count(lookupIndexName(tableName(name), lookup)))
                missing.push_back(lookupIndexSql(tableName(name), lookup, Dialect::SQLite));
    }
    if (missing.empty() || conn_.exec("BEGIN IMMEDIATE") != SQLITE_OK) return;
    bool made = true;
    for (const std::string& sql : missing) made = made && conn_.exec(sql) == SQLITE_OK;
    if (!made || conn_.exec("COMMIT") != SQLITE_OK) conn_.exec("ROLLBACK");
}

Database::~Database() {
    if (changes_) ::munmap(changes_, kChangePage);
    if (changesFd_ >= 0) ::close(changesFd_);
}

void Database::mapChangeCount() {
    changesFd_ = WritableFile(lockFile_, WritableFile::Opening::Kept).release();
    if (changesFd_ < 0) return;
    struct stat st {};
    // Grown, never shrunk: another process may be using it already.
    if (::fstat(changesFd_, &st) != 0 || (st.st_size < off_t(kChangePage) && ::ftruncate(changesFd_, kChangePage) != 0))
        return;
    void* p = ::mmap(nullptr, kChangePage, PROT_READ | PROT_WRITE, MAP_SHARED, changesFd_, 0);
    if (p != MAP_FAILED) changes_ = static_cast<std::uint64_t*>(p);
}

std::uint64_t Database::changeCount() const {
    return changes_ ? __atomic_load_n(changes_, __ATOMIC_SEQ_CST) : 0;
}

std::uint64_t Database::changeCountNow() {
    view_.enter(workDepth() > 0);
    sqlite::Stmt q(conn_.get(), "PRAGMA data_version");
    const bool read = q.ok() && q.step() == SQLITE_ROW;
    const std::int64_t version = read ? q.integer(0) : -1;
    // Not told: counted as moved.
    if (!read || version != lastDataVersion_) ++versionsSeen_;
    lastDataVersion_ = version;
    return versionsSeen_ + ownChanges_;
}

void Database::noteChange() {
    ++ownChanges_;
    if (changes_) __atomic_fetch_add(changes_, 1, __ATOMIC_SEQ_CST);
    if (!checkpoints_) return;
    checkpoints_->noteChange();
    // Only between transactions: a pause inside one would hold the others.
    if (sqlite3_get_autocommit(conn_.get()) != 0) checkpoints_->pace();
}

void Database::stopCheckpoints() {
    if (checkpoints_) checkpoints_->stop();
}

void Database::forget(const std::string& canonical) {
    auto it = tables_.find(canonical);
    if (it == tables_.end()) return;
    it->second->valid = false;
    tables_.erase(it);
}

Database::Found Database::lookup(const std::string& canonical, const std::vector<Key>& keys,
                                 std::shared_ptr<Table>& out) {
    sqlite::Stmt q(conn_.get(), std::string("SELECT keys FROM ") + kCatalog + " WHERE name = ?1");
    if (!q.ok()) return Found::Error;
    q.bindText(1, canonical);
    int rc = q.step();
    if (rc == SQLITE_DONE) {
        forget(canonical);
        return Found::Missing;
    }
    if (rc != SQLITE_ROW) return Found::Error;
    if (q.text(0) != keySignature(keys)) return Found::OtherLayout;
    auto it = tables_.find(canonical);
    if (it == tables_.end())
        it = tables_.emplace(canonical, std::make_shared<Table>(conn_.get(), canonical, keys)).first;
    out = it->second;
    return Found::Yes;
}

// FULL (2) and EXTRA (3) flush the journal at each commit.
Durability Database::durabilityInEffect() {
    sqlite::Stmt q(conn_.get(), "PRAGMA synchronous");
    const bool full = q.ok() && q.step() == SQLITE_ROW && q.text(0) >= "2";
    return full || work_.syncsLate() ? Durability::Synced : Durability::Fast;
}

bool Database::commitWork() {
    workFailure_.reset();
    const bool done = work_.commit();
    if (work_.depth() == 0) {
        forgetSeqs();
        unitsEnded();
    }
    return done;
}

void Database::rollbackWork() {
    work_.rollback();
    forgetSeqs();
    if (work_.depth() == 0) unitsEnded();
}

void Database::unmarkAfterUnit(std::uint64_t offset) {
    if (work_.depth() > 0) afterUnit_.push_back(offset);
    else marks_.unmark(offset);
}

void Database::unitsEnded() {
    for (std::uint64_t offset : afterUnit_) marks_.unmark(offset);
    afterUnit_.clear();
}

void Database::forgetSeqs() {
    for (auto& [name, table] : tables_) table->forgetSeqs();
}

bool Database::exists(const std::string& canonical) {
    sqlite::Stmt q(conn_.get(), std::string("SELECT 1 FROM ") + kCatalog + " WHERE name = ?1");
    if (!q.ok()) return false;
    q.bindText(1, canonical);
    return q.step() == SQLITE_ROW;
}

// The make runs in a transaction that writes (or a savepoint of the unit
// of work), so the catalog it reads is the latest: a file made by another
// workstation after this one found it missing is found here.
bool Database::createOrEmpty(const std::string& canonical, const FileDef& def, WhenThere there) {
    const std::string sig = keySignature(def.keys);
    const std::string t = sqlite::quoteIdentifier(tableName(canonical));
    if (const auto it = tables_.find(canonical); it != tables_.end()) it->second->forgetSeqs();
    // What failed first: a statement of the make, or its transaction's begin
    // or commit (a folder busy past the wait, a full disk).
    std::optional<StoreFault> failed;
    const auto ran = [&](int rc) {
        if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE && !failed) failed = faultOf(rc);
        return !failed;
    };
    const bool made = atomically([&] {
        sqlite::Stmt q(conn_.get(), std::string("SELECT keys FROM ") + kCatalog + " WHERE name = ?1");
        if (!q.ok()) return ran(sqlite3_extended_errcode(conn_.get()));
        q.bindText(1, canonical);
        int rc = q.step();
        if (rc == SQLITE_ROW && q.text(0) == sig) {
            q.reset();
            if (there == WhenThere::Keep) return true;
            if (!ran(conn_.exec("DELETE FROM " + t))) return false;
            // A table made before its lookups were declared gets their indexes.
            for (const FileDef::Lookup& lookup : def.lookups)
                if (!ran(conn_.exec(lookupIndexSql(tableName(canonical), lookup, Dialect::SQLite)))) return false;
            return true;
        }
        if (!ran(rc)) return false;
        q.reset();
        forget(canonical);
        if (!ran(conn_.exec("DROP TABLE IF EXISTS " + t))) return false;
        for (const std::string& sql : createTableSql(canonical, def))
            if (!ran(conn_.exec(sql))) return false;
        sqlite::Stmt ins(conn_.get(), std::string("INSERT OR REPLACE INTO ") + kCatalog + "(name, keys) VALUES(?1, ?2)");
        if (!ins.ok()) return ran(sqlite3_extended_errcode(conn_.get()));
        ins.bindText(1, canonical).bindText(2, sig);
        return ran(ins.step());
    });
    if (!made) makeFault_ = failed.value_or(faultOf(sqlite3_extended_errcode(conn_.get())));
    return made;
}

bool Database::drop(const std::string& canonical) {
    forget(canonical);
    return atomically([&] {
        if (conn_.exec("DROP TABLE IF EXISTS " + sqlite::quoteIdentifier(tableName(canonical))) != SQLITE_OK)
            return false;
        sqlite::Stmt del(conn_.get(), std::string("DELETE FROM ") + kCatalog + " WHERE name = ?1");
        if (!del.ok()) return false;
        del.bindText(1, canonical);
        return del.step() == SQLITE_DONE;
    });
}

std::vector<std::pair<std::string, std::string>> Database::catalog() {
    std::vector<std::pair<std::string, std::string>> out;
    sqlite::Stmt q(conn_.get(), std::string("SELECT name, keys FROM ") + kCatalog + " ORDER BY name");
    if (!q.ok()) return out;
    while (q.step() == SQLITE_ROW) out.emplace_back(std::string(q.text(0)), std::string(q.text(1)));
    return out;
}

} // namespace sqlite_store

namespace {

using sqlite_store::Database;

using SqliteUnitOfWork = NestedUnitOfWork<Database>;

// Where a workstation's presence is kept in the record locks file: a lock
// of a name no record file has, keyed by the workstation's mark, held by
// the store while it is open (and by the kernel no longer than its process).
constexpr const char* kPresence = "(ESTACIONES)";

class SqliteStore : public Store {
public:
    SqliteStore(const std::filesystem::path& folder, sqlite::OpenFile how)
        : db_(std::make_shared<Database>(folder, how)), mark_(newTakingMark()) {
        if (presence_.open(db_->lockFile(), recordLockWindow(kPresence)))
            presence_.hold(recordLockOffset(kPresence, mark_));
    }
    // Connections may outlive the store; its checkpoints end with it.
    ~SqliteStore() override { db_->stopCheckpoints(); }

    std::unique_ptr<RecordFile> connect(const FileDef& def) override { return connect(def, def.name); }
    std::unique_ptr<RecordFile> connect(const FileDef& def, const std::string& fileName) override {
        return std::make_unique<sqlite_store::SqliteRecordFile>(db_, def, fileName);
    }
    bool exists(const std::string& fileName) override {
        return db_->exists(sqlite_store::canonicalName(fileName));
    }
    bool create(const FileDef& def) override {
        return db_->createOrEmpty(sqlite_store::canonicalName(def.name), def);
    }
    std::optional<StoreFault> createIfMissing(const FileDef& def) override {
        if (db_->createOrEmpty(sqlite_store::canonicalName(def.name), def, WhenThere::Keep)) return std::nullopt;
        return db_->makeFault();
    }
    bool drop(const std::string& fileName) override { return db_->drop(sqlite_store::canonicalName(fileName)); }

    // Changes answer at once here whatever `answers` asks: nothing waits on a network.
    std::unique_ptr<UnitOfWork> begin(Durability durability, Answers) override {
        const int depth = db_->workDepth();
        sqlite::WaitScope told(db_->conn());
        // BEGIN IMMEDIATE already waits for the busy timeout; a data folder
        // that stays busy longer than a few of those is out of order.
        StoreFault fault = StoreFault::Busy;
        for (int attempt = 0; attempt < sqlite_store::kBusyAttempts && fault == StoreFault::Busy; ++attempt) {
            if (db_->beginWork(durability)) return std::make_unique<SqliteUnitOfWork>(db_, depth);
            fault = db_->commitFault();
        }
        // A full disk or a read-only folder names the folder, as its opening does.
        const bool named = fault == StoreFault::DiskFull || fault == StoreFault::ReadOnly;
        throw StoreFailure(named ? storeFaultMessage(db_->folder().string(), fault, kNothingChanged)
                                 : storeFaultMessage(kTheDatabase, fault, ""),
                           fault);
    }
    void setBusyWait(std::chrono::milliseconds wait) override { db_->conn().setBusyTimeout(wait); }
    void setWaitNotice(WaitNotice notice) override {
        db_->setMarkNotice(notice);
        if (!notice) return db_->conn().setWaitNotice(nullptr);
        db_->conn().setWaitNotice(
            [notice = std::move(notice)](bool waiting) { notice(waiting ? kBusyWaitWords : ""); });
    }
    const std::filesystem::path& folder() const override { return db_->folder(); }
    Durability durabilityInEffect() override { return db_->durabilityInEffect(); }
    std::unique_ptr<ReadSnapshot> readSnapshot() override { return std::make_unique<ReadViewSnapshot<Database>>(db_); }
    std::uint64_t changeCount() override { return db_->changeCountNow(); }
    // The holds the workstation's steps still keep last from now on.
    void renewLapsedHolds() override {
        if (db_->workDepth() == 0) db_->stepsOver();
    }
    std::string workstation() override { return mark_; }
    Presence presenceOf(std::string_view mark, StoreFault* failure) override {
        if (mark == mark_) return Presence::Present;
        if (!presence_.isOpen()) {
            if (failure) *failure = StoreFault::LocksFile;
            return Presence::Unknown;
        }
        return presence_.heldByOther(recordLockOffset(kPresence, mark)) ? Presence::Present : Presence::Absent;
    }

private:
    std::shared_ptr<Database> db_;
    const std::string mark_;
    RecordLocks presence_;
};

} // namespace

std::unique_ptr<Store> sqlite_store::open(const std::filesystem::path& dataFolder, bool create) {
    return std::make_unique<SqliteStore>(dataFolder,
                                         create ? sqlite::OpenFile::CreateWhenMissing : sqlite::OpenFile::Existing);
}

} // namespace ludramek
