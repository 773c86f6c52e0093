// Sending the order's unsent lines to the kitchen: the two ticket forms on
// the open order of MESA-LECTURA (TIPO-FACTURA "2", CAJA-LECTURA this cash
// box). A take-away table sends them only when EMPRESAS.IMPRIME-COMANDAS is
// 1; the second form is not opened in four-printer mode nor at the client
// firm "LA VELA MORENA, C.A.". The forms print only lines not yet sent, so
// the step may run again at no cost. The order screen's send and pre-bill
// buttons, its close request and idle timer, and the table operations that
// leave an order on a dine-in table all send through it.
#pragma once

namespace ludramek {

class Runtime;

void sendKitchenTickets(Runtime& rt);

} // namespace ludramek
