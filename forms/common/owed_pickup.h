// What committed steps still owe their printers, picked up once per
// workstation start, at the first log-in that gives the workstation its cash
// box (the orders are sent, and the credit notes printed, through it): the
// kitchen tickets of committed invoices and open orders, and the credit
// notes of annulled documents. A workstation killed between a commit and its
// prints is started again before it takes another order; later log-ins of
// the same run find nothing new to pick up and skip the walks.
// Session::owedPrintsPickedUp, written only here, says the pick-up ran.
#pragma once

namespace ludramek {

class Runtime;

void pickUpOwedPrints(Runtime& rt);

} // namespace ludramek
