// The destination choice of the move-products flow FRMMUDARPRODUCTOMESA: the
// move-order screen's map and code box; a destination that passes the checks
// (forms/tableops/destination_checks.h) opens the move-products screen
// FRMMUDARPRODUCTO. A touched table closes the choice afterwards; a typed
// code leaves it open, its map redrawn, for another destination.
#pragma once
#include "app/form.h"
#include <memory>

namespace ludramek {

std::unique_ptr<Form> makeMoveProductsChoice();

} // namespace ludramek
