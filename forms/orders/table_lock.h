// The order screen's hold on its table: the table's BLOQUEO record read
// through the screen's own input-output connection and kept until the screen
// has closed, so that no other workstation opens the same order meanwhile.
//
// Call takeTableLock once per opening (again on the open screen at a
// quick-sale cash box: the same connection keeps its hold, there is no gap),
// and releaseTableLock from the screen's closed event.
#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace ludramek {

class Runtime;
class RecordFile;

enum class LockOutcome {
    Held,       // the table's record is held by this screen
    Refused,    // another workstation holds it: "Mesa bloqueada por otra estación!" shown
    FileMade,   // the lock file was missing: made empty, "Archivo de Bloqueo Inicializado!" shown
    Failed,     // the lock file was missing and could not be made: a message shown
};

// Takes (or keeps) the hold on MESA-LECTURA's lock record through `lock`,
// opening the connection when it is closed. A table without a record gets
// one written and held. `status` receives the file status of the read
// ("99" when refused, "35" when the file was missing). The caller closes the
// screen on anything but Held. Session::tableLockHeld names the table while
// it is held.
LockOutcome takeTableLock(Runtime& rt, std::unique_ptr<RecordFile>& lock, std::string& status);

// Reads MESA `mesa`'s lock record through the input-output connection
// `lock`, writing it first when the table has none, without a word and
// without waiting: lock.status() is "00" when this connection now holds it,
// "99" when another workstation does.
void readTableLockRecord(RecordFile& lock, std::string_view mesa);

// Closes the connection, which releases the hold.
void releaseTableLock(Runtime& rt, std::unique_ptr<RecordFile>& lock);

} // namespace ludramek
