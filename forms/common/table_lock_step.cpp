/*
 * Puts the user's message around the table hold: the overload that works on the store decides the
 * outcome, and anything but a standing hold is shown as a stop message before the caller gets its
 * answer.
 */
#include "forms/common/table_lock_step.h"
#include "app/runtime.h"
#include "data/store.h"

namespace ludramek {

LockOutcome takeTableLock(Runtime& rt, std::string_view table, TableHold& hold, std::string& status) {
    const TableLockTry taken = takeTableLock(rt.store(), table, hold, status);
    if (taken.outcome != LockOutcome::Held) rt.message(taken.message, "Ludramek", MsgIcon::Stop);
    return taken.outcome;
}

bool tableStillHeld(Runtime& rt, std::string_view table, RecordFile* lock) {
    if (tableLockStands(lock, table)) return true;
    rt.message(kTableHeldElsewhere, "Ludramek", MsgIcon::Stop);
    return false;
}

void releaseTableLock(TableHold& hold) { hold.release(); }

} // namespace ludramek
