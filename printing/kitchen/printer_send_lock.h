// One workstation at a time sends tickets to a kitchen printer: from listing
// the printer's unsent lines, through writing and printing the ticket, to
// numbering it and marking its lines, the workstation holds the printer's
// send lock. Another workstation sending tickets of the same order waits,
// then finds those lines marked and prints nothing twice.
//
// The lock is the printer's record in the store's work file
// "BLOQUEO-COMANDAS" (keyed by the printer's whole two-digit code, and
// marked at each taking: data/taking_mark.h), held
// through a connection of its own: no record of the order, the printers or
// the counters is held while the print command runs; it holds across every
// workstation that shares the records (on a server, those of other
// machines too, and while the holder's workstation stands there even when
// the server ended its lock session: FileDef::locksLiveWithWorkstation);
// and a workstation that ends, however it ends, lets it go. A server that
// restarted ended every lock, and a live workstation takes its own back
// within kHoldsComeBackWithin (data/store.h): until then a lock found free
// counts as held, so that a ticket printed across the restart keeps its
// number. The ticket's number and its lines' marks stand on the lock
// (stand()): they land only while it is still this workstation's.
#pragma once
#include "data/record_read.h"
#include "data/store.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace ludramek::kitchen {

// How a workstation waits for a lock another workstation holds.
struct SendLockWait {
    std::chrono::milliseconds patience = std::chrono::seconds(30);
    // Told when the lock is found held, and again every `tellEvery` while it
    // stays held: the workstation shows what it waits for.
    std::function<void()> held = {};
    std::chrono::milliseconds tellEvery = std::chrono::milliseconds(250);
};

class PrinterSendLock {
public:
    // The lock of printer `printer` (01 to 99), waiting as `wait` says while
    // another workstation holds it; nullptr when it stays held or the lock
    // file cannot be opened or made, and then `failure` (when given) is what
    // its last operation met: Locked when the lock stays held; a file that
    // could not be made, a store fault. A file of another key layout (made
    // before the key was the whole code) is made again. The store outlives
    // the lock.
    static std::unique_ptr<PrinterSendLock> take(Store& store, int printer, ReadResult* failure = nullptr,
                                                 const SendLockWait& wait = {});

    // The stand the changes that number a ticket and mark its lines land
    // on while it lives (Store::standOn): `refusal` is what a change found
    // after another workstation took the printer tells. The lock outlives
    // it.
    std::unique_ptr<HoldStand> stand(std::string refusal);

private:
    Store* store_ = nullptr;
    std::unique_ptr<RecordFile> file_;
    std::unique_ptr<Record> key_;
};

} // namespace ludramek::kitchen
