// One workstation at a time sends tickets to a kitchen printer: from listing
// the printer's unsent lines, through numbering, writing and printing the
// ticket, to marking its lines, the workstation holds the printer's send
// lock. Another workstation sending tickets of the same order waits, then
// finds those lines marked and prints nothing twice.
//
// The lock is the printer's record in the store's work file
// "BLOQUEO-COMANDAS" (keyed by the printer's whole two-digit code, and
// marked at each taking: data/taking_mark.h), held through a connection of
// its own: no record of the order, the printers or the counters is held
// while the print command runs; it holds across every workstation that
// shares the records (on a server, those of other machines too, and while
// the holder's workstation stands there even when the server ended its lock
// session: FileDef::locksLiveWithWorkstation); and a workstation that ends,
// however it ends, lets it go.
//
// The lock only puts the printer's tickets in a row: what a ticket's number
// and lines rest on is in the records. The number is taken from the
// printer's counter in a unit of work of its own before the ticket is
// written (kitchen_pass.h), so a ticket printed while the lock lapsed (every
// session of its workstation ended) keeps a number no later ticket takes;
// and the lines are taken only by the workstation at work on their table or
// invoice (sales/table_lock.h).
#pragma once
#include "data/record_read.h"
#include "data/store.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace ludramek::kitchen {

// How long a workstation waits for a printer another holds: longer than a
// holder's print may take (a printer's program runs 60 s at most, and the
// holder tells nothing while it holds the printer).
inline constexpr std::chrono::milliseconds kSendLockPatience = std::chrono::seconds(90);
// How long the wait rides out a server that went away (a restart): every
// look tries to connect again; past this the wait ends, telling the cause.
inline constexpr std::chrono::milliseconds kServerAwayAtMost = std::chrono::seconds(20);

// Why a workstation waits for a printer's lock.
enum class SendLockWaits { HeldElsewhere, ServerAway };

// How a workstation waits for a lock another workstation holds.
struct SendLockWait {
    std::chrono::milliseconds patience = kSendLockPatience;
    // Told when the lock is found held (or the server away), and again
    // every `tellEvery` while it stays so: the workstation shows what it
    // waits for.
    std::function<void(SendLockWaits)> waiting = {};
    std::chrono::milliseconds tellEvery = std::chrono::milliseconds(250);
};

class PrinterSendLock {
public:
    // The lock of printer `printer` (01 to 99), waiting as `wait` says while
    // another workstation holds it, and riding out a server that went away
    // for up to kServerAwayAtMost; nullptr when it stays held or the lock
    // file cannot be opened or made, and then `failure` (when given) is what
    // its last operation met: Locked when the lock stays held; a file that
    // could not be made, a store fault. A file of another key layout (made
    // before the key was the whole code) is made again. The store outlives
    // the lock.
    static std::unique_ptr<PrinterSendLock> take(Store& store, int printer, ReadResult* failure = nullptr,
                                                 const SendLockWait& wait = {});

private:
    std::unique_ptr<RecordFile> file_;
};

} // namespace ludramek::kitchen
