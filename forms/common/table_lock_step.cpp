#include "forms/common/table_lock_step.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/store.h"

namespace ludramek {

LockOutcome takeTableLock(Runtime& rt, std::unique_ptr<RecordFile>& lock, std::string& status) {
    Session& s = rt.session();
    const TableLockTry taken = takeTableLock(rt.store(), s.mesaLectura.view(), lock, status);
    if (taken.outcome != LockOutcome::Held) {
        rt.message(taken.message, "Ludramek", MsgIcon::Stop);
        return taken.outcome;
    }
    s.tableLockHeld = s.mesaLectura.view();
    return LockOutcome::Held;
}

void releaseTableLock(Runtime& rt, std::unique_ptr<RecordFile>& lock) {
    if (lock && lock->isOpen()) lock->close();
    rt.session().tableLockHeld = "";
}

} // namespace ludramek
