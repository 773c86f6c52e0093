// A screen's hold on its table: the table's BLOQUEO record read through the
// screen's own input-output connection and kept until the screen has closed,
// so that no other workstation opens the same order meanwhile.
//
// Take the hold once per opening (again on the open screen at a quick-sale
// cash box: the same connection keeps its hold, there is no gap), and let it
// go from the screen's closed event. The screens go through
// forms/common/table_lock_step.h, which shows the message and notes the
// held table in the session.
//
// Every change made while a screen holds its table stands on the hold
// (Store::standOn): on a server it lands only if the server confirms, as it
// lands, that the table's lock record is still held by this screen and
// carries this screen's mark. A change made after another workstation took
// the table (the hold lapsed in a wait of the step: a dialog, the scale, a
// question, a supervisor's key) lands not at all and is told "Mesa bloqueada
// por otra estación!"; the screen then closes as after a refusal at its
// opening (TableHold::lost).
#pragma once
#include "data/record_read.h"

#include <memory>
#include <string>
#include <string_view>

namespace ludramek {

class HoldStand;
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

// A screen's hold on its table: the connection holding the table's lock
// record, and the stand every change lands on while the screen works on the
// table.
struct TableHold {
    std::unique_ptr<RecordFile> lock;
    std::unique_ptr<HoldStand> stand;
    // The lock record as this screen last wrote it.
    Record record;
    // True while the lock connection is open (the hold taken, or lapsed).
    bool open() const;
    // A change found the table another workstation's: it landed not at all
    // and was told; the screen's table is no longer its own.
    bool lost() const { return stand && stand->lost(); }
    // Lets the table go: the stand, then the connection and its hold.
    void release();
};

// Takes (or keeps) the hold on table `tableCode`'s lock record through
// `hold`, opening its connection when it is closed. A table without a record
// gets one written and held. `status` receives the file status of the read
// ("99" when refused, "35" when the file was missing). A lock record that
// cannot be read or whose mark cannot be written is no hold: Failed, with
// the failure's message. The caller closes the screen on anything but Held.
TableLockTry takeTableLock(Store& store, std::string_view tableCode, TableHold& hold, std::string& status);

// Reads table `tableCode`'s lock record through the input-output connection
// `lock`, writing it first when the table has none, without a word and
// without waiting. Held, the record gets a new mark of this taking
// (BLOQUEO.TOMA) and names workstation `workstation` (Store::workstation)
// as the one at work on the table, sending the kitchen tickets of invoice
// `invoice` ("" none: BLOQUEO.FACTURA): a workstation whose hold on the
// table lapsed meanwhile (a server that restarted or ended its session)
// then finds the record changed and does not take the table back. Found
// when this connection now holds the record with its new mark (written to
// `taken` when given); Locked when another workstation holds the table (or
// the mark's write found the hold gone); any other failure as the read or
// the mark's write met it, the hold then let go: a mark not written is no
// lock.
ReadResult readTableLockRecord(RecordFile& lock, std::string_view tableCode, std::string_view workstation,
                               std::string_view invoice = {}, Record* taken = nullptr);

// Who was at work on a table as its lock record says: the workstation that
// took it last and the invoice whose kitchen tickets it sends ("" none, and
// both "" for a table without a record, or without a lock file). The record
// is read without its hold: whether another workstation holds the table
// now does not change what it says.
struct TableWorker {
    std::string workstation;
    std::string invoice;
};
ReadResult tableWorker(Store& store, std::string_view tableCode, TableWorker& out);

// Inside the invoice's unit of work: the screen that holds its table (`hold`)
// sends the kitchen tickets of invoice `invoice`, as the table's lock record
// says from then on (BLOQUEO.FACTURA). "" when written; else the failure in
// words (the unit then fails).
std::string nameKitchenSender(TableHold& hold, std::string_view invoice);

// The key of table `tableCode`'s lock record.
Record tableLockKey(std::string_view tableCode);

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
