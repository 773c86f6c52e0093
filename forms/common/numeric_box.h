// Numeric boxes: text boxes that the forms exchange amounts with, never
// text. An amount is shown with points grouping thousands and a comma before
// its decimals ("1.234.567,89"); typed text is read back the same way.
#pragma once
#include "data/decimal.h"
#include <optional>
#include <string>
#include <string_view>

namespace ludramek {

class Control;

// The text an amount of `decimals` decimals shows in a numeric box (up to
// nine integer digits, no leading blanks): 1234567.89 -> "1.234.567,89".
std::string numericBoxText(const Decimal& value, int decimals = 2);

// Reads typed text as an amount. Blanks around it are ignored; an empty box is
// zero. The comma is the decimal mark and points group thousands
// ("1.234.567,89"); without a comma a single point followed by other than
// three digits is taken as the decimal mark ("36.5"). nullopt for anything
// else (letters, two commas, misplaced grouping).
std::optional<Decimal> parseNumericBox(std::string_view text);

void setNumber(Control& box, const Decimal& value, int decimals = 2);
std::optional<Decimal> number(const Control& box);

} // namespace ludramek
