/*
 * Reads one table's record, looks for an unpaid document on it and then calls either the payment
 * screen or the order screen. `moved` is filled along the way, so a refusal leaves in it whatever
 * had been set by then.
 */
#include "forms/access/open_table_directly.h"
#include "app/calls/orders.h"
#include "app/calls/payment.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/mesas.h"
#include "data/layouts/usuarios.h"
#include "forms/common/read_problem.h"
#include "sales/cash_box_waiter.h"
#include "sales/unpaid_document.h"

namespace ludramek {

namespace M = layout::MESAS;
namespace U = layout::USUARIOS;

void openTableDirectly(Runtime& rt, const Item<20>& table, ChosenTableItems& moved) {
    const Session& s = rt.session();
    const std::string code = table.str();
    moved.table.code = table;

    Record mesa(M::def);
    mesa.setText(M::CODIGO, code);
    const ReadResult read = readRecord(rt.store(), mesa);
    if (readFailed(rt, read.missingAsEmpty())) return;
    if (!read.found() || mesa.sw(M::ESTADO) == 1) {
        rt.message("Mesa no existe o está desactivada!");
        return;
    }

    std::optional<std::string> unpaid;
    if (readFailed(rt, unpaidDocument(rt.store(), code, unpaid))) return;
    // Set ahead of the check on the user's right, so `moved.document` already holds the unpaid
    // document when that refusal returns.
    moved.document = unpaid.value_or(kNoUnpaidDocument);
    if (unpaid && s.regUsrPar.sw(U::NO_COBRA_MESAS) == 1) {
        rt.message("Usuario no tiene autorización para cancelar mesas!");
        return;
    }
    // The payment screen reads the table's switches (take-away, automatic
    // amount) from its record, so the table goes with both calls.
    const TableInUse inUse{.code = table, .table = mesa};
    if (unpaid) {
        moved.origin = PaymentCall::Origin::ChooseTable;
        rt.call<PaymentCall>({.origin = moved.origin, .document = moved.document, .table = inUse});
        return;
    }
    moved.table = inUse;
    // The waiter is taken from the session's reg07Par, even when the table already has an order
    // under another waiter.
    rt.call<OrderCall>({.table = moved.table, .waiter = cashBoxWaiter(s.reg07Par)});
}

} // namespace ludramek
