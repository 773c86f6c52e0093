// CONVERSOR: the one way the amount boxes' free text becomes an amount.
// Whatever the cashier typed (keyboard or on-screen keypad) or the system put
// there, it never refuses a text:
//  - only the first 20 characters count;
//  - the digits right of the rightmost "," are the decimals, the first two
//    of them without rounding; a further "," to the left divides what was
//    gathered by 10 to the digits between the two;
//  - every other character (points, blanks, letters, "-") is ignored, so the
//    result has no sign;
//  - of each group of digits only the `width` rightmost count: 11 on the
//    payment screen, 10 on the receivables payment and cash-count screens.
// A "," with `width` or more digits to its right (up to the next ",") cannot
// be scaled: the text gives 0.
//
// A number the system puts into a box is written with amountBoxText, which
// reads back to the same amount.
#pragma once
#include "data/decimal.h"
#include <string>
#include <string_view>

namespace ludramek {

inline constexpr int kPaymentScreenDigits = 11;
inline constexpr int kCashScreenDigits = 10;

// The amount of a box's text (Windows-1252 or UTF-8: only ASCII digits and
// "," count), 2 decimals.
Decimal conversor(std::string_view text, int width = kPaymentScreenDigits);

// The text a box shows for an amount: "1.021,90" (decimal comma).
std::string amountBoxText(const Decimal& amount);

} // namespace ludramek
