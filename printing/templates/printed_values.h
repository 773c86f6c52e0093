// How every printout (documents, pre-bills, kitchen and voided-line tickets,
// fiscal command files) writes numbers, dates and times, and converts a
// total into the reference unit and the second currency.
//
// Numbers use the printed separators: a comma between thousands and a point
// before the decimals, right-aligned, leading zeros blank, and one sign
// position at the end ("-" for a negative value, else a blank). Integer
// digits beyond a picture are dropped and decimals beyond it cut, never
// rounded:
//   amount        ZZZ,ZZZ,ZZ9.99-      15  zero prints 0.00
//   wide amount   ZZ,ZZZ,ZZZ,ZZ9.99-   18
//   whole number  ZZ,ZZZ,ZZZ,ZZZ-      15  the integer part; zero is blank
//   quantity      whole (15, blank below 1), ZZ,ZZZ,ZZ9.99- (14) or
//                 ZZ,ZZZ,ZZ9.999- (15)
#pragma once
#include "data/decimal.h"

#include <string>
#include <string_view>

namespace ludramek::printing {

enum class AmountWidth { Normal, Wide };
std::string printedAmount(const Decimal& value, AmountWidth width = AmountWidth::Normal);
std::string printedWhole(const Decimal& value);

enum class QuantityForm { Whole, TwoDecimals, ThreeDecimals };
std::string printedQuantity(const Decimal& quantity, QuantityForm form);

// DD-MM-YYYY (or with another separator) from YYYYMMDD; HH:MM:SS from
// HHMMSSCC. A shorter value is printed as it is.
std::string printedDate(std::string_view yyyymmdd, char separator = '-');
std::string printedTime(std::string_view hhmmsscc);

// total / divisor cut to three decimals, plus `adjustment` (signed), rounded
// to cents, halves away from zero. A zero divisor gives zero: nothing to
// convert with.
Decimal convertedAmount(const Decimal& total, const Decimal& divisor, const Decimal& adjustment);
// The total in the second currency: (total / factor1 cut to three decimals)
// x factor2, rounded to cents; zero when factor1 is zero.
Decimal secondCurrencyAmount(const Decimal& total, const Decimal& factor1, const Decimal& factor2);

} // namespace ludramek::printing
