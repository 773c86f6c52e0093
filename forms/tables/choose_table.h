// Choosing a table on the table screen: the table in MESA-LECTURA gets its
// lock record, may have its time lock lifted, is checked (exists, active, not
// in a restricted area) and goes on to the payment screen (unpaid document),
// the waiter choice (new order on a table that asks for its waiter) or the
// order screen (with the cash box's waiter, or the order's own after its key).
#pragma once

namespace ludramek {

class Runtime;

// Runs the choice for MESA-LECTURA and returns when the screen it opened has
// closed, or after a refusal or the time-lock question. The caller redraws
// its map afterwards.
void chooseTable(Runtime& rt);

} // namespace ludramek
