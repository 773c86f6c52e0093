// How every printout (documents, pre-bills, kitchen and voided-line tickets,
// fiscal command files) writes numbers. Dates and times are written with
// showDate and showTime (data/clock.h), conversions into the reference unit
// and the currencies with convertedAmount (data/money.h).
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
#include "data/clock.h"
#include "data/decimal.h"
#include "data/money.h"

#include <string>
#include <string_view>

namespace ludramek::printing {

enum class AmountWidth { Normal, Wide };
std::string printedAmount(const Decimal& value, AmountWidth width = AmountWidth::Normal);
std::string printedWhole(const Decimal& value);

enum class QuantityForm { Whole, TwoDecimals, ThreeDecimals };
std::string printedQuantity(const Decimal& quantity, QuantityForm form);

} // namespace ludramek::printing
