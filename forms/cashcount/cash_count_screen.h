// The cash count screen FRMCONTARDINERO: the money of one cash box counted
// by the pieces of each denomination (one row per DENOMINACIONES record, at
// most 14) and by the amounts held in other forms (fixed fund, card
// vouchers, food vouchers, cheques, other, foreign currency).
//
// Choosing a box loads its saved count (and offers to delete it); every box
// that loses the focus totals the whole count again; Aceptar saves the count
// of the chosen box and offers to print it (REPORTES\CONTEO.TXT through
// FRMREPCONTARDINERO, on the printer chosen on the screen).
//
// Aceptar needs a real cash box chosen since the last deletion: "<NINGUNA>"
// (box 00), no choice yet, or a count just deleted leave nothing to save.
#pragma once
#include "app/form.h"
#include <memory>

namespace ludramek {

std::unique_ptr<Form> makeCashCountForm();

} // namespace ludramek
