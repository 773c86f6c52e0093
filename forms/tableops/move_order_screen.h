// The move-order screen FRMMUDARMESA: the table to which the whole open order
// of MESA-LECTURA moves, touched on the map or typed as a code. The
// destination is checked, the user confirms (and, on a table without an order
// whose prices the move changes, a user without the right needs a
// supervisor's "MUDAR MESA DESC"), the order moves (forms/tableops/
// order_move.h) and the screen closes. A touched table closes the screen in
// every case; after a typed code that did not move it stays open.
#pragma once
#include "app/form.h"
#include <memory>

namespace ludramek {

std::unique_ptr<Form> makeMoveOrderScreen();

} // namespace ludramek
