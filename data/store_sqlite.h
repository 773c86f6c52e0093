// The SQLite side of the record-file store (internal to data/).
//
// One database per data folder ("ludramek.db", WAL journal), SQLite as
// shipped. Durability: a committed change survives the process being killed,
// however it ends. The journal runs with synchronous=NORMAL: a commit waits
// for no disk flush (its frames sit in the kernel's cache, which outlives the
// process), and only checkpoints flush. synchronous=OFF would save those
// flushes too, but a power cut during a checkpoint could then leave the
// database itself damaged; with NORMAL a power cut loses at most the last
// commits. Both settings are read back when the database is opened: a store
// that did not get them is not opened. Checkpoints run on a thread of their
// own (sqlite_checkpoint.h), never inside a write. Each record file
// is one table named "f:<FILE NAME>" (upper case, as file names are matched):
//   id  INTEGER PRIMARY KEY   row id
//   k0  BLOB UNIQUE           primary key bytes
//   kN, sN                    alternate key N bytes and its write sequence:
//                             duplicates of an alternate key keep the order in
//                             which they were written (a rewrite that changes
//                             the key moves the record after the others)
//   rec BLOB                  the record in its stored form: its bytes
//                             without the blank tail and their check
//                             (stored_record.h)
// with an index on (kN, sN) per alternate key. Keys are BLOBs, so they order
// byte by byte as the record files always did. The catalog table
// "ludramek_files" names every file with its key layout. user_version 1
// says every record carries its check: a database made before gets them
// when it is first opened.
//
// Beside the database, "ludramek.locks" holds the record locks (see
// record_locks.h); its first eight bytes, mapped into every process, count
// the changes made through any store on the folder, the next eight the
// record holds taken. A connection walking a file reads a few records ahead
// and serves read next from them only while the change count has not moved,
// so a walk sees every change as soon as it is committed, at the cost of one
// memory read per record. Inside a read snapshot (store.h) the view is a
// deferred read transaction of the store's connection. The change count
// (Store::changeCount) moves when SQLite's data_version says another
// connection committed, and with every change of this store's own.
#pragma once
#include "data/record.h"
#include "data/record_locks.h"
#include "data/sqlite_checkpoint.h"
#include "data/sqlite_db.h"
#include "data/store_read_view.h"
#include "data/store_record_file.h"
#include "data/store_unit_of_work.h"
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace ludramek {
class Store;
}

namespace ludramek::sqlite_store {

// The database of a data folder.
inline constexpr const char* kDatabaseFile = "ludramek.db";

// Opens the embedded store of `dataFolder` (see Store::openFolder); with
// `create` makes it when missing (Store::createFolder).
std::unique_ptr<Store> open(const std::filesystem::path& dataFolder, bool create);

// Makes the function that Table::copyWithinTo() numbers duplicates with
// known to a connection; false when it could not.
bool addSeqFunction(sqlite3* db);

// One record file's table and its statements, prepared on first use.
class Table {
public:
    Table(sqlite3* db, std::string canonicalName, std::vector<Key> keys);

    const std::string& name() const { return name_; }     // "PEDIDOS-R"
    int keyCount() const { return int(keys_.size()); }

    // The statement of keyQuerySql(q, key) (store_record_file.h); with
    // `only`, of the query that keeps to the records that have it.
    sqlite::Stmt& read(KeyQuery q, int key, const Having& only);
    // INSERT (?1 primary key, ?2.. alternate keys, then rec) RETURNING the
    // alternate sequences, each taken in the statement itself: for a write
    // that is its own transaction.
    sqlite::Stmt& insert();
    // INSERT with the same bindings, then alternate key i's sequence at
    // ?(keyCount() + 1 + i), taken beforehand with takeSeq(). Only inside a
    // unit of work, whose connection is the one writer until it ends: it
    // saves the statement journal that RETURNING costs on every insert.
    sqlite::Stmt& insertWithSeqs();
    // The sequence a record written now with alternate key i = `key` takes
    // (0 on a key without duplicates); nullopt when it cannot be read.
    // Only inside a unit of work: the last sequence of a key is read from
    // the table once and then counted here, since nobody else writes until
    // the unit ends. A key counted here is therefore one some record of the
    // table has, as long as the counts are forgotten (forgetSeqs()) whenever
    // a record of the table is removed or rewritten and whenever a unit is
    // rolled back or the outermost one ends: a record written with a
    // counted key has a duplicate.
    std::optional<std::int64_t> takeSeq(int key, const std::string& keyBytes);
    void forgetSeqs();
    // UPDATE by primary key ?1 (same bindings as insert).
    sqlite::Stmt& update();
    sqlite::Stmt& remove();
    sqlite::Stmt& all();      // every record in primary key order
    // The primary keys from ?1 to ?2, and the DELETE of those records.
    sqlite::Stmt& keysWithin();
    sqlite::Stmt& removeWithin();
    // INSERT into `to` (a table with the same keys) of copies of the records
    // with primary keys from ?1 to ?2, in one statement: ?3 is `to` itself
    // (bindTable()), whose takeSeq() gives each copy's sequences in primary
    // key order. Only where takeSeq() may be used. A refused copy fails the
    // statement without taking back the copies before it (no statement
    // journal): the caller takes them back, they are the rows with ids above
    // lastId() as it was before.
    sqlite::Stmt& copyWithinTo(const Table& to);
    static void bindTable(sqlite::Stmt& st, int i, Table& table);
    sqlite::Stmt& lastId();         // SELECT max(id) (NULL when empty)
    sqlite::Stmt& removeAbove();    // DELETE the rows whose id is above ?1

    bool valid = true;        // false once the table was dropped or recreated here

private:
    // The statement in `slot`, prepared from makeSql() on first use.
    template <class MakeSql> sqlite::Stmt& lazy(size_t slot, MakeSql makeSql);
    sqlite::Stmt& lastSeq(int key);   // SELECT max(sequence) of key ?1 (NULL when none)
    std::string insertSql(bool seqsBound) const;
    sqlite3* db_;
    std::string name_;
    std::string sqlName_;
    std::vector<Key> keys_;
    std::vector<std::unique_ptr<sqlite::Stmt>> stmts_;
    // Filtered queries by (query, key, offset, length).
    std::map<std::tuple<int, int, int, int>, std::unique_ptr<sqlite::Stmt>> having_;
    // copyWithinTo() by the SQL name of the table copied to.
    std::map<std::string, std::unique_ptr<sqlite::Stmt>> copies_;
    // Per alternate key: key bytes -> last sequence taken in this unit.
    std::vector<std::unordered_map<std::string, std::int64_t>> seqs_;
};

// What an SQLite result code `rc` (extended) came from, with `systemErrno`
// the system error of the failing call (sqlite3_system_errno, which only an
// I/O or open error sets): a full disk (SQLITE_FULL, ENOSPC, EDQUOT, EFBIG: a
// file that may grow no more), a
// database or folder that cannot be written (SQLITE_READONLY*, EACCES,
// EPERM, EROFS), another connection's lock held past the wait (SQLITE_BUSY);
// anything else counts as a damaged file.
StoreFault faultOf(int rc, int systemErrno);
// How many busy waits a unit of work begun, or a change outside one, waits
// for another workstation's transaction before it fails (StoreFault::Busy).
inline constexpr int kBusyAttempts = 3;

// The SQL that creates a file's table and indexes, those of its lookups
// (FileDef::lookups) included.
std::vector<std::string> createTableSql(const std::string& canonicalName, const FileDef& def);
// The key layout as kept in the catalog: "1+28;29+23d;52+20d".
std::string keySignature(const std::vector<Key>& keys);
std::string canonicalName(std::string_view fileName);
std::string tableName(const std::string& canonicalName);

// The database of one data folder, shared by the store and its connections.
class Database {
public:
    // Opens the store of `folder`, or makes a new empty one there with
    // CreateWhenMissing; throws std::runtime_error (see Store::openFolder)
    // when it cannot. Starts the folder's checkpoints.
    Database(std::filesystem::path folder, sqlite::OpenFile how);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    sqlite::Connection& conn() { return conn_; }
    const std::filesystem::path& folder() const { return folder_; }
    const std::filesystem::path& lockFile() const { return lockFile_; }

    using Found = FileFound;
    // The file's table when it exists with `keys` (checked in the catalog).
    Found lookup(const std::string& canonical, const std::vector<Key>& keys, std::shared_ptr<Table>& out);
    bool exists(const std::string& canonical);
    // Creates the file's table (with its lookups' indexes), or, when it is
    // there with these keys, empties it or keeps it as `there` says; a
    // table of another key layout is replaced. Returns false on a database
    // error (makeFault() then tells it).
    bool createOrEmpty(const std::string& canonical, const FileDef& def, WhenThere there = WhenThere::Empty);
    StoreFault makeFault() const { return makeFault_; }
    bool drop(const std::string& canonical);
    // Every file in the catalog: name and key signature.
    std::vector<std::pair<std::string, std::string>> catalog();

    // The change count of the folder. A caller that read it before a query
    // knows the rows are still current while it has not moved. Without the
    // shared count (the lock file cannot be mapped) nothing counts as current.
    bool counting() const { return changes_ != nullptr; }
    // The count of record holds taken in the folder, in the same shared
    // page (see RecordLocks::heldByOther); null without it.
    std::uint64_t* holdsTaken() const { return changes_ ? changes_ + 1 : nullptr; }
    std::uint64_t changeCount() const;
    // Called before and after every change (and when a unit of work ends).
    void noteChange();
    // Before a record is written, rewritten or deleted: ends the read view.
    void beforeChange() {
        view_.end();
        noteChange();
    }
    ReadView& readView() { return view_; }
    // Whether the bytes of deleted records are zeroed in the file (where
    // that costs no extra writes): so unless they live on in copies.
    void zeroDeleted(bool zeroed) { conn_.exec(zeroed ? "PRAGMA secure_delete=FAST" : "PRAGMA secure_delete=OFF"); }
    // Store::changeCount(): inside a read snapshot the count of its view.
    std::uint64_t changeCountNow();
    // Ends the checkpoint thread (the store is closing).
    void stopCheckpoints();

    // Units of work (nested ones are savepoints). Return false on failure.
    // The sequences tables count inside a unit are forgotten when it is
    // rolled back and when the outermost one ends.
    bool beginWork(Durability durability) {
        workFailure_.reset();
        view_.end();
        return work_.begin(durability);
    }
    // Runs `fn` in a transaction of its own, or a savepoint inside a unit of
    // work, keeping its changes when it returns true.
    bool atomically(const std::function<bool()>& fn) {
        view_.end();
        sqlite::WaitScope told(conn_);
        return work_.atomically(fn);
    }
    Durability durabilityInEffect();
    bool commitWork();
    // What the first statement that failed in the last beginWork() or
    // commitWork() met.
    StoreFault commitFault() const { return workFailure_.value_or(StoreFault::Damaged); }
    // What the connection's last failure with result code `rc` came from.
    StoreFault faultOf(int rc) const;
    void rollbackWork();
    int workDepth() const { return work_.depth(); }
    // Units of work ended (committed or undone).
    std::uint64_t unitEnds() const { return unitEnds_; }

    // The marks of the holds this workstation's units take (RecordMarks):
    // one a connection lets go inside a unit goes when the outermost unit
    // ends; all go when the workstation waits for its user, and when it
    // waits for another workstation's transaction (which may be waiting for
    // one of them).
    RecordMarks& marks() { return marks_; }
    void unmarkAfterUnit(std::uint64_t offset);
    void stepsOver() {
        marks_.unmarkAll();
        afterUnit_.clear();
    }
    // How long a wait for another workstation's mark lasts, and who hears of it.
    std::chrono::milliseconds markWait() const { return conn_.busyTimeout(); }
    void setMarkNotice(WaitNotice notice) { markNotice_ = std::move(notice); }
    const WaitNotice& markNotice() const { return markNotice_; }

private:
    void forget(const std::string& canonical);
    void forgetSeqs();
    // The outermost unit ended: the marks let go inside it go.
    void unitsEnded();
    void mapChangeCount();
    void sealUncheckedRecords();
    void indexLookups();
    // The message of an opening that failed with `rc` for the reason `why`.
    std::string cannotOpen(int rc, const std::string& why) const;

    std::filesystem::path folder_;
    std::filesystem::path lockFile_;
    sqlite::Connection conn_;
    std::map<std::string, std::shared_ptr<Table>> tables_;
    WorkNesting work_;
    std::uint64_t unitEnds_ = 0;
    std::optional<StoreFault> workFailure_;   // see commitFault()
    StoreFault makeFault_ = StoreFault::Damaged;   // see makeFault()
    std::uint64_t* changes_ = nullptr;   // mapped from the lock file
    int changesFd_ = -1;
    std::unique_ptr<sqlite::Checkpointer> checkpoints_;
    ReadView view_;
    std::uint64_t ownChanges_ = 0;     // noteChange() calls
    std::int64_t lastDataVersion_ = -1;
    std::uint64_t versionsSeen_ = 0;   // times data_version was found moved
    RecordMarks marks_;
    std::vector<std::uint64_t> afterUnit_;   // marks to let go when the outermost unit ends
    WaitNotice markNotice_;
};

} // namespace ludramek::sqlite_store
