// Cancelling the whole open order of a table (the options menu's
// "Anular Pedido", after its right or authorization and the question): every
// line is audited (kind "2", under the cash box's audit rule) and deleted in
// line-number order, then the order header is deleted. All of it is one unit
// of work: a failure leaves the order and the audit file as they were and
// says so. Only once it has landed are the voided-line tickets opened for
// each line (for this workstation's cash box), from copies taken before the
// delete.
#pragma once
#include "app/calls/table_in_use.h"
#include <functional>

namespace ludramek {

class Runtime;

// True when the order had lines and they were cancelled; `lineDone` runs
// after each line's voided-line tickets.
bool cancelOrder(Runtime& rt, const TableInUse& table, const std::function<void()>& lineDone);

} // namespace ludramek
