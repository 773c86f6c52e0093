// The record holds of one record-file connection on a server (internal to
// data/): advisory locks taken on a session of their own, the
// workstation's presence for the locks of its files, a unit of work's marks
// and the waits for other workstations' units.
#pragma once
#include "data/pg_db.h"
#include "data/pg_hold_sessions.h"
#include "data/pg_unit_marks.h"
#include "data/store_record_file.h"
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ludramek::pg_store {

// Record locks of one record-file connection: session advisory locks of a
// server session of their own (from HoldSessions), taken without waiting,
// released when the file closes.
//
// A session the server ended (a restart, an administrator) took its holds
// with it. Once connected again, a record held before is held again only
// when nobody holds it now and it is as this connection last read or wrote
// it (RecordHolds::saw): another workstation may have taken it, changed it
// and let it go meanwhile. One held elsewhere now is tried again at the
// next look; one changed or gone is lost for good. Until a lost record is
// read again, stillHolds() is false for it and heldByOther() true, so that
// its rewrite or delete gives "99" and writes nothing.
//
// A write under a hold (rewrite, delete) is made only if the server
// confirms in the write's own statement that the hold's session still holds
// the lock and the record is as this connection last read or wrote it
// (PgRecordFile): a session ended a moment before, whose end has not been
// heard here yet, writes nothing ("99").
//
// A hold taken inside a unit of work is marked as the unit's before it is
// taken (pg_unit_marks.h): another workstation that meets the record held
// with a mark, or free but marked (let go inside the unit), waits for the
// mark, told as a busy folder's wait is, as on one machine it waits for the
// unit itself; then it takes the record, read as the unit left it. The
// mark stays while the hold does, and through the unit when the hold is
// let go inside it; it goes with the hold after the unit, and when the
// workstation waits for its user (HoldSessions::stepsOver). A hold without
// a mark lasts (a step that waits for its user, a table's lock): it is
// refused at once, as it always was.
//
// The locks of a file whose locks live with their workstation
// (FileDef::locksLiveWithWorkstation) are kept twice: the hold by the
// hold session, and the workstation's presence for it by the store's data
// session (a shared lock of the two-number form on the same halves, sent
// without waiting). A lock whose hold session ended is refused to another
// workstation while a data session other than its own is present for it,
// so that ending a live workstation's lock sessions takes nothing from
// it; the holder takes it back at its next look. Presence is let go before
// the hold.
//
// A record's lock is a number of its own, kept in the store's table
// "ludramek_locks" (file, primary key) -> id, so two records never share
// one. A record's first hold gives it the first free number from a hash of
// (schema, file, key) on; numbers once given stay. Stores in several
// schemas of one database share the advisory locks: their numbers differ
// as the hashes of their schema names do. Stores in two databases of one
// server (two restaurants) never meet: the server keeps each database's
// advisory locks apart, and every look at its lock table keeps to this
// database's, whatever numbers the other gave its records.
class AdvisoryLocks : public RecordHolds {
public:
    // The first number tried for a record (a hash; the tests force
    // collisions with a constant).
    using Seed = std::uint64_t (*)(std::string_view scope, std::string_view primaryKey);
    AdvisoryLocks(std::shared_ptr<HoldSessions> sessions, std::string fileName, Seed seed = nullptr,
                  bool livesWithWorkstation = false);
    ~AdvisoryLocks() override { close(); }

    bool open() override;
    // Inside a unit of work the marks of the unit stay until it ends.
    void close() override;
    HoldResult hold(const std::string& primaryKey) override;
    bool heldByOther(const std::string& primaryKey) override;
    void release(const std::string& primaryKey) override;
    void releaseAll() override;
    std::vector<HoldResult> holdEach(const std::vector<std::string>& primaryKeys) override;
    void releaseEach(const std::vector<std::string>& primaryKeys) override;
    // True when another session holds a record of the file with a primary
    // key from `lowest` to `highest`.
    bool heldByOtherWithin(const std::string& lowest, const std::string& highest);
    // The same for several ranges (lowest, highest).
    bool heldByOtherWithinAny(const std::vector<std::pair<std::string, std::string>>& spans);
    bool stillHolds(const std::string& primaryKey) override;
    void saw(const std::string& primaryKey, std::string_view stored) override;
    void wrote(const std::string& primaryKey, std::string_view stored) override;
    // A unit of work of the store ended, leaving `depth` open, landed or
    // not: what its writes made of the held records now counts, or goes.
    void unitEnded(int depth, bool landed);
    // A change of the held record was sent without waiting (Answers::
    // AtCommit): the statement tests the hold as it runs, so the hold is
    // let go only once the server has run it.
    void sentUnder(const std::string& primaryKey);
    // What the server is to confirm as a write under this connection's hold
    // of a record lands: the hold's lock number, the process of the session
    // holding it, and the record's stored form as this connection's next
    // statement finds it ("" unknown): as it last read or wrote it, its
    // writes in the open units of work included.
    struct Standing {
        std::int64_t number = 0;
        int holder = 0;
        std::string seen;
        std::uint64_t taking = 0;   // see Held::taking
    };
    // The record's hold as it stands here now (taken back first when its
    // session was found ended); nullopt when this connection holds no
    // record with that key.
    std::optional<Standing> standing(const std::string& primaryKey);
    // The taking of the record this connection holds now; 0 when none.
    std::uint64_t takingOf(const std::string& primaryKey) const {
        const auto it = held_.find(primaryKey);
        return it == held_.end() ? 0 : it->second.taking;
    }
    // The server found the hold gone, or the record changed, as a write
    // under it was to land: the record is lost for good (stillHolds()
    // false, its rewrite and delete "99") until read again.
    void lose(const std::string& primaryKey);
    // Times the session was made again (its holds then lapsed for a moment).
    std::uint64_t renewals() const { return renewals_; }
    // True when the connection was open and the server went away, or the
    // last hold was refused for a session of this workstation's own that
    // it lost (HoldSessions::lostSession) until the next operation.
    bool lost() const { return (opened_ && !(conn_ && conn_->connected())) || lostSessionMet_; }
    void nextOperation() { lostSessionMet_ = false; }
    // The last refusal the server sent on the hold session.
    pg::Connection::Refusal lastRefusal() const { return conn_ ? conn_->lastRefusal() : pg::Connection::Refusal{}; }
    // Takes the holds back now when the server ended the session
    // (HoldSessions::renewHolds).
    void renew() {
        if (!held_.empty() || !lapsed_.empty()) usable();
    }
    // The workstation waits for its user: every mark goes (HoldSessions
    // lets them go), the holds stay.
    void stepsOver() { marks_.clear(); }
    // A record read on the data session in the request that marks the
    // record for a unit (hold()): sends, without waiting, the read of the
    // record with primary key `pk`, whose answer comes with the marks'.
    using ReadAlong = std::function<void(const std::string& pk)>;
    void readAlongMarks(ReadAlong readAlong) { readAlong_ = std::move(readAlong); }
    // The server's snapshot once the last holdEach() had taken its holds, or
    // the last hold() that marked its record had taken it (a change mark's
    // server part: Store::changeCount), when it took them in one request;
    // nullopt otherwise. Told once.
    std::optional<std::string> heldAt() { return std::exchange(heldAt_, std::nullopt); }
    // heldAt(), when a record read in the server's snapshot `readAt` before
    // the last hold() took it (the read along with its mark) is as the hold
    // found it: no transaction ended between them but the take's own, which
    // gave the record its lock number; nullopt otherwise. Told once.
    std::optional<std::string> heldAtAsRead(const std::string& readAt);
    // The hold session as the server knows it (pg::Connection::sessionId).
    std::string sessionId() const { return conn_ ? conn_->sessionId() : std::string(); }
    // How long the hold session's statements wait for a lock.
    void setLockTimeout(std::chrono::milliseconds bound) {
        if (conn_) conn_->setLockTimeout(bound);
    }

private:
    // A record's image written (or read after) inside the open unit of work
    // of depth `depth`.
    struct Unlanded {
        int depth = 0;
        std::string image;
    };
    // A record's hold: its lock number, and the record's stored form as
    // this connection last read or wrote it ("" unknown) as it landed; what
    // the open units of work wrote of it, outermost first, one image per
    // unit, counts once the outermost lands and goes with a unit undone.
    struct Held {
        std::int64_t number = 0;
        std::string seen;
        std::vector<Unlanded> unlanded;
        bool sentLate = false;   // a change under it was sent without waiting since the last wait
        // Which taking of the record this is: a hold taken back after its
        // session ended keeps it; a hold lost and taken anew gets the next.
        std::uint64_t taking = 0;
        // The record as this connection's next statement finds it.
        const std::string& current() const { return unlanded.empty() ? seen : unlanded.back().image; }
    };
    // A hold lost with its session, not taken back (yet).
    struct Lapsed {
        Held hold;
        bool forGood = false;   // the record changed or is gone meanwhile
    };
    bool usable();
    void takeBack();
    static void remember(Held& hold, int depth, std::string_view image);
    // Before `hold` is let go: once a change was sent under it without
    // waiting, the server has run it.
    void awaitSentUnder(const Held& hold);
    // A take: its outcome, the record's lock number, and whether another
    // workstation marks the record (never for a file whose locks live with
    // their workstation, whose holds are never waited for).
    struct Take {
        HoldResult result = HoldResult::Error;
        std::int64_t number = 0;
        bool markedElsewhere = false;
    };
    // With `snapshotAfter`, the snapshot the server had once the hold was
    // taken comes in the same round trip (heldAt()).
    Take tryHold(const std::string& primaryKey, bool snapshotAfter = false);
    // The record's mark (pg_unit_marks.h).
    MarkKey markOf(const std::string& primaryKey) const { return markKey(scope_, primaryKey); }
    // Inside a unit of work, marks for it the records not marked yet, before
    // their holds are taken; what to answer instead when the marks could
    // not be had.
    std::optional<HoldResult> markForUnit(const std::vector<std::string>& primaryKeys, bool readAlong = false);
    // The outcome of the marks sent; those not had are not this connection's.
    MarkWait settleMarks();
    // This workstation's data session, whose marks are its own (0 none).
    std::int64_t dataSession() const;
    // What comes of a take that found the record marked by another
    // workstation: once the mark went, the record held is kept and one
    // found held is taken once more.
    HoldResult waitOutMark(const std::string& primaryKey, Take take);
    // What a wait for a mark that did not end well answers.
    HoldResult markNotHad(MarkWait how);
    // This connection's mark of a record goes (a hold let go, or refused).
    void dropMark(const std::string& primaryKey);
    void dropMarks();
    // Marks kept from before every mark went at once are no longer here.
    void forgetStaleMarks();
    HoldResult refused(std::int64_t number);
    void taken(const std::string& primaryKey, std::int64_t number);
    std::vector<pg::Param> withOwn(std::vector<pg::Param> params) const;
    // The answer of a look at locks (heldByOther...), noting one that failed.
    pg::Result looked(pg::Result r);
    // Lets go of lock `number` on the hold session.
    void letGo(std::int64_t number);
    void present(const std::vector<std::int64_t>& numbers);
    void absent(const std::vector<std::int64_t>& numbers);
    void absentAll();
    bool opened_ = false;
    // A statement that takes, looks at or lets go locks did not answer: the
    // session may hold locks held_ does not show (let go at close).
    bool unsure_ = false;
    bool lostSessionMet_ = false;   // see lost()
    std::uint64_t renewals_ = 0;
    std::shared_ptr<HoldSessions> sessions_;
    std::string file_, scope_, recordNow_;
    Seed seed_;
    std::unique_ptr<pg::Connection> conn_;
    std::unordered_map<std::string, Held> held_;       // by primary key
    std::unordered_map<std::string, Lapsed> lapsed_;   // by primary key
    std::uint64_t takings_ = 0;                       // holds taken so far (Held::taking)
    // The records whose holds this connection keeps marked (a shared mark
    // each, pg_unit_marks.h), by primary key, as of the marks' generation
    // `marksOf_`.
    std::unordered_map<std::string, MarkKey> marks_;
    std::uint64_t marksOf_ = 0;
    std::vector<std::string> sentMarks_;   // the records whose marks were sent and not yet had
    std::optional<std::string> heldAt_;    // see heldAt()
    std::string takeXact_;                 // the take's own transaction then ("" none)
    ReadAlong readAlong_;
    // The file's locks live with their workstation: the numbers the data
    // session is present for, and the making of the data session that
    // was told (HoldSessions::dataMade).
    bool lives_ = false;
    std::set<std::int64_t> present_;
    std::uint64_t presentMade_ = 0;
    // The statements that take and look at locks, with presence or without.
    std::string takeSql_, takeEachSql_, heldElsewhereSql_, heldWithinSql_, heldWithinAnySql_, retakeSql_;
};

} // namespace ludramek::pg_store
