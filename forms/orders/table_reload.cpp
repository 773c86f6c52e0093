/*
 * Checks the screen's table again before another sale and refreshes its record and header. The
 * checks run from the table itself to its unpaid document, and the screen's copy is replaced only
 * after all have passed. Every other way out returns early with an outcome for the caller to act
 * on.
 */
#include "forms/orders/table_reload.h"
#include "app/calls/payment.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/mesas.h"
#include "data/layouts/usuarios.h"
#include "forms/common/read_problem.h"
#include "forms/orders/next_number.h"
#include "forms/orders/order_state.h"
#include "sales/unpaid_document.h"

namespace ludramek {

namespace M = layout::MESAS;
namespace U = layout::USUARIOS;

ReloadOutcome reloadTable(Runtime& rt, OrderScreenState& st) {
    const Session& s = rt.session();
    Record table(M::def);
    table.setText(M::CODIGO, st.table.code.view());
    const ReadResult read = readRecord(rt.store(), table);
    // A table that cannot be read takes no sale: the screen closes.
    if (readFailed(rt, read.missingAsEmpty())) return ReloadOutcome::TableGone;
    // A missing table was not treated as a read failure above, so it gets this message, the same
    // as an inactive one.
    if (!read.found() || table.sw(M::ESTADO) == 1) {
        rt.message("Mesa no existe o está desactivada!");
        return ReloadOutcome::TableGone;
    }
    std::optional<std::string> unpaid;
    if (readFailed(rt, unpaidDocument(rt.store(), std::string(table.text(M::CODIGO)), unpaid)))
        return ReloadOutcome::TableGone;
    // Set even when nothing is unpaid, so that no document from an earlier sale lingers.
    st.paymentAsked.document = unpaid.value_or(kNoUnpaidDocument);
    if (unpaid) {
        if (s.regUsrPar.sw(U::NO_COBRA_MESAS) == 1) {
            rt.message("Usuario no tiene autorización para cancelar mesas!");
            // The caller gets the same outcome as after a payment, although no payment screen was
            // opened.
            return ReloadOutcome::Payment;
        }
        st.paymentAsked.origin = PaymentCall::Origin::ChooseTable;
        // A copy, so the table and the hold go only into this request and not into the screen's
        // state.
        PaymentCall::Request asked = st.paymentAsked;
        asked.table = st.table;
        // The screen holds the table's lock record: the payment works under it.
        asked.hold = st.hold.open() ? &st.hold : nullptr;
        const auto paid = rt.call<PaymentCall>(std::move(asked));
        if (paid && paid->tableTaken) {
            st.refused = true;
            return ReloadOutcome::TableGone;
        }
        return ReloadOutcome::Payment;
    }
    st.table.table->assign(table.bytes());
    reReadHeader(rt, st);
    return ReloadOutcome::Reloaded;
}

} // namespace ludramek
