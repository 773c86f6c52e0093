/*
 * Runs the invoice walk and then the order walk, at most once per session; the flag is set first,
 * so a walk that stops early is not repeated.
 */
#include "forms/common/owed_kitchen_tickets.h"

#include "app/runtime.h"
#include "app/session.h"
#include "forms/common/owed_tickets.h"
#include "forms/common/owed_order_tickets.h"

namespace ludramek {

void pickUpOwedKitchenTickets(Runtime& rt) {
    Session& s = rt.session();
    if (s.owedTicketsPickedUp) return;
    s.owedTicketsPickedUp = true;
    sendOwedKitchenTickets(rt);
    sendOwedOrderTickets(rt);
}

} // namespace ludramek
