#include "printing/kitchen/printer_send_lock.h"

#include <cstdio>
#include <thread>

namespace ludramek::kitchen {

namespace {

constexpr Field IMPRESORA{"IMPRESORA", 0, 2};
const FileDef kSendLocks{"BLOQUEO-COMANDAS", 2, {{1, 2}}, {&IMPRESORA}};

} // namespace

std::unique_ptr<PrinterSendLock> PrinterSendLock::take(Store& store, int printer, ReadResult* failure,
                                                       const SendLockWait& wait) {
    auto file = store.connect(kSendLocks);
    auto none = [&] {
        if (failure) *failure = readResultOf(*file);
        return nullptr;
    };
    file->open(OpenMode::InputOutput);
    if (file->status() == fs_status::FILE_MISSING) {
        // The installation's first send makes the file. Two made at once
        // leave one file: the second empties it, which lets no hold go
        // (a hold is on the file's name and the key, not on the record).
        // A create that fails is told by the open after it (a lost server).
        if (!store.exists(kSendLocks.name)) (void)store.create(kSendLocks);
        file->open(OpenMode::InputOutput);
    }
    if (!file->ok()) return none();
    Record key(kSendLocks);
    char code[4];
    std::snprintf(code, sizeof code, "%02d", printer % 100);
    key.setText(IMPRESORA, code);
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + wait.patience;
    auto nextTell = Clock::now();   // the first hold met is told at once
    for (;;) {
        Record rec = key;
        file->read(rec);
        if (file->ok()) {
            auto lock = std::unique_ptr<PrinterSendLock>(new PrinterSendLock);
            lock->file_ = std::move(file);
            return lock;
        }
        if (file->invalidKey()) {
            // The printer's first send: its record is written, then held.
            file->write(key);
            const bool written = file->ok() || file->status() == std::string(fs_status::DUPLICATE_KEY);
            if (!written || Clock::now() >= until) return none();
            continue;
        }
        const auto now = Clock::now();
        if (!file->locked() || now >= until) return none();
        if (wait.held && now >= nextTell) {
            nextTell = now + wait.tellEvery;
            wait.held();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace ludramek::kitchen
