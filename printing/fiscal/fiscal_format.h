// The number, date and time forms of the fiscal field tables. Digits beyond
// a form's width are dropped, never rounded; the screens' separators are the
// other way round (data/picture.h edits both).
#pragma once
#include "data/decimal.h"
#include <string>
#include <string_view>

namespace ludramek::printing::fiscal {

// An amount: ZZZ,ZZZ,ZZ9.99- (width 15) or ZZ,ZZZ,ZZZ,ZZ9.99- (width 18);
// zero shows 0.00, a negative value ends in "-".
std::string editedAmount(const Decimal& value, int width = 15);
// A whole number: ZZ,ZZZ,ZZZ,ZZZ- (15); zero is all blanks.
std::string editedWhole(const Decimal& value);
// A quantity with two of its decimals: ZZ,ZZZ,ZZ9.99- (14).
std::string editedQuantity(const Decimal& value);
// The value's digits, zero-filled: its lowest `integerDigits` whole digits
// and its first `decimals` decimals, no point, no sign.
std::string digits(const Decimal& value, int integerDigits, int decimals);
// True when `value` has a whole digit above its lowest `integerDigits`.
bool exceeds(const Decimal& value, int integerDigits);
// DD-MM-YYYY from YYYYMMDD; HH:MM:SS from HHMMSSCC.
std::string dayMonthYear(std::string_view yyyymmdd);
std::string hoursMinutesSeconds(std::string_view hhmmsscc);

// A total in another unit: total / divisor cut to 3 decimals, plus the
// company's signed adjustment, rounded half away from zero to 2 decimals. A
// zero divisor gives zero (nothing can be converted).
Decimal convertedTotal(const Decimal& total, const Decimal& divisor, const Decimal& adjustment);
// The total in currency 2: total / factor 1 cut to 3 decimals, times factor
// 2, rounded half away from zero to 2 decimals (zero when factor 1 is zero).
Decimal currency2Total(const Decimal& total, const Decimal& factor1, const Decimal& factor2);

} // namespace ludramek::printing::fiscal
