// Sending the order's unsent lines to the kitchen: the two ticket forms on
// the open order of MESA-LECTURA (TIPO-FACTURA "2", CAJA-LECTURA this cash
// box). A take-away table sends them only when EMPRESAS.IMPRIME-COMANDAS is
// 1; the second form is not opened in four-printer mode nor at the client
// firm "LA VELA MORENA, C.A.". The forms print only lines not yet sent.
#pragma once

namespace ludramek {

class Runtime;

void sendKitchenTickets(Runtime& rt);

} // namespace ludramek
