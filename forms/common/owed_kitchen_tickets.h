// What committed invoices and open orders still owe the kitchen, picked up
// once per workstation start: at the first log-in that gives the
// workstation its cash box (the orders are sent through it). A workstation
// killed between a commit and its tickets is started again before it takes
// another order; later log-ins of the same run find nothing new to pick up
// and skip the walks. Session::owedTicketsPickedUp, written only here, says
// the pick-up ran.
#pragma once

namespace ludramek {

class Runtime;

void pickUpOwedKitchenTickets(Runtime& rt);

} // namespace ludramek
