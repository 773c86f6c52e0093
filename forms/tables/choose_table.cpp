#include "forms/tables/choose_table.h"
#include "app/calls/common.h"
#include "app/calls/orders.h"
#include "app/calls/payment.h"
#include "app/calls/tables.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/bloqueo.h"
#include "data/layouts/cajas.h"
#include "data/layouts/empresas.h"
#include "data/layouts/mesas.h"
#include "data/layouts/pedidos_t.h"
#include "data/layouts/usuarios.h"
#include "data/store.h"
#include "forms/common/authorization.h"
#include "forms/common/read_problem.h"
#include "forms/common/table_lock_step.h"
#include "forms/tables/floor_map.h"
#include "sales/cash_box_waiter.h"
#include "sales/table_lock.h"
#include "sales/unpaid_document.h"

namespace ludramek {

namespace M = layout::MESAS;
namespace PT = layout::PEDIDOS_T;
namespace B = layout::BLOQUEO;
namespace E = layout::EMPRESAS;
namespace C = layout::CAJAS;
namespace U = layout::USUARIOS;

namespace {

// The user's six restricted-area slots; a blank slot restricts nothing.
bool inRestrictedArea(const Session& s, const Record& mesa) {
    const char area = mesa.text(M::AMBIENTE)[0];
    for (char slot : s.regUsrPar.text(U::AMBIENTES_RESTRINGIDOS))
        if (slot != ' ' && slot == area) return true;
    return false;
}

// The time-lock question: "Desea Desbloquear?" on a table blocked by time;
// Yes lifts the lock. `mesas` is open for input-output with the record held.
void offerUnlock(Runtime& rt, RecordFile& mesas, Record& mesa) {
    if (!rt.ask("Desea Desbloquear?")) return;
    mesa.setNum(M::BLOQUEADA, 0);
    mesas.rewrite(mesa);
    if (!mesas.ok()) rt.message(failureMessage(mesas, "Problemas al desbloquear!"));
}

// Payment of the table's unpaid document, behind the "CANCELAR DOCUMENTOS"
// right or a supervisor's authorization; where it comes from is set first.
// The table's hold is taken first, here: a table another workstation holds
// is told over the map, before any question, and the payment screen works
// under this hold.
void takePayment(Runtime& rt, ChosenTableItems& moved) {
    moved.origin = PaymentCall::Origin::ChooseTable;
    TableHold hold;
    std::string status;
    if (takeTableLock(rt, moved.table.code.view(), hold, status) != LockOutcome::Held) return;
    if (rightOrAuthorization(rt, U::CANCELAR_DOCUMENTOS, "CANCELAR DOCUMENTOS")) {
        moved.hold = &hold;
        rt.call<PaymentCall>(moved);
        moved.hold = nullptr;
    }
    releaseTableLock(hold);
}

// The order screen's or the waiter choice's answer, for the map.
template <class A>
void keep(const std::optional<A>& a, TableChosen& out) {
    if (a) out.area = a->area;
}

// The order: a new one (none, or a zero total on a table that is not a pool
// table in use) takes the cash box's waiter or the waiter choice; an existing
// one keeps its waiter, whose key may be asked first.
void openOrder(Runtime& rt, const TableInUse& table, int area, TableChosen& out) {
    const Session& s = rt.session();
    const std::string code = table.code.str();
    Record order(PT::def);
    order.setText(PT::MESA, code);
    const ReadResult read = readRecord(rt.store(), order);
    if (readFailed(rt, read.missingAsEmpty())) return;
    const bool hasOrder = read.found();
    bool pool = false;
    if (readFailed(rt, poolTableInUse(rt.store(), code, pool))) return;
    const bool isNew = !hasOrder || (order.num(PT::TOTAL).isZero() && !pool);

    if (isNew) {
        if (table.table->sw(M::PIDE_MESONERO) == 0)
            keep(rt.call<OrderCall>({.table = table, .waiter = cashBoxWaiter(s.reg07Par), .area = area}), out);
        else   // the waiter choice opens the order screen itself
            keep(rt.call<WaiterChoiceCall>({.table = table, .area = area}), out);
        return;
    }
    const Item<3> waiter = order.text(PT::MESONERO);
    if (s.regUsrPar.sw(U::PIDE_CLAVE_MESONERO) == 1) {
        const auto key = rt.call<WaiterKeyCall>({.waiter = waiter});
        if (!key || !key->accepted) return;
    }
    keep(rt.call<OrderCall>({.table = table, .waiter = waiter, .area = area}), out);
}

} // namespace

TableChosen chooseTable(Runtime& rt, const TableChoice& choice, ChosenTableItems& moved) {
    const Session& s = rt.session();
    const std::string code = choice.table.str();
    TableChosen out;
    moved.table.code = choice.table;

    if (readFailed(rt, ensureLockRecord(rt.store(), code))) return out;

    // Reading the table through an input-output connection holds its record
    // against other workstations until the file is closed.
    auto mesas = rt.store().connect(M::def);
    mesas->open(OpenMode::InputOutput);
    Record mesa(M::def);
    mesa.setText(M::CODIGO, code);
    const ReadResult read = mesas->ok() ? readRecord(*mesas, mesa) : readResultOf(*mesas);
    if (read.outcome == ReadOutcome::Locked) {
        mesas->close();
        rt.message("Mesa bloqueada por otra estación!", "Ludramek", MsgIcon::Stop);
        return out;
    }
    if (readFailed(rt, read.missingAsEmpty())) {
        mesas->close();
        return out;
    }
    const bool found = read.found();
    if (found && s.regEmpPar.sw(E::BLOQUEO_MESAS) == 1 && mesa.sw(M::BLOQUEADA) == 1) {
        offerUnlock(rt, *mesas, mesa);
        mesas->close();
        return out;
    }
    mesas->close();
    moved.table = TableInUse{.code = choice.table, .table = mesa};

    if (!found || mesa.sw(M::ESTADO) == 1) {
        rt.message("Mesa no existe o está desactivada!");
        return out;
    }
    if (inRestrictedArea(s, mesa)) {
        rt.message("Mesa está en un ambienre restringido!");
        return out;
    }

    std::optional<std::string> unpaid;
    if (readFailed(rt, unpaidDocument(rt.store(), code, unpaid))) return out;
    moved.document = unpaid.value_or(kNoUnpaidDocument);
    if (unpaid) {
        if (s.regUsrPar.sw(U::NO_COBRA_MESAS) == 1) {
            rt.message("Usuario no tiene autorización para cancelar mesas!");
            return out;
        }
        // Only the cash box that issued the document takes its payment.
        const Decimal issuer = readZoned(std::string_view(*unpaid).substr(0, 2), 0, false);
        if (s.regUsrPar.num(U::CAJA) != issuer) {
            rt.message("Documento debe ser cancelado por la caja que lo emitió!");
            return out;
        }
        takePayment(rt, moved);
        return out;
    }
    openOrder(rt, moved.table, choice.area, out);
    return out;
}

} // namespace ludramek
