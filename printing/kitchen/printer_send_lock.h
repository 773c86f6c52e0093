// One workstation at a time sends tickets to a kitchen printer: from listing
// the printer's unsent lines, through writing and printing the ticket, to
// numbering it and marking its lines, the workstation holds the printer's
// send lock. Another workstation sending tickets of the same order waits,
// then finds those lines marked and prints nothing twice; no record is held
// while the print command runs (the lock is a byte of the data folder's
// "comandas.lck", not a record), and a workstation that ends, however it
// ends, lets the lock go.
#pragma once
#include "data/record_locks.h"

#include <chrono>
#include <filesystem>
#include <memory>

namespace ludramek::kitchen {

class PrinterSendLock {
public:
    // The lock of printer `printer` (01 to 99), waiting up to `wait` while
    // another workstation holds it; nullptr when it stays held or the lock
    // file cannot be opened.
    static std::unique_ptr<PrinterSendLock> take(const std::filesystem::path& dataFolder, int printer,
                                                 std::chrono::milliseconds wait = std::chrono::seconds(30));

private:
    RecordLocks locks_;
};

} // namespace ludramek::kitchen
