#include "forms/common/owed_tickets.h"

#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "data/layouts/empresas.h"
#include "data/layouts/mesas.h"
#include "forms/common/read_problem.h"
#include "forms/common/kitchen_env.h"
#include "forms/common/owed_wait.h"
#include "printing/kitchen/owed_tickets.h"

namespace ludramek {

namespace C = layout::CAJAS;
namespace M = layout::MESAS;

namespace {

// The record `key` of `def`, blank when it is not there.
std::optional<Record> readOrBlank(Runtime& rt, const FileDef& def, const Field& keyField, std::string_view key) {
    Record rec(def);
    rec.setText(keyField, key);
    const ReadResult r = readRecord(rt.store(), rec);
    if (readFailed(rt, r.missingAsEmpty())) return std::nullopt;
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
    std::vector<std::string> tables;
    for (const kitchen::OwedInvoice& invoice : owed) tables.push_back(invoice.mesa);
    wait.forTables(tables);
    for (const kitchen::OwedInvoice& invoice : owed) {
        const std::string caja = invoice.documento.substr(0, 2);
        const std::optional<Record> cashBox = readOrBlank(rt, C::def, C::CAJA, caja);
        const std::optional<Record> table = readOrBlank(rt, M::def, M::CODIGO, invoice.mesa);
        if (!cashBox || !table) return;
        if (cashBox->sw(C::IMPRIME_COMANDAS) != 1 || table->sw(M::NO_IMPRIME_DOCUMENTO) == 1) continue;
        kitchen::KitchenEnv env = kitchenEnv(rt, {*cashBox, *table, invoice.documento, "3", invoice.mesa, caja});
        kitchen::runKitchenRow(*kitchen::findKitchenRow("FRMIMPRIMIRCOMANDA"), env);
        if (kitchen::secondTicketFormRuns(s.regEmpPar))
            kitchen::runKitchenRow(*kitchen::findKitchenRow("FRMIMPRIMIRCOMANDA2"), env);
    }
}

} // namespace ludramek
