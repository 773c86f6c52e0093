/*
 * Holds a table by keeping its BLOQUEO record read on one open connection and rewriting it with a
 * fresh mark, the workstation and the invoice. takeTableLock opens the connection, has
 * readTableLockRecord read and mark the record, then builds the stand on that same connection.
 * hold.record keeps the bytes last written, and nameKitchenSender starts from them, so the two
 * must stay equal.
 */
#include "sales/table_lock.h"
#include "data/layouts/bloqueo.h"
#include "data/store.h"
#include "data/taking_mark.h"

namespace ludramek {

namespace B = layout::BLOQUEO;

bool TableHold::open() const { return lock && lock->isOpen(); }

// The connection object outlives the close, so a later takeTableLock on the same hold opens it
// again instead of connecting anew.
void TableHold::release() {
    stand.reset();
    if (open()) lock->close();
}

Record tableLockKey(std::string_view tableCode) {
    Record rec(B::def);
    rec.setText(B::MESA, tableCode);
    return rec;
}

TableLockTry takeTableLock(Store& store, std::string_view tableCode, TableHold& hold, std::string& status) {
    if (!hold.lock) hold.lock = store.connect(B::def);
    RecordFile& lock = *hold.lock;
    // On a repeated taking the connection is already open; opening is skipped and only the record
    // is read and marked again.
    if (!lock.isOpen()) {
        lock.open(OpenMode::InputOutput);
        // Making the file takes no hold: the caller gets FileMade and has to take the table again.
        if (lock.status() == fs_status::FILE_MISSING) {
            status = lock.status();
            if (makeFile(store, B::def).failed())
                return {LockOutcome::Failed, "Problemas al crear " + B::def.name + ": archivo dañado"};
            return {LockOutcome::FileMade, "Archivo de Bloqueo Inicializado!"};
        }
    }
    const ReadResult taken = readTableLockRecord(lock, tableCode, store.workstation(), {}, &hold.record);
    status = taken.status;
    if (taken.outcome == ReadOutcome::Locked) return {LockOutcome::Refused, kTableHeldElsewhere};
    if (!taken.found()) return {LockOutcome::Failed, failedReadMessage(taken)};
    // A stand from an earlier taking is kept, so changes already tied to it go on with the same
    // one.
    if (!hold.stand) hold.stand = store.standOn(lock, tableLockKey(tableCode), kTableHeldElsewhere);
    return {LockOutcome::Held, ""};
}

ReadResult readTableLockRecord(RecordFile& lock, std::string_view tableCode, std::string_view workstation,
                               std::string_view invoice, Record* taken) {
    Record rec = tableLockKey(tableCode);
    lock.read(rec);
    if (lock.invalidKey()) {
        // A table the table screen never wrote (the quick-sale table among
        // them): write its record and hold it like any other.
        lock.write(rec);
        // The write's own outcome is not examined; this second read decides whether the record is
        // there and held.
        lock.read(rec);
    }
    if (!lock.ok()) return readResultOf(lock);
    rec.setText(B::TOMA, newTakingMark());
    rec.setText(B::ESTACION, workstation);
    rec.setText(B::FACTURA, invoice);
    lock.rewrite(rec);
    const ReadResult marked = readResultOf(lock);
    // The read may have left the record held, so a failed mark lets it go here. `taken` is filled
    // only on success and otherwise keeps its old content.
    if (!marked.found()) lock.unlock();
    else if (taken) *taken = rec;
    return marked;
}

ReadResult tableWorker(Store& store, std::string_view tableCode, TableWorker& out) {
    out = {};
    Record rec = tableLockKey(tableCode);
    // A missing lock file counts as empty, so `out` keeps the two empty strings set above.
    const ReadResult r = readRecord(store, rec).missingAsEmpty();
    if (!r.found()) return r;
    out.workstation = std::string(rec.trimmed(B::ESTACION));
    out.invoice = std::string(rec.trimmed(B::FACTURA));
    return r;
}

std::string nameKitchenSender(TableHold& hold, std::string_view invoice) {
    // takeTableLock keeps the record it wrote with every hold it takes.
    if (!hold.open() || hold.record.bytes().empty()) return {};
    // Starting from the stored record carries the mark and workstation over unchanged. The change
    // is made on a copy, and hold.record takes it only once the rewrite succeeded.
    Record rec = hold.record;
    rec.setText(B::FACTURA, invoice);
    hold.lock->rewrite(rec);
    if (!hold.lock->ok()) return failedReadMessage(readResultOf(*hold.lock));
    hold.record = rec;
    return {};
}

bool tableLockStands(RecordFile* lock, std::string_view tableCode) {
    return lock && lock->isOpen() && lock->stillHolds(tableLockKey(tableCode));
}

ReadResult ensureLockRecord(Store& store, const std::string& tableCode) {
    auto locks = store.connect(B::def);
    locks->open(OpenMode::InputOutput);
    // No lock file: the order screen creates it.
    if (locks->status() == std::string_view(fs_status::FILE_MISSING)) return {ReadOutcome::NotFound, B::def.name};
    if (!locks->ok()) return readResultOf(*locks);
    Record lock(B::def);
    lock.setText(B::MESA, tableCode);
    locks->write(lock);
    // An existing record stays as it is.
    const bool there = locks->ok() || locks->status() == std::string_view(fs_status::DUPLICATE_KEY);
    // A duplicate key counts as Found, because the caller only needs the record to exist.
    const ReadResult written = there ? ReadResult{ReadOutcome::Found, B::def.name} : readResultOf(*locks);
    locks->close();
    return written;
}

} // namespace ludramek
