// Opening a table directly, without the floor map: the start form does it at
// a quick-sale cash box with the cash box's own table.
#pragma once
#include "app/items.h"
#include "forms/common/chosen_table.h"

namespace ludramek {
class Runtime;

// Reads table `table` and opens the payment screen (unpaid document) or the
// order screen; returns when that screen has closed, or right after a
// refusal message, having moved `moved` at its steps.
void openTableDirectly(Runtime& rt, const Item<20>& table, ChosenTableItems& moved);
}
