/*
 * Holds a table for one workstation by reading its lock record through a connection that stays
 * open. The caller owns that connection and passes the same pointer to takeTableLock and
 * releaseTableLock, while the session keeps the name of the held table.
 */
#include "forms/orders/table_lock.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/bloqueo.h"
#include "data/store.h"

namespace ludramek {

namespace B = layout::BLOQUEO;

LockOutcome takeTableLock(Runtime& rt, std::unique_ptr<RecordFile>& lock, std::string& status) {
    Session& s = rt.session();
    if (!lock) lock = rt.store().connect(B::def);
    if (!lock->isOpen()) {
        lock->open(OpenMode::InputOutput);
        if (lock->status() == fs_status::FILE_MISSING) {
            // Saved before the file is created, so the caller sees the missing-file status whether
            // or not creation succeeds.
            status = lock->status();
            if (!rt.store().create(B::def)) {
                rt.message("Problemas al crear " + B::def.name + ": archivo dañado", "Ludramek", MsgIcon::Stop);
                return LockOutcome::Failed;
            }
            rt.message("Archivo de Bloqueo Inicializado!", "Ludramek", MsgIcon::Stop);
            return LockOutcome::FileMade;
        }
    }
    readTableLockRecord(*lock, s.mesaLectura.view());
    status = lock->status();
    if (lock->locked()) {
        rt.message("Mesa bloqueada por otra estación!", "Ludramek", MsgIcon::Stop);
        return LockOutcome::Refused;
    }
    s.tableLockHeld = s.mesaLectura.view();
    return LockOutcome::Held;
}

void readTableLockRecord(RecordFile& lock, std::string_view mesa) {
    Record rec(B::def);
    rec.setText(B::MESA, mesa);
    lock.read(rec);
    if (lock.invalidKey()) {
        // A table the table screen never wrote (the quick-sale table among
        // them): write its record and hold it like any other.
        lock.write(rec);
        // The second read takes the hold on the new record, and its status is the one the caller
        // sees.
        lock.read(rec);
    }
}

void releaseTableLock(Runtime& rt, std::unique_ptr<RecordFile>& lock) {
    // Copes with a connection that was never made or opened; the session's table name is cleared
    // either way.
    if (lock && lock->isOpen()) lock->close();
    rt.session().tableLockHeld = "";
}

} // namespace ludramek
