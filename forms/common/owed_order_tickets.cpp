#include "forms/common/owed_order_tickets.h"

#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/bloqueo.h"
#include "data/layouts/cajas.h"
#include "data/layouts/empresas.h"
#include "data/layouts/mesas.h"
#include "data/text1252.h"
#include "forms/common/read_problem.h"
#include "forms/common/kitchen_step.h"
#include "forms/common/owed_wait.h"
#include "forms/common/table_lock_step.h"
#include "printing/kitchen/owed_tickets.h"
#include "sales/table_lock.h"


namespace ludramek {

namespace M = layout::MESAS;

namespace {

// Holds `mesa`'s lock record through `lock`, naming this workstation at
// work on the table; false when another workstation holds it or whether
// one does cannot be told. A missing lock file means no workstation holds
// any table. On a server a table's lock stays refused while the workstation
// that held it still stands there, even when the server ended its lock
// session (data/pg_record_holds.h).
bool holdFreeTable(Store& store, RecordFile& lock, std::string_view mesa) {
    lock.open(OpenMode::InputOutput);
    if (lock.status() == fs_status::FILE_MISSING) return true;
    if (!lock.ok()) return false;
    return readTableLockRecord(lock, mesa, store.workstation()).found();
}

} // namespace

void sendOwedOrderTickets(Runtime& rt) {
    OwedWait wait(rt);
    sendOwedOrderTickets(rt, wait);
}

void sendOwedOrderTickets(Runtime& rt, OwedWait& wait) {
    const Session& s = rt.session();
    if (s.regEmpPar.sw(layout::EMPRESAS::COMANDAS_ACTIVAS) == 0) return;
    std::vector<std::string> tables;
    if (readFailed(rt, kitchen::findOwedOrders(rt.store(), tables))) return;
    // The workstation that took each table last keeps its lines while it stands.
    std::vector<OwedWorker> workers;
    for (const std::string& mesa : tables) {
        TableWorker worker;
        if (readFailed(rt, tableWorker(rt.store(), mesa, worker))) return;
        workers.push_back({worker.workstation, "la mesa " + std::string(trimRight(mesa))});
    }
    const std::vector<bool> gone = wait.gone(workers);
    for (size_t i = 0; i < tables.size(); ++i) {
        if (!gone[i]) continue;
        const std::string& mesa = tables[i];
        const std::unique_ptr<RecordFile> lock = rt.store().connect(layout::BLOQUEO::def);
        if (!holdFreeTable(rt.store(), *lock, mesa)) continue;
        // The tickets' marks land only while the table is still held here.
        const std::unique_ptr<HoldStand> stand =
            lock->isOpen() ? rt.store().standOn(*lock, tableLockKey(mesa), kTableHeldElsewhere) : nullptr;
        TableInUse table{mesa, Record(M::def)};
        table.table->setText(M::CODIGO, mesa);
        const ReadResult read = readRecord(rt.store(), *table.table);
        if (readFailed(rt, read.missingAsEmpty())) break;
        if (!read.found()) table.table = Record(M::def);
        sendKitchenTickets(rt, table, s.reg07Par.text(layout::CAJAS::CAJA), true);
    }
}

} // namespace ludramek
