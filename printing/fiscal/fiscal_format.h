// The digit strings of fiscal command files: amounts, quantities and prices
// as fixed runs of digits. The edited numbers, dates and times of the field
// tables are the printouts' own (printing/templates/printed_values.h).
#pragma once
#include "data/decimal.h"
#include <string>
#include <string_view>

namespace ludramek::printing::fiscal {

// The value's digits, zero-filled: its lowest `integerDigits` whole digits
// and its first `decimals` decimals, no point, no sign.
std::string digits(const Decimal& value, int integerDigits, int decimals);
// True when `value` has a whole digit above its lowest `integerDigits`.
bool exceeds(const Decimal& value, int integerDigits);
} // namespace ludramek::printing::fiscal
