#include "forms/common/owed_pickup.h"

#include "app/runtime.h"
#include "app/session.h"
#include "forms/common/credit_note.h"
#include "forms/common/owed_order_tickets.h"
#include "forms/common/owed_tickets.h"

namespace ludramek {

void pickUpOwedPrints(Runtime& rt) {
    Session& s = rt.session();
    if (s.owedPrintsPickedUp) return;
    s.owedPrintsPickedUp = true;
    sendOwedCreditNotes(rt);
    sendOwedKitchenTickets(rt);
    sendOwedOrderTickets(rt);
}

} // namespace ludramek
