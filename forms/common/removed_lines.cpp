/*
 * Runs both voided-line ticket forms for each removed line, reusing one request: table, cash box,
 * authorizer and header stay fixed while the line is replaced.
 */
#include "forms/common/removed_lines.h"
#include "app/calls/kitchen.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/pedidos_r.h"

namespace ludramek {

void announceRemovedLines(Runtime& rt, const std::vector<Record>& removed, std::string_view reason,
                          const Removal& where, const std::function<void()>& lineDone) {
    KitchenTicketsCall::Request tickets{.reference = rt.session().referencia07,
                                        .table = where.table,
                                        .cashBox = where.cashBox,
                                        .authorizer = where.authorizer};
    if (where.orderHeader) tickets.orderHeader = *where.orderHeader;
    for (const Record& line : removed) {
        // Copy first, then write the reason: the other way round the copied bytes would cover it.
        // The caller's record stays unchanged.
        tickets.removedLine->assign(line.bytes());
        tickets.removedLine->setText(layout::PEDIDOS_R::MOTIVO, reason);
        rt.call<KitchenTicketsCall>("FRMIMPRIMIRANULACION", tickets);
        rt.call<KitchenTicketsCall>("FRMIMPRIMIRANULACION2", tickets);
        // Calling an empty std::function throws, and empty is the default here.
        if (lineDone) lineDone();
    }
}

} // namespace ludramek
