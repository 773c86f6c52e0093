// Edited number pictures: "ZZ.ZZZ.ZZZ.ZZ9,99", "Z.ZZZ.ZZ9,99", "ZZZ9,999",
// "ZZZ.ZZZ", "ZZZ,ZZZ,ZZ9.99-", "999", "-ZZZ9,99" ...
#pragma once
#include "decimal.h"
#include <string>
#include <string_view>

namespace ludramek {

enum class DecimalMark { Comma, Point };

// Formats `value` into `picture`. With DecimalMark::Comma the picture's ","
// is the decimal mark and "." groups thousands (the screens); with Point it is
// the other way round (printed tickets). Z suppresses leading zeros (and the
// separators among them) into blanks, 9 always shows a digit, a leading or
// trailing "-" or "+" is the sign position (blank, or "-", or "+"). Excess
// integer digits are dropped; excess decimals are truncated. The result has
// exactly the picture's width.
std::string editNumber(const Decimal& value, std::string_view picture, DecimalMark mark = DecimalMark::Comma);
// The same; with `blankWhenZero` a value that edits to zero gives all blanks.
std::string editNumber(const Decimal& value, std::string_view picture, DecimalMark mark, bool blankWhenZero);

// Screen amount "ZZ.ZZZ.ZZZ.ZZ9,99" and the same trimmed of its leading blanks.
std::string editAmount(const Decimal& value);

} // namespace ludramek
