#include "printing/kitchen/printer_send_lock.h"

#include "data/layouts/bloqueo_comandas.h"
#include "data/taking_mark.h"

#include <cstdio>
#include <optional>
#include <thread>

namespace ludramek::kitchen {

namespace {

using layout::BLOQUEO_COMANDAS::IMPRESORA;
using layout::BLOQUEO_COMANDAS::TOMA;
const FileDef& kSendLocks = layout::BLOQUEO_COMANDAS::def;

using Clock = std::chrono::steady_clock;

// The next look after a look that found the server away: the look tries to
// connect again, which a server that is starting refuses at once.
constexpr auto kServerAwayLookEvery = std::chrono::milliseconds(250);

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
    const auto until = Clock::now() + wait.patience;
    auto nextTell = Clock::now();   // the first wait met is told at once
    std::optional<Clock::time_point> awaySince;
    for (;;) {
        Record rec = key;
        file->read(rec);
        if (file->ok()) {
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
            lock->file_ = std::move(file);
            return lock;
        }
        const ReadResult met = readResultOf(*file);
        if (file->invalidKey()) {
            // The printer's first send: its record is written, then held.
            file->write(key);
            const bool written = file->ok() || file->status() == std::string(fs_status::DUPLICATE_KEY);
            if (!written || Clock::now() >= until) return none(readResultOf(*file));
            continue;
        }
        const auto now = Clock::now();
        // A server that went away (a restart) is waited for: the next look
        // connects again.
        const bool away = met.storeFault() && met.fault == StoreFault::NoServer;
        if (away && !awaySince) awaySince = now;
        if (!away) awaySince.reset();
        if (!file->locked() && !away) return none(met);
        if (now >= until || (awaySince && now - *awaySince >= kServerAwayAtMost)) {
            if (away) return none(met);
            return none({ReadOutcome::Locked, kSendLocks.name, fs_status::LOCKED});
        }
        if (wait.waiting && now >= nextTell) {
            nextTell = now + wait.tellEvery;
            wait.waiting(away ? SendLockWaits::ServerAway : SendLockWaits::HeldElsewhere);
        }
        std::this_thread::sleep_for(away ? kServerAwayLookEvery : std::chrono::milliseconds(20));
    }
}

} // namespace ludramek::kitchen
