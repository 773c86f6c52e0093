#include "forms/common/owed_order_tickets.h"

#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/bloqueo.h"
#include "data/layouts/cajas.h"
#include "data/layouts/empresas.h"
#include "data/layouts/mesas.h"
#include "forms/common/read_problem.h"
#include "forms/common/kitchen_step.h"
#include "forms/common/owed_wait.h"
#include "forms/common/table_lock_step.h"
#include "printing/kitchen/owed_tickets.h"


namespace ludramek {

namespace M = layout::MESAS;

namespace {

// Holds `mesa`'s lock record through `lock`; false when another workstation
// holds it or whether one does cannot be told. A missing lock file means no
// workstation holds any table. On a server a table's lock stays refused
// while the workstation that held it still stands there, even when the
// server ended its lock session (data/pg_record_holds.h): a table taken here
// is one whose workstation is gone, however long that workstation's step
// took.
bool holdFreeTable(RecordFile& lock, std::string_view mesa) {
    lock.open(OpenMode::InputOutput);
    if (lock.status() == fs_status::FILE_MISSING) return true;
    if (!lock.ok()) return false;
    return readTableLockRecord(lock, mesa).found();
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
    wait.forTables(tables);
    for (const std::string& mesa : tables) {
        const std::unique_ptr<RecordFile> lock = rt.store().connect(layout::BLOQUEO::def);
        if (!holdFreeTable(*lock, mesa)) continue;
        // The tickets' marks land only while the table is still held here.
        const std::unique_ptr<HoldStand> stand =
            lock->isOpen() ? rt.store().standOn(*lock, tableLockKey(mesa), kTableHeldElsewhere) : nullptr;
        TableInUse table{mesa, Record(M::def)};
        table.table->setText(M::CODIGO, mesa);
        const ReadResult read = readRecord(rt.store(), *table.table);
        if (readFailed(rt, read.missingAsEmpty())) break;
        if (!read.found()) table.table = Record(M::def);
        sendKitchenTickets(rt, table, s.reg07Par.text(layout::CAJAS::CAJA));
    }
}

} // namespace ludramek
