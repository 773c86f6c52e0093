// The product box txtProducto: a code typed and entered, or typed on the
// keypad FRMTECLADONUMERICO, added to the order. A bar code (position 1 the
// company's EMPRESAS.PREFIJO-BARRA, position 13 not blank) carries the
// product in positions 5 to 7 and a weight in 8 to 12, two whole digits and
// three decimals, which becomes the whole quantity of the line. At the client
// firm "PARRILLA EL FOGON SABANERO DE TOBIAS C.A." a code whose position 12
// is not blank carries the product in positions 2 to 6 (positions 7 to 11
// are not read).
#pragma once
#include "data/decimal.h"
#include <optional>
#include <string>
#include <string_view>

namespace ludramek {

class Form;
class Runtime;
struct OrderScreenState;
struct Session;

struct SplitCode {
    std::string product;              // the code sought (up to 20 characters, no padding)
    std::string shown;                // what the box shows meanwhile
    std::optional<Decimal> quantity;  // a bar code's weight
};

// Splits a code (Windows-1252, up to 15 characters count) by the layouts. A
// bar code whose weight is not five digits is taken as an ordinary code.
SplitCode splitProductCode(const Session& s, std::string_view code);

// Enter in the box: the typed code (split) is added; a code no product has
// opens the product look-up on the typed text and puts the chosen code into
// the box; otherwise the box is emptied.
void productBoxEnter(Runtime& rt, Form& screen, OrderScreenState& st);

// A touch on the box, at a company that works with the keypad: the code
// typed there is added at once and the box emptied.
void productBoxKeypad(Runtime& rt, Form& screen, OrderScreenState& st);

} // namespace ludramek
