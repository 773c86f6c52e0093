/*
 * Runs three owed-print walks in a fixed order, at most once per session: credit notes, invoice
 * tickets, order tickets.
 */
#include "forms/common/owed_pickup.h"

#include "app/runtime.h"
#include "app/session.h"
#include "forms/common/credit_note.h"
#include "forms/common/owed_order_tickets.h"
#include "forms/common/owed_tickets.h"
#include "forms/common/owed_wait.h"

namespace ludramek {

void pickUpOwedPrints(Runtime& rt) {
    Session& s = rt.session();
    if (s.owedPrintsPickedUp) return;
    s.owedPrintsPickedUp = true;
    sendOwedCreditNotes(rt);
    // Shared by both ticket walks: a workstation decided for the invoices is not waited for again
    // for the orders.
    OwedWait wait(rt);
    sendOwedKitchenTickets(rt, wait);
    sendOwedOrderTickets(rt, wait);
}

} // namespace ludramek
