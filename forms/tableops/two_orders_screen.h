// The two-list screens: the move-products screen FRMMUDARPRODUCTO (the
// table's order and a destination table's) and the split screen
// FRMDIVIDIRMESA (the table's order and one seat's). A touch on a row moves
// one unit of that line, or the whole line, to the other order
// (forms/tableops/two_orders.h) and both are listed again; Escape in the
// table's list closes the screen; the exit button sends the kitchen tickets
// of the table's unsent lines first (not for a take-away table).
#pragma once
#include "app/form.h"
#include <memory>

namespace ludramek {

std::unique_ptr<Form> makeMoveProductsScreen();
std::unique_ptr<Form> makeSplitScreen();

} // namespace ludramek
