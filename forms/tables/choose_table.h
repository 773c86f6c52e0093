// Choosing a table on the table screen: the table chosen gets its lock
// record, may have its time lock lifted, is checked (exists, active, not in a
// restricted area) and goes on to the payment screen (unpaid document), the
// waiter choice (new order on a table that asks for its waiter) or the order
// screen (with the cash box's waiter, or the order's own after its key).
#pragma once
#include "app/items.h"
#include "forms/common/chosen_table.h"
#include <optional>

namespace ludramek {

class Runtime;

struct TableChoice {
    Item<20> table;   // the code touched or typed
    int area = 1;     // the dining area the floor map shows
};

// What the choice leaves for the floor map (the change of a payment made
// meanwhile is the item MONTO-VUELTO-LEC, which the map binds).
struct TableChosen {
    int area = 0;                      // the dining area now (0: unchanged)
};

// Runs the choice and returns when the screen it opened has closed, or after
// a refusal or the time-lock question, having moved `moved` at its steps.
// The caller redraws its map afterwards.
TableChosen chooseTable(Runtime& rt, const TableChoice& choice, ChosenTableItems& moved);

} // namespace ludramek
