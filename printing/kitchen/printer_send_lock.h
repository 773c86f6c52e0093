// One workstation at a time sends tickets to a kitchen printer: from listing
// the printer's unsent lines, through writing and printing the ticket, to
// numbering it and marking its lines, the workstation holds the printer's
// send lock. Another workstation sending tickets of the same order waits,
// then finds those lines marked and prints nothing twice.
//
// The lock is the printer's record in the store's work file
// "BLOQUEO-COMANDAS", held through a connection of its own: no record of the
// order, the printers or the counters is held while the print command runs;
// it holds across every workstation that shares the records (on a server,
// those of other machines too); and a workstation that ends, however it
// ends, lets it go.
#pragma once
#include "data/record_read.h"
#include "data/store.h"

#include <chrono>
#include <functional>
#include <memory>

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
    // file cannot be opened or made, and then `failure` (when given) is the
    // lock file's last operation (Locked when the lock stays held). The
    // store outlives the lock.
    static std::unique_ptr<PrinterSendLock> take(Store& store, int printer, ReadResult* failure = nullptr,
                                                 const SendLockWait& wait = {});

private:
    std::unique_ptr<RecordFile> file_;
};

} // namespace ludramek::kitchen
