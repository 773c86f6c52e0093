#include "forms/common/owed_order_tickets.h"

#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/bloqueo.h"
#include "data/layouts/cajas.h"
#include "data/layouts/empresas.h"
#include "data/layouts/mesas.h"
#include "forms/common/read_problem.h"
#include "forms/common/kitchen_step.h"
#include "forms/common/table_lock_step.h"
#include "printing/kitchen/owed_tickets.h"

#include <thread>

namespace ludramek {

namespace M = layout::MESAS;

namespace {

// Holds `mesa`'s lock record through `lock`; false when another workstation
// holds it or whether one does cannot be told. A missing lock file means no
// workstation holds any table.
bool holdFreeTable(RecordFile& lock, std::string_view mesa) {
    lock.open(OpenMode::InputOutput);
    if (lock.status() == fs_status::FILE_MISSING) return true;
    if (!lock.ok()) return false;
    readTableLockRecord(lock, mesa);
    return lock.ok();
}

// Whether `mesa`'s lock record is free now, looked at without marking a
// taking (the hold is let go at once).
bool looksFree(Store& store, std::string_view mesa) {
    const std::unique_ptr<RecordFile> lock = store.connect(layout::BLOQUEO::def);
    lock->open(OpenMode::InputOutput);
    if (lock->status() == fs_status::FILE_MISSING) return true;
    if (!lock->ok()) return false;
    Record rec(layout::BLOQUEO::def);
    rec.setText(layout::BLOQUEO::MESA, mesa);
    lock->read(rec);
    return !lock->locked();
}

// The tables of `tables` no live workstation holds. Where a hold can lapse
// (a server), a table found free may be one whose workstation lost its
// hold a moment ago and takes it back at its next look while it waits
// (Runtime::kWaitingLookEvery): only one still free a few looks later is
// taken for a table whose workstation is gone.
std::vector<std::string> tablesOfGoneWorkstations(Store& store, std::vector<std::string> tables) {
    if (!store.holdsCanLapse()) return tables;
    std::erase_if(tables, [&](const std::string& mesa) { return !looksFree(store, mesa); });
    if (!tables.empty()) std::this_thread::sleep_for(3 * Runtime::kWaitingLookEvery);
    return tables;
}

} // namespace

void sendOwedOrderTickets(Runtime& rt) {
    const Session& s = rt.session();
    if (s.regEmpPar.sw(layout::EMPRESAS::COMANDAS_ACTIVAS) == 0) return;
    std::vector<std::string> tables;
    if (readFailed(rt, kitchen::findOwedOrders(rt.store(), tables))) return;
    for (const std::string& mesa : tablesOfGoneWorkstations(rt.store(), tables)) {
        const std::unique_ptr<RecordFile> lock = rt.store().connect(layout::BLOQUEO::def);
        if (!holdFreeTable(*lock, mesa)) continue;
        TableInUse table{mesa, Record(M::def)};
        table.table->setText(M::CODIGO, mesa);
        const ReadResult read = readRecord(rt.store(), *table.table);
        if (readFailed(rt, read.missingAsEmpty())) break;
        if (!read.found()) table.table = Record(M::def);
        sendKitchenTickets(rt, table, s.reg07Par.text(layout::CAJAS::CAJA));
    }
}

} // namespace ludramek
