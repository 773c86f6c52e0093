#include "printing/kitchen/printer_send_lock.h"

#include <string>
#include <thread>

namespace ludramek::kitchen {

std::unique_ptr<PrinterSendLock> PrinterSendLock::take(const std::filesystem::path& dataFolder, int printer,
                                                       std::chrono::milliseconds wait) {
    auto lock = std::unique_ptr<PrinterSendLock>(new PrinterSendLock);
    if (!lock->locks_.open(dataFolder / "comandas.lck")) return nullptr;
    const std::uint64_t offset = recordLockOffset("COMANDAS", std::to_string(printer));
    const auto until = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const RecordLocks::Result r = lock->locks_.hold(offset);
        if (r == RecordLocks::Result::Taken || r == RecordLocks::Result::AlreadyHeld) return lock;
        if (r == RecordLocks::Result::Error || std::chrono::steady_clock::now() >= until) return nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace ludramek::kitchen
