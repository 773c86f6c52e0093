// Money beside the local currency: converting a local amount into the units
// the company shows next to it (the reference value, foreign currency 1 and
// 2), and whether an amount fits the money field that receives it.
//
// The conversion, the one rule for every screen, printout and report:
//   amount / divisor, cut to 3 decimals, times `factor`, plus `adjustment`
//   (signed), rounded half away from zero to cents.
// The divisor is an exchange factor (FACTOR-DIVISA-1, a document's
// FACTOR-CAMBIO-1) or the reference value; `factor` is 1, or the second
// currency's factor for an amount in currency 2.
//
// A zero divisor converts to zero (0.00, the adjustment not added): an
// exchange factor or reference value that was never set has nothing to
// convert with, so the screens, the printouts and the close all show and add
// 0.00 for it, the same figure everywhere, and nothing divides by zero.
#pragma once
#include "data/decimal.h"
#include <optional>

namespace ludramek {

struct Conversion {
    Decimal divisor;                       // exchange factor or reference value
    Decimal factor = Decimal(1, 0);        // applied after the cut quotient
    Decimal adjustment = Decimal(0, 2);    // added before rounding to cents
};
Decimal convertedAmount(const Decimal& amount, const Conversion& c);

// Integer digits of the 13-digit money fields (9(11)V99): prices, amounts,
// totals and payments.
inline constexpr int kMoneyDigits = 11;
// Whether `v` keeps every integer digit in a field of `integerDigits` places.
bool fitsDigits(const Decimal& v, int integerDigits = kMoneyDigits);
// What the screens say when an amount does not fit its field; the amount is
// then refused, never cut.
inline constexpr const char* kAmountTooLarge = "Monto excede el tamaño del campo!";

} // namespace ludramek
