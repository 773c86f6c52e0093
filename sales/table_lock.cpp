#include "sales/table_lock.h"
#include "data/layouts/bloqueo.h"
#include "data/store.h"

#include <chrono>
#include <cstdio>
#include <random>

namespace ludramek {

namespace B = layout::BLOQUEO;

TableLockTry takeTableLock(Store& store, std::string_view tableCode, std::unique_ptr<RecordFile>& lock,
                           std::string& status) {
    if (!lock) lock = store.connect(B::def);
    if (!lock->isOpen()) {
        lock->open(OpenMode::InputOutput);
        if (lock->status() == fs_status::FILE_MISSING) {
            status = lock->status();
            if (!store.create(B::def))
                return {LockOutcome::Failed, "Problemas al crear " + B::def.name + ": archivo dañado"};
            return {LockOutcome::FileMade, "Archivo de Bloqueo Inicializado!"};
        }
    }
    readTableLockRecord(*lock, tableCode);
    status = lock->status();
    if (lock->locked()) return {LockOutcome::Refused, kTableHeldElsewhere};
    return {LockOutcome::Held, ""};
}

namespace {

// Sixteen hexadecimal digits no other taking has.
std::string newTakingMark() {
    static std::mt19937_64 numbers{std::random_device{}() ^
                                   std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count())};
    char mark[17];
    std::snprintf(mark, sizeof mark, "%016llx", static_cast<unsigned long long>(numbers()));
    return mark;
}

} // namespace

void readTableLockRecord(RecordFile& lock, std::string_view tableCode) {
    Record rec(B::def);
    rec.setText(B::MESA, tableCode);
    lock.read(rec);
    if (lock.invalidKey()) {
        // A table the table screen never wrote (the quick-sale table among
        // them): write its record and hold it like any other.
        lock.write(rec);
        lock.read(rec);
    }
    if (!lock.ok()) return;
    rec.setText(B::TOMA, newTakingMark());
    lock.rewrite(rec);
}

bool tableLockStands(RecordFile* lock, std::string_view tableCode) {
    if (!lock || !lock->isOpen()) return false;
    Record rec(B::def);
    rec.setText(B::MESA, tableCode);
    return lock->stillHolds(rec);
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
    const ReadResult written = there ? ReadResult{ReadOutcome::Found, B::def.name} : readResultOf(*locks);
    locks->close();
    return written;
}

} // namespace ludramek
