/*
 * Fills two parts of the order screen from single records. Both methods tell an absent record,
 * which has its own outcome, from a failed read, which readFailed() reports.
 */
#include "forms/orders/next_number.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "data/layouts/consecutivos.h"
#include "data/layouts/pedidos_t.h"
#include "data/record_read.h"
#include "data/store.h"
#include "forms/common/read_problem.h"
#include "forms/orders/order_state.h"
#include <cstdio>

namespace ludramek {

namespace C = layout::CAJAS;
namespace K = layout::CONSECUTIVOS;
namespace PT = layout::PEDIDOS_T;

void showNextNumber(Runtime& rt, Form& screen, OrderScreenState& st) {
    const Session& s = rt.session();
    Record rec(K::def);
    rec.setText(K::CLAVE, "01");
    const ReadResult counters = readRecord(rt.store(), rec);
    if (counters.found()) {
        const long long box = s.reg07Par.num(C::CAJA).toInt();
        // The range is checked because box - 1 is the index: box 1 uses index 0.
        if (box >= 1 && box <= K::kCashBoxes)
            st.nextNumber = rec.num(K::CONTADOR_DOCUMENTOS[size_t(box - 1)]).abs().toInt();
    } else if (!readFailed(rt, counters.missingAsEmpty())) {
        rt.message("Tabla consecutivos no existe!", "Ludramek", MsgIcon::Stop);
    }
    char digits[16];
    // The remainder keeps the number to eight digits: 100000005 shows as 00000005.
    std::snprintf(digits, sizeof digits, "%08lld", st.nextNumber % 100000000);
    screen.c("lblProximoDocumento").caption = std::string(s.reg07Par.text(C::CAJA)) + "-" + digits;
}

bool reReadHeader(Runtime& rt, OrderScreenState& st) {
    st.header.setText(PT::MESA, st.table.code.view());
    // Read into a copy, so a failed read cannot spoil the screen's header.
    Record rec = st.header;
    const ReadResult header = readRecord(rt.store(), rec);
    if (header.found()) {
        st.header = rec;
        return true;
    }
    if (readFailed(rt, header.missingAsEmpty())) return false;
    // No header yet: only these two fields are reset, the rest stays as it was.
    st.header.setText(PT::RIF_CLIENTE, "");
    st.header.setNum(PT::TOTAL, Decimal(0, 2));
    return true;
}

} // namespace ludramek
