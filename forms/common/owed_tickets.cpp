/*
 * Finds the invoices that still owe kitchen tickets, pairs each with the workstation its table's
 * record names as sender, waits until it is known which senders are gone, and runs the kitchen
 * rows for those invoices. The lists of invoices, senders and answers share one index, so they
 * must stay the same length and order. A fault reading a worker, a cash box or a table ends the
 * walk; a refused lock skips just that invoice.
 */
#include "forms/common/owed_tickets.h"

#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/bloqueo.h"
#include "data/layouts/cajas.h"
#include "data/layouts/empresas.h"
#include "data/layouts/mesas.h"
#include "forms/common/read_problem.h"
#include "forms/common/kitchen_env.h"
#include "forms/common/owed_wait.h"
#include "printing/kitchen/owed_tickets.h"
#include "sales/table_lock.h"

namespace ludramek {

namespace C = layout::CAJAS;
namespace M = layout::MESAS;

namespace {

// The record `key` of `def`, blank when it is not there.
std::optional<Record> readOrBlank(Runtime& rt, const FileDef& def, const Field& keyField, std::string_view key) {
    Record rec(def);
    rec.setText(keyField, key);
    const ReadResult r = readRecord(rt.store(), rec);
    // A missing record does not count as a failure here, so nullopt tells the caller of a read
    // fault and nothing else.
    if (readFailed(rt, r.missingAsEmpty())) return std::nullopt;
    // A fresh record drops the key set above too, so a missing record comes back wholly blank.
    if (!r.found()) rec = Record(def);
    return rec;
}

} // namespace

void sendOwedKitchenTickets(Runtime& rt) {
    OwedWait wait(rt);
    sendOwedKitchenTickets(rt, wait);
}

void sendOwedKitchenTickets(Runtime& rt, OwedWait& wait) {
    Session& s = rt.session();
    if (s.regEmpPar.sw(layout::EMPRESAS::COMANDAS_ACTIVAS) == 0) return;
    std::vector<kitchen::OwedInvoice> owed;
    if (readFailed(rt, kitchen::findOwedInvoices(rt.store(), kitchen::pickUpDays(rt.clock().dateYYYYMMDD()), owed))) return;
    // The sender each invoice's table names, when it names one of it.
    std::vector<OwedWorker> senders;
    for (const kitchen::OwedInvoice& invoice : owed) {
        TableWorker worker;
        if (readFailed(rt, tableWorker(rt.store(), invoice.mesa, worker))) return;
        // A table record that names another invoice says nothing about this one: its sender stays
        // empty, which the wait counts as gone, so no time is lost on it.
        senders.push_back({worker.invoice == invoice.documento ? worker.workstation : std::string(),
                           "la factura " + invoice.documento});
    }
    const std::vector<bool> gone = wait.gone(senders);
    for (size_t i = 0; i < owed.size(); ++i) {
        if (!gone[i]) continue;
        const kitchen::OwedInvoice& invoice = owed[i];
        // A gone sender's invoice is sent under its table's lock, naming this
        // workstation its sender, as long as it is sent from here.
        std::unique_ptr<RecordFile> lock;
        // The lock is declared outside this block so that it lasts through both kitchen rows below
        // and is let go at the end of the turn, also on a continue.
        if (!senders[i].workstation.empty()) {
            lock = rt.store().connect(layout::BLOQUEO::def);
            lock->open(OpenMode::InputOutput);
            if (!lock->ok() ||
                !readTableLockRecord(*lock, invoice.mesa, rt.store().workstation(), invoice.documento).found())
                continue;
        }
        // The document number starts with its cash box: "0100000123" gives "01".
        const std::string caja = invoice.documento.substr(0, 2);
        const std::optional<Record> cashBox = readOrBlank(rt, C::def, C::CAJA, caja);
        const std::optional<Record> table = readOrBlank(rt, M::def, M::CODIGO, invoice.mesa);
        if (!cashBox || !table) return;
        if (cashBox->sw(C::IMPRIME_COMANDAS) != 1 || table->sw(M::NO_IMPRIME_DOCUMENTO) == 1) continue;
        KitchenRunItems items{*cashBox, *table, invoice.documento, "3", invoice.mesa, caja};
        items.owed = true;
        kitchen::KitchenEnv env = kitchenEnv(rt, items);
        // The first form's result goes into the env before the second form runs on that same env,
        // so the two calls cannot change places.
        env.sentBefore = kitchen::runKitchenRow(*kitchen::findKitchenRow("FRMIMPRIMIRCOMANDA"), env);
        if (kitchen::secondTicketFormRuns(s.regEmpPar))
            kitchen::runKitchenRow(*kitchen::findKitchenRow("FRMIMPRIMIRCOMANDA2"), env);
    }
}

} // namespace ludramek
