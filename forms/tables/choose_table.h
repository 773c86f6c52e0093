// Choosing a table on the table screen: the table in MESA-LECTURA gets its
// lock record, may have its time lock lifted, is checked (exists, active, not
// in a restricted area) and goes on to the payment screen (unpaid document),
// the waiter choice (new order on a table that asks for its waiter) or the
// order screen (with the cash box's waiter, or the order's own after its key).
#pragma once
#include <string>

namespace ludramek {

class Runtime;
class Store;
struct Session;

// Runs the choice for MESA-LECTURA and returns when the screen it opened has
// closed, or after a refusal or the time-lock question. The caller redraws
// its map afterwards.
void chooseTable(Runtime& rt);

// Makes sure the table has its record in BLOQUEO (the record the order and
// payment screens hold while they work on the table). An existing record or
// a missing lock file is left as it is.
void ensureLockRecord(Store& store, const std::string& tableCode);

// The waiter of new orders opened without a waiter choice: the cash box's
// CAJAS.MESONERO as a three-digit code (a blank field gives "000").
std::string cashBoxWaiter(const Session& s);

} // namespace ludramek
