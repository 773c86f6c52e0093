// The server sessions a workstation's record holds are taken on
// (internal to data/): kept while idle, and what the holds of every open
// file share (the units of work of the store's data session, the waits for
// other workstations' units, the sessions found lost).
#pragma once
#include "data/pg_db.h"
#include "data/pg_unit_marks.h"
#include "data/store.h"
#include "data/store_unit_of_work.h"
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ludramek::pg_store {

class AdvisoryLocks;

// Server sessions for record holds, kept while idle: opening a file for
// input-output costs a connection to the server, and a workstation opens
// and closes files all day. A session is taken by one holder at a time and
// comes back holding no advisory lock; one found gone is dropped.
//
// A hold taken inside a unit of work is the unit's: another workstation
// that meets it waits, as on one machine it waits for the unit itself. The
// sessions know whether a unit is open, and keep the marks of the units'
// holds and the waits for other workstations' marks (pg_unit_marks.h).
class HoldSessions {
public:
    HoldSessions(std::string conninfo, pg::Connection::Tally trips = nullptr)
        : conninfo_(std::move(conninfo)), trips_(std::move(trips)) {}
    // An idle session, or a new one; nullptr when the server cannot be
    // reached. `schema` is the store's schema on the server.
    std::unique_ptr<pg::Connection> take(std::string& schema);
    // Gives back a session that holds no lock.
    void giveBack(std::unique_ptr<pg::Connection> session);
    // A unit of work ended, landed or not, leaving workDepth() open: a held
    // record's image written inside it counts or goes
    // (AdvisoryLocks::wrote), and the marks of the units ended go.
    void unitEnded(bool landed);
    // The depth of the units of work open on the store's data session.
    int workDepth() const { return work_ ? work_->depth() : 0; }
    // True while the store's data session has a unit of work open.
    bool unitOpen() const { return workDepth() > 0; }
    // The workstation waits for its user: the holds its steps still keep
    // are lasting ones from now on (their marks go).
    void stepsOver();
    // The marks of the units' holds, kept by the data session.
    UnitMarks& marks() { return marks_; }
    // How long a wait for another workstation lasts, on every session of
    // the store (their lock_timeout), and who hears of it (Store::setBusyWait,
    // setWaitNotice).
    void setUnitWait(std::chrono::milliseconds wait);
    void setWaitNotice(WaitNotice notice);
    // The record holds of the files open for input-output, from their open
    // to their close.
    void enlist(AdvisoryLocks* holds);
    void leave(AdvisoryLocks* holds);
    // The server ended the store's connection (a restart ends them all):
    // every open file's session that holds records and was ended too is
    // made again and takes its holds back now, not at that file's next
    // operation (a screen that holds its table's record touches it no more).
    void renewHolds();
    // A session of this store found gone here, about to be made again
    // (pg::Connection::sessionId): the server may keep it on a while (a
    // network that went away from this machine alone), with the holds and
    // presence it had. A hold refused for such a session is no other
    // workstation's (AdvisoryLocks). Known by its process and the time it
    // began, so that a process number the server gives another session
    // later is not taken for it.
    void lostSession(const std::string& sessionId);
    // Those sessions, comma-separated ("" none): the latest few.
    std::string lostSessions();

    // The store's data session, which keeps this workstation present for
    // the holds of its lock files (FileDef::locksLiveWithWorkstation) and
    // the marks of its units' holds: the Database names it, counts every
    // time it was made again, and opens its units of work.
    void attachData(pg::Connection* data, const std::uint64_t* made, const WorkNesting* work);
    // The data session was made again: what it kept went with the old one.
    void dataMadeAgain() { marks_.sessionMadeAgain(); }
    pg::Connection* data() const { return data_; }
    std::uint64_t dataMade() const { return dataMade_ ? *dataMade_ : 0; }

private:
    const WorkNesting* work_ = nullptr;
    pg::Connection* data_ = nullptr;
    const std::uint64_t* dataMade_ = nullptr;
    std::string conninfo_, schema_;
    pg::Connection::Tally trips_;
    std::chrono::milliseconds unitWait_ = kBusyWait;
    WaitNotice notice_;
    UnitMarks marks_;
    std::mutex m_;
    std::vector<std::unique_ptr<pg::Connection>> idle_;
    std::vector<AdvisoryLocks*> open_;
    std::vector<std::string> lost_;   // see lostSession(), oldest first
};

} // namespace ludramek::pg_store
