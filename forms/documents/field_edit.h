// How the printing forms write values into their field tables: the edited
// number pictures, dates and times, and the amounts converted into the
// reference value and the foreign currencies. Every number edited here keeps
// its last nine integer digits; decimals beyond a picture are cut.
#pragma once
#include "data/decimal.h"

#include <string>
#include <string_view>

namespace ludramek::documents {

// ZZZ,ZZZ,ZZ9.99 and a sign position (15): zero prints 0.00.
std::string amountText(const Decimal& v);
// The same without a sign ever (the magnitude).
std::string unsignedAmountText(const Decimal& v);
// ZZ,ZZZ,ZZZ,ZZZ and a sign position (15) of the integer part: zero is blank.
std::string wholeText(const Decimal& v);
// Line quantities: whole (15, blank below 1), two decimals (14, sign in the
// 14th) or three decimals (15).
enum class QuantityForm { Whole, TwoDecimals, ThreeDecimals };
std::string quantityText(const Decimal& quantity, QuantityForm form);
// A payment amount: "Bs " and ZZZ,ZZZ,ZZZ.99, no sign (17).
std::string paymentAmountText(const Decimal& v);

// YYYYMMDD as DD-MM-YYYY; HHMMSSCC as HH:MM:SS.
std::string printedDate(std::string_view yyyymmdd);
std::string printedTime(std::string_view hhmmsscc);

// total / divisor cut to three decimals, plus `adjustment`, rounded to cents
// (halves away from zero). A zero divisor gives zero: nothing to convert with.
Decimal convertedAmount(const Decimal& total, const Decimal& divisor, const Decimal& adjustment);
// The total in the second currency: (total / factor1 cut to three decimals)
// x factor2, rounded to cents; zero when factor1 is zero.
Decimal secondCurrencyAmount(const Decimal& total, const Decimal& factor1, const Decimal& factor2);

// REDONDEARIGTF: cents of 03 or more go up to the next whole unit (nine
// integer digits, a carry out of them is lost); 00 to 02 stay.
Decimal roundIgtf(const Decimal& amount);

} // namespace ludramek::documents
