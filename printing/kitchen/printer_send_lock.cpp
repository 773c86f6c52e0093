#include "printing/kitchen/printer_send_lock.h"

#include "data/layouts/bloqueo_comandas.h"
#include "data/taking_mark.h"

#include <cstdio>
#include <thread>

namespace ludramek::kitchen {

namespace {

using layout::BLOQUEO_COMANDAS::IMPRESORA;
using layout::BLOQUEO_COMANDAS::TOMA;
const FileDef& kSendLocks = layout::BLOQUEO_COMANDAS::def;

} // namespace

std::unique_ptr<PrinterSendLock> PrinterSendLock::take(Store& store, int printer, ReadResult* failure,
                                                       const SendLockWait& wait) {
    auto file = store.connect(kSendLocks);
    auto none = [&](const ReadResult& why) {
        if (failure) *failure = why;
        return nullptr;
    };
    file->open(OpenMode::InputOutput);
    if (file->status() == fs_status::FILE_MISSING || file->status() == fs_status::ATTRIBUTE_CONFLICT) {
        // The installation's first send makes the file (and a file of the
        // key before the whole code is made again). Two workstations making
        // it at once leave one file, made once: the second finds it made,
        // with the first's printer record and its mark.
        if (const ReadResult made = makeFile(store, kSendLocks); made.failed()) return none(made);
        file->open(OpenMode::InputOutput);
    }
    if (!file->ok()) return none(readResultOf(*file));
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
        // Right after a server restart a free lock may be a live
        // workstation's, printing a ticket whose number it has not written
        // yet: it takes the lock back within kHoldsComeBackWithin, and
        // until then the lock counts as held.
        bool held = file->locked();
        if (file->ok() && store.holdsCanLapse() && store.serverRunning() < kHoldsComeBackWithin) {
            file->unlock();
            held = true;
        } else if (file->ok()) {
            // Held: the record takes this taking's mark. A mark not
            // written is no lock.
            rec.setText(TOMA, newTakingMark());
            file->rewrite(rec);
            if (!file->ok()) {
                const ReadResult why = readResultOf(*file);
                file->unlock();
                return none(why);
            }
            auto lock = std::unique_ptr<PrinterSendLock>(new PrinterSendLock);
            lock->store_ = &store;
            lock->file_ = std::move(file);
            lock->key_ = std::make_unique<Record>(key);
            return lock;
        }
        if (file->invalidKey()) {
            // The printer's first send: its record is written, then held.
            file->write(key);
            const bool written = file->ok() || file->status() == std::string(fs_status::DUPLICATE_KEY);
            if (!written || Clock::now() >= until) return none(readResultOf(*file));
            continue;
        }
        const auto now = Clock::now();
        if (!held) return none(readResultOf(*file));
        if (now >= until) return none({ReadOutcome::Locked, kSendLocks.name, fs_status::LOCKED});
        if (wait.held && now >= nextTell) {
            nextTell = now + wait.tellEvery;
            wait.held();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::unique_ptr<HoldStand> PrinterSendLock::stand(std::string refusal) {
    return store_->standOn(*file_, *key_, std::move(refusal));
}

} // namespace ludramek::kitchen
