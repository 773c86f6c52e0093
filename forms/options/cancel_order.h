// Cancelling the whole open order of MESA-LECTURA (the options menu's
// "Anular Pedido", after its right or authorization and the question): every
// line is audited (kind "2", under the cash box's audit rule) and deleted in
// line-number order, then the order header is deleted. All of it is one unit
// of work: a failure leaves the order and the audit file as they were and
// says so. Only once it has landed are the voided-line tickets opened for
// each line, from copies taken before the delete, and PEDIDO-ELIMINADO set
// to "1" (when the order had lines).
#pragma once

namespace ludramek {

class Runtime;

void cancelOrder(Runtime& rt);

} // namespace ludramek
