// Sending the order's unsent lines to the kitchen: the two ticket forms on
// the open order of a table, for a cash box. A take-away table sends them
// only when EMPRESAS.IMPRIME-COMANDAS is 1; the second form is not opened in
// four-printer mode nor at the client firm "LA VELA MORENA, C.A.". The forms
// print only lines not yet sent, so the step may run again at no cost. The
// order screen's send and pre-bill buttons, its close request and idle
// timer, and the table operations that leave an order on a dine-in table all
// send through it. The tickets carry the run's REFERENCIA-07 and
// USUARIO-QUE-AUTORIZA (the session context).
#pragma once
#include "app/calls/table_in_use.h"
#include <string_view>

namespace ludramek {

class Runtime;

// `owed`: sent at a log-in, for another workstation (KitchenTicketsCall::Request::owed).
void sendKitchenTickets(Runtime& rt, const TableInUse& table, std::string_view cashBox, bool owed = false);

} // namespace ludramek
