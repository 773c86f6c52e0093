/*
 * Opens the two ticket forms in turn on one shared request. The result of the first is written
 * into that request before the second opens, so their order matters.
 */
#include "forms/common/kitchen_step.h"
#include "app/calls/kitchen.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/empresas.h"
#include "data/layouts/mesas.h"
#include "printing/kitchen/owed_tickets.h"

namespace ludramek {

namespace E = layout::EMPRESAS;
namespace M = layout::MESAS;

void sendKitchenTickets(Runtime& rt, const TableInUse& table, std::string_view cashBox, bool owed) {
    const Session& s = rt.session();
    // For a take-away table, a switch value other than exactly 1 returns before either form is
    // opened.
    if (table.table->sw(M::PARA_LLEVAR) != 0 && s.regEmpPar.sw(E::IMPRIME_COMANDAS) != 1) return;
    KitchenTicketsCall::Request order{.source = KitchenTicketsCall::Source::Order,
                                            .reference = s.referencia07,
                                            .table = table,
                                            .cashBox = cashBox,
                                            .authorizer = s.usuarioQueAutoriza.view(),
                                            .owed = owed};
    const auto first = rt.call<KitchenTicketsCall>("FRMIMPRIMIRCOMANDA", order);
    if (!kitchen::secondTicketFormRuns(s.regEmpPar)) return;
    // Must be set between the two calls. A first form that gives no result counts as not all sent.
    order.sentBefore = first && first->allSent;
    rt.call<KitchenTicketsCall>("FRMIMPRIMIRCOMANDA2", order);
}

} // namespace ludramek
