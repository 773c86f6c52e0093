#include "forms/common/owed_wait.h"

#include "app/runtime.h"
#include "data/layouts/bloqueo.h"
#include "data/store.h"
#include "data/text1252.h"
#include "sales/table_lock.h"

#include <thread>

namespace ludramek {

namespace {

// Whether `mesa`'s lock record is there and nobody holds it: held through
// `lock` for the look and let go at once, the record unchanged (a
// workstation coming back takes it back only as it left it).
bool lockFree(RecordFile& lock, const std::string& mesa) {
    Record rec = tableLockKey(mesa);
    lock.read(rec);
    if (!lock.ok()) return false;
    lock.unlock();
    return true;
}

} // namespace

void OwedWait::forTables(const std::vector<std::string>& tables) {
    Store& store = rt_.store();
    if (tables.empty() || !store.holdsCanLapse()) return;
    const auto lock = store.connect(layout::BLOQUEO::def);
    lock->open(OpenMode::InputOutput);
    if (!lock->ok()) return;   // no lock file: no table was ever held
    using Clock = std::chrono::steady_clock;
    const auto now = Clock::now();
    Clock::time_point until = now;
    std::string waitedFor;
    for (const std::string& mesa : tables) {
        if (!lockFree(*lock, mesa)) continue;
        const auto first = firstFree_.try_emplace(mesa, now).first->second;
        if (first + kHoldsComeBackWithin > until) {
            until = first + kHoldsComeBackWithin;
            waitedFor = mesa;
        }
    }
    lock->close();
    if (until <= now) return;
    Form* screen = rt_.top();
    if (screen) rt_.host().waiting(*screen, "Esperando a la estación de la mesa " + std::string(trimRight(waitedFor)) + "...");
    std::this_thread::sleep_until(until);
    if (screen) rt_.host().changed(*screen);
}

} // namespace ludramek
