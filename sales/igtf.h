// The IGTF, the tax on payments in foreign currency or with a payment form
// that carries it: what a payment is charged, what a payment must be to pay
// an amount with its own IGTF, and the pre-bill's total with IGTF (a fixed
// 3 %, in bolivars and in the first currency, rounded up to whole units when
// the company asks).
//
// The sums of the IGTF stored with the payments belong to their reports and
// to the close's figures.
#pragma once
#include "data/decimal.h"
#include "data/layouts/payment_entries.h"
#include "data/record.h"

#include <cstddef>

namespace ludramek {

// Whether payment entry `entry` (0..9) of `header` is charged IGTF: foreign
// currency 1, or a form whose APLICA-IGTF is 1, with a percentage.
bool chargesIgtf(const Record& header, const layout::PaymentEntries& entries, size_t entry);

// The IGTF of an amount: `percentage` of it, at most of the document
// `total`, rounded to 2 decimals (half up).
Decimal igtfOf(const Decimal& amount, const Decimal& total, const Decimal& percentage);

// The least amount (in cents) that, less its own IGTF at `percentage` of a
// document of `total`, still pays `missing`. A percentage of 100 or more
// leaves nothing to pay with: `missing` itself.
Decimal amountPayingWithIgtf(const Decimal& missing, const Decimal& total, const Decimal& percentage);

// The IGTF rate of the pre-bill's total with IGTF, in percent.
inline constexpr int kPreBillIgtfPercent = 3;

// An order total plus its IGTF at kPreBillIgtfPercent, rounded to cents and
// kept to 9 integer digits.
Decimal preBillTotalWithIgtf(const Decimal& total);

// A total with IGTF in the first currency (`factor1` bolivars a unit), cut
// to cents, without sign, 9 integer digits; rounded up to the next unit
// when `roundUp` (the company's REDONDEA-IGTF). A zero factor gives 0.
Decimal igtfTotalInCurrency(const Decimal& totalWithIgtf, const Decimal& factor1, bool roundUp);

// REDONDEARIGTF: cents of 03 or more go up to the next whole unit (nine
// integer digits, a carry out of them is lost); 00 to 02 stay.
Decimal roundIgtf(const Decimal& amount);

} // namespace ludramek
