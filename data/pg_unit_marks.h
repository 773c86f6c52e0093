// The marks of the record holds a workstation's units of work take on a
// server, and the waits for other workstations' marks (internal to data/).
//
// On one machine a unit of work keeps the whole data folder busy, so
// another workstation waits for it and then reads the records as it left
// them. On a server units run side by side, and only the records a unit
// holds, or let go inside it, are waited for: a unit marks each record it
// takes a hold of, before the hold, and whoever finds the hold refused, or
// the record free but marked, waits on the mark, then takes the record as
// the unit left it. A hold without a mark (taken outside a unit, or kept
// once its workstation waits for its user) lasts, and is refused at once.
//
// A mark is an advisory lock of the store's data session, so that the
// server sees every wait between two workstations as one session waiting
// for another and ends at once, as a deadlock, two units that would wait
// for each other (each holding what the other asks for): one of them is
// told so (MarkWait::Crossed) and its unit fails, the other goes on. Each
// wait is the server's own lock wait, bounded by the session's
// lock_timeout (the busy wait): the workstation sends nothing while it
// waits, and tells the wait while it lasts (HoldSessions::waitNotice).
//
// A unit marks a record with an exclusive transaction lock, taken once no
// other workstation marks the record and kept until the outermost unit
// ends (a unit undone inside it lets go of its own), and with a shared
// session lock kept while the hold stays past the unit: it goes with the
// hold, or when the workstation waits for its user. A workstation's own
// marks never make it wait. A mark is keyed by a hash of (schema, file,
// primary key) in the two-number form with a first half below -1, which no
// record's lock (one-number form), no workstation's presence for one (a
// first half from 0) and no file name's lock (-1) ever is: two records
// whose marks share a key only wait for each other.
#pragma once
#include "data/pg_db.h"
#include "data/store.h"
#include <chrono>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

namespace ludramek::pg_store {

// A mark's two halves as one number (high half first).
using MarkKey = std::int64_t;
MarkKey markKey(std::string_view scope, std::string_view primaryKey);

// How a wait for other workstations' marks ended.
enum class MarkWait {
    Done,       // no other workstation marks them (now marked here, when asked)
    TimedOut,   // still marked past the busy wait: the record counts as held
    Crossed,    // the other workstation waits for this one: the server ended this wait
    Lost,       // the data session went away, or its unit failed
};

class UnitMarks {
public:
    // The store's data session, and how the units of work open on it nest.
    void attach(pg::Connection* data) { data_ = data; }
    // How long one wait lasts (the session's lock_timeout), and who hears
    // of it while it lasts.
    void setWait(std::chrono::milliseconds bound, WaitNotice notice);

    // Inside the unit of work of depth `depth`: sends, without waiting, what
    // waits until no other workstation marks `keys`, then marks them for the
    // unit and, shared, once more each until unmark(). The server runs it at
    // once, before the statements that follow on the data session: a read
    // of a record then sees it as the unit that marked it left it. Its
    // outcome comes with the data session's next request, or with settle()
    // when the caller needs it first (another workstation marks a record);
    // a failure heard by another request fails the unit. `subject` is the
    // file whose records these are.
    void sendMarks(const std::vector<MarkKey>& keys, int depth, const std::string& subject);
    // Takes in the outcome of the marks sent, telling the wait while it
    // lasts; marks that could not be had are not this workstation's.
    MarkWait settle();
    // True when a unit of this workstation marks `key` now.
    bool markedByUnit(MarkKey key) const { return unit_.count(key) != 0; }
    // True when this workstation marks `key` (a unit's mark or one kept with a hold).
    bool markedHere(MarkKey key) const { return markedByUnit(key) || kept_.count(key) != 0; }
    // Waits until no other workstation marks `key`, marking nothing.
    MarkWait waitOut(MarkKey key);
    // One of the shared marks sendMarks() gave goes (sent without waiting).
    void unmark(MarkKey key);
    // A unit of work ended, leaving `depth` open: the marks of the units
    // ended went with them (landed or not, the server let them go).
    void unitEnded(int depth, bool landed);
    // The workstation waits for its user: every shared mark goes.
    void stepsOver();
    // The data session was made again: the old one's marks went with it.
    void sessionMadeAgain();
    // Moves whenever every shared mark went at once (stepsOver(),
    // sessionMadeAgain()): a hold's mark taken before is no longer one to
    // unmark().
    std::uint64_t generation() const { return generation_; }

private:
    MarkWait waited(const pg::Result& r) const;
    pg::Connection* data_ = nullptr;
    void forgetAnswered();
    // What the marks sent and not yet settled added (undone when they
    // fail), as of the data session's answers taken `sentAt_`.
    std::vector<MarkKey> sentForUnit_, sentShared_;
    std::uint64_t sentAt_ = 0;
    std::chrono::milliseconds bound_{0};
    WaitNotice notice_;
    std::map<MarkKey, int> unit_;   // a unit's marks, by the depth of the unit that took them
    std::map<MarkKey, int> kept_;   // shared marks, by how many holds keep each
    std::uint64_t generation_ = 0;
};

} // namespace ludramek::pg_store
