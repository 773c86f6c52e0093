// The record-file store on a PostgreSQL server (internal to data/).
//
// Several installations (workstations on several machines) whose data
// folders name one server database share its records. Each record file is
// one table named "f:<FILE NAME>", as in the embedded store:
//   k0  bytea PRIMARY KEY     primary key bytes
//   kN  bytea, sN bigint      alternate key N and its write sequence (taken
//                             from one sequence of the database, so
//                             duplicates come in write order and a rewrite
//                             that changes the key moves the record last)
//   rec bytea                 the whole fixed-length record
// with an index on (kN, sN) per alternate key (unique without duplicates,
// sN then 0). bytea compares byte by byte, as the record files always did.
// The catalog table "ludramek_files" names every file with its key layout.
// A file's name goes to the server in UTF-8, the server's text
// (serverName): a work file named after a table whose code holds a
// Windows-1252 letter ("TEMP-MESA.PEÑA") is a name like any other.
//
// A work file (a file connected under a name other than its layout's:
// TEMP-MESA.<mesa>) is a temporary table of the store's data session, its
// key layout in the table's comment: it is the session's own, made by
// whichever user the workstation connects as and gone with the session,
// so no workstation ever meets a table another user owns, the
// workstations' user needs no leave to make tables in the store's schema
// (only TEMPORARY on the database), and a backup (pg_dump) holds none.
//
// Record locks are session-level advisory locks keyed on a 63-bit hash of
// (file, primary key) (recordLockOffset), taken without waiting on a
// connection of their own per input-output record file: they belong to that
// connection, die with it (the process or its network connection) and are
// never held inside a transaction. A hold taken inside a unit of work is
// marked as the unit's, and another workstation that meets it waits while
// the unit lasts, as on one machine it waits for the unit itself: the marks
// and the waits are the data connection's (pg_unit_marks.h), so that the
// server ends at once two units that would wait for each other, and every
// wait is bounded by the session's lock_timeout (the busy wait). Units of
// work are transactions of the store's data connection, nested ones
// savepoints.
//
// A server that restarts ends every connection. One it ended while no unit
// of work and no read view was open on it is found so before an operation
// sends anything (the end waits on its socket: pg::Connection::standing)
// and made again, once; the hold sessions of the open files are made again
// with it and take their holds back. A unit of work whose connection went
// away fails, and nothing of it lands: a transaction dies with its session,
// and no statement that was sent is ever sent again but a read. What needs no answer at
// once is sent without waiting (libpq's pipeline mode) and answered with the
// next request that waits: the begin of a unit, savepoints, rollbacks,
// releases of holds, and the changes of a unit that answers at commit
// (Answers, store.h); such a change that would have given "22" or "23"
// fails its statement, and with it the unit.
//
// A walk reads rows ahead with the snapshot they were read in, and serves
// them while the server's snapshot stays that one (one short round trip
// instead of a query per record): a transaction of any workstation that
// ended meanwhile changes the snapshot, so the walk reads again. Inside a
// read snapshot (store.h) the view is a read-only repeatable-read
// transaction of the data connection, whose rows are served without asking.
// The change count (Store::changeCount) moves when the server's snapshot
// differs from the one last seen: every transaction that wrote and ended
// changes it, and no row is locked by every commit to count it.
#pragma once
#include "data/pg_db.h"
#include "data/pg_hold_sessions.h"
#include "data/record.h"
#include "data/store.h"
#include "data/store_read_view.h"
#include "data/store_record_file.h"
#include "data/store_unit_of_work.h"
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ludramek::pg_store {


// What a statement that failed met: the server gone (`connected` false),
// a privilege the server's user lacks (NoPermission), or another refusal
// of the server; `refusal` is the latest the server sent
// (pg::Connection::lastRefusal).
StoreFault serverFault(bool connected, const pg::Connection::Refusal& refusal);

// The name the record file `fileName` goes by on the server: its canonical
// name (upper case, Windows-1252) in UTF-8.
std::string serverName(std::string_view fileName);

// Opens the store of `folder` kept on the server `conninfo` names; with
// `create` makes its catalog when missing. Throws std::runtime_error with a
// message for the screens when the server cannot be reached or holds no
// store.
std::unique_ptr<Store> open(const std::filesystem::path& folder, const std::string& conninfo, bool create);

// A hold the changes made through a store stand on (Store::standOn).
struct Stand {
    // Sends, inside the open transaction and without waiting, the statement
    // that confirms the hold and fails (a division by zero) when it no
    // longer stands, with `tag` as its subject; false, sending nothing,
    // when the hold is known gone already.
    std::function<bool(const std::string& tag)> confirm;
    std::string refusal;   // what the step that found it gone tells
    bool lost = false;
};

// The server's database of a store, shared by the store and its files.
class Database {
public:
    Database(std::filesystem::path folder, std::string conninfo, bool create);

    pg::Connection& conn() { return conn_; }
    // Round trips of the data connection and the hold sessions together.
    std::uint64_t roundTrips() const { return *trips_; }
    const std::string& conninfo() const { return conninfo_; }
    const std::filesystem::path& folder() const { return folder_; }
    // The idle sessions record holds are taken on.
    const std::shared_ptr<HoldSessions>& holdSessions() const { return holdSessions_; }
    // True when the connection is up, connecting again when it went away
    // outside a unit of work and a read view (inside one the unit is lost:
    // it fails). Every operation asks before it sends its first statement.
    bool reachable();

    // This workstation's mark (Store::workstation): the data session stands
    // for it, from each making of the session on (a shared lock of the
    // two-number form on the halves of the mark's number).
    const std::string& workstation() const { return station_; }
    // Whether a data session stands for workstation `mark` (Store::presenceOf).
    Store::Presence presenceOf(std::string_view mark, StoreFault* failure);

    using Found = FileFound;
    // Whether the file's table is there with these keys. A declared file
    // (`declared`: opened under its own name, not a work file's) found so
    // is not asked about again while this store is connected: only the
    // installation tool drops or remakes declared files, while work files
    // come and go all day. Looking up a declared file not found yet finds
    // every declared file the catalog holds, in the same request.
    Found lookup(const std::string& canonical, const std::vector<Key>& keys, bool declared = false);
    bool exists(const std::string& canonical);
    // Makes the file's table (with its lookups' indexes, FileDef::lookups),
    // or, when it is there with these keys, empties it or keeps it as
    // `there` says; a table of another key layout is replaced. Two
    // workstations making or dropping one file at once take turns: the
    // second finds what the first left. A work file (`canonical` is not
    // the name of `def`) is a temporary table of the data session.
    bool createOrEmpty(const std::string& canonical, const FileDef& def, WhenThere there = WhenThere::Empty);
    bool drop(const std::string& canonical);
    // What failed the last make or drop: the connection lost, or the server's refusal.
    StoreFault makeFault() const { return serverFault(conn_.connected(), conn_.lastRefusal()); }

    bool beginWork(Durability durability, Answers answers);
    // The outermost unit of work now open (or last opened): a new number
    // at each one's begin.
    std::uint64_t transaction() const { return transactions_; }
    // The changes of the innermost open unit are sent without waiting for
    // their answers (Answers::AtCommit).
    bool answersAtCommit() const { return work_.answersAtCommit(); }
    Durability durabilityInEffect();
    // The outermost unit's commit carries the confirmation of every stand
    // (Stand::confirm): a stand found gone fails it.
    bool commitWork();
    // A commit that failed found a stand gone, lost the connection, found a
    // change of the unit sent without waiting refused for a record with its
    // key, or the server refused it.
    StoreFault commitFault() const {
        if (tripped_) return StoreFault::HoldLost;
        if (!conn_.connected()) return StoreFault::NoServer;
        if (commitRefused_.state == "23505") return StoreFault::Duplicate;
        return serverFault(true, conn_.lastRefusal());
    }
    // The file of the change of the unit, sent without waiting, that the
    // server refused (a record with its key, a privilege its user lacks);
    // "" when the commit failed otherwise (the server lost, a stand gone).
    std::string commitFaultSubject() const {
        return tripped_ || !conn_.connected() ? std::string() : commitRefused_.subject;
    }
    // The file of a change the open unit of work sent without waiting that
    // found a record with its key ("22"), heard by whatever request of the
    // unit waited since; "" when none did. Every later statement of the unit
    // fails with it.
    std::string duplicateInUnit() const;
    std::string commitFailureReason() const { return tripped_ ? *tripped_ : faultWords(commitFault()); }
    // The stands every change lands on while they live.
    void stand(Stand* s) { stands_.push_back(s); }
    void unstand(Stand* s) { std::erase(stands_, s); }
    bool hasStands() const { return !stands_.empty(); }
    void rollbackWork() {
        work_.rollback();
        unitEnded(false);
    }
    int workDepth() const { return work_.depth(); }

    // Changes made through this store's connection (counted before each).
    void noteChange() { ++changes_; }
    // Before a record is written, rewritten or deleted: ends the read view.
    void beforeChange() {
        view_.end();
        noteChange();
    }
    ReadView& readView() { return view_; }
    // Store::changeCount(): taken from the open view's snapshot inside a read
    // snapshot (opening the view), else from the server's snapshot now.
    std::uint64_t changeCount();
    std::uint64_t localChanges() const { return changes_; }
    // Units of work ended (committed or undone) and connections made again.
    std::uint64_t unitEnds() const { return unitEnds_; }
    // This connection's changes and the server's snapshot now: equal marks
    // mean that no transaction of any workstation ended in between, and
    // none of this store's changes was made.
    ChangeMark changeMark();
    // Runs `fn` in a savepoint when inside a unit of work, so that a refused
    // statement does not end the whole transaction.
    pg::Result guarded(const std::function<pg::Result()>& fn);

private:
    bool tripped(Stand* stand);
    bool lockFileName(const std::string& canonical);
    // The data session's work file `canonical` (a temporary table).
    Found lookupWork(const std::string& canonical, const std::string& signature);
    bool createOrEmptyWork(const std::string& canonical, const FileDef& def, WhenThere there);
    bool sealUncheckedRecords();
    void indexLookups();
    void forget(const std::string& canonical);
    // A unit ended, landed or not: the holds hear of it; once the outermost
    // ended, what it found joins what is known, or goes with it.
    void unitEnded(bool landed) {
        holdSessions_->unitEnded(landed);
        if (work_.depth() > 0) return;
        if (landed) declaredFound_.merge(foundInUnit_);
        foundInUnit_.clear();
    }
    std::filesystem::path folder_;
    std::string conninfo_;
    pg::Connection::Tally trips_ = std::make_shared<std::atomic<std::uint64_t>>(0);
    pg::Connection conn_;
    std::shared_ptr<HoldSessions> holdSessions_;
    std::uint64_t dataMade_ = 0;   // times conn_ was made (HoldSessions::dataMade)
    // The data session, just made, stands for this workstation: sent
    // without waiting, answered with its next request.
    void standForStation();
    const std::string station_;
    std::vector<Stand*> stands_;
    // The refusal of the stand the last failed commit found gone.
    std::optional<std::string> tripped_;
    // The change sent without waiting that the server refused, failing the
    // last commit (its file and SQLSTATE; both "" none).
    pg::Connection::Failure commitRefused_;
    // The first statement sent without waiting that failed with the last
    // COMMIT, which then answered ROLLBACK.
    pg::Connection::Failure commitFailure_;
    WorkNesting work_;
    std::uint64_t changes_ = 0;
    std::uint64_t unitEnds_ = 0;
    std::uint64_t transactions_ = 0;
    ReadView view_;
    std::string viewSnapshot_;   // the server's snapshot the open view reads in
    std::string lastSnapshot_;   // the server's snapshot changeCount() saw last
    std::uint64_t snapshotsSeen_ = 0;   // how often it found a new one
    std::set<std::string> declaredFound_;   // declared files found with their keys
    // Those found inside the open unit: a file made there is gone again
    // when the unit is undone.
    std::set<std::string> foundInUnit_;
};

} // namespace ludramek::pg_store
