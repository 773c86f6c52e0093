// A screen's hold on its table: the table's BLOQUEO record read through the
// screen's own input-output connection and kept until the screen has closed,
// so that no other workstation opens the same order meanwhile.
//
// Take the hold once per opening (again on the open screen at a quick-sale
// cash box: the same connection keeps its hold, there is no gap), and close
// the connection from the screen's closed event. The screens go through
// forms/common/table_lock_step.h, which shows the message and notes the
// held table in the session.
#pragma once
#include "data/record_read.h"

#include <memory>
#include <string>
#include <string_view>

namespace ludramek {

class RecordFile;
class Store;

// What a screen tells when another workstation has its table.
inline constexpr const char* kTableHeldElsewhere = "Mesa bloqueada por otra estación!";

enum class LockOutcome {
    Held,       // the table's record is held by this screen
    Refused,    // another workstation holds it: "Mesa bloqueada por otra estación!"
    FileMade,   // the lock file was missing: made empty, "Archivo de Bloqueo Inicializado!"
    Failed,     // the lock file was missing and could not be made
};

struct TableLockTry {
    LockOutcome outcome = LockOutcome::Failed;
    std::string message;   // what the screen shows (stop icon) on anything but Held
};

// Takes (or keeps) the hold on table `tableCode`'s lock record through
// `lock`, opening the connection when it is closed. A table without a record
// gets one written and held. `status` receives the file status of the read
// ("99" when refused, "35" when the file was missing). The caller closes the
// screen on anything but Held.
TableLockTry takeTableLock(Store& store, std::string_view tableCode, std::unique_ptr<RecordFile>& lock,
                           std::string& status);

// Reads table `tableCode`'s lock record through the input-output connection
// `lock`, writing it first when the table has none, without a word and
// without waiting: lock.status() is "00" when this connection now holds it,
// "99" when another workstation does. Held, the record gets a new mark of
// this taking (BLOQUEO.TOMA): a workstation whose hold on the table lapsed
// meanwhile (a server that restarted or ended its session) then finds the
// record changed and does not take the table back.
void readTableLockRecord(RecordFile& lock, std::string_view tableCode);

// True while `lock` (the connection takeTableLock took the hold through)
// still holds table `tableCode`'s record: a hold that lapsed is taken back
// only when nobody took the table meanwhile (RecordFile::stillHolds).
bool tableLockStands(RecordFile* lock, std::string_view tableCode);

// Makes sure the table has its record in BLOQUEO (the record the order and
// payment screens hold while they work on the table). An existing record or
// a missing lock file is left as it is. The failure of the file's open or of
// the write (a lost server, a data folder busy beyond the wait) comes back:
// the step that asked ends there, telling it (failedReadMessage).
ReadResult ensureLockRecord(Store& store, const std::string& tableCode);

} // namespace ludramek
