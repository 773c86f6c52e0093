/*
 * Converts amounts and tests whether they fit a field, in Decimal throughout.
 */
#include "data/money.h"

namespace ludramek {

Decimal convertedAmount(const Decimal& amount, const Conversion& c) {
    const std::optional<Decimal> quotient = Decimal::divide(amount, c.divisor, 3, false);
    if (!quotient) return Decimal(0, 2);
    return (*quotient * c.factor + c.adjustment).rounded(2);
}

bool fitsDigits(const Decimal& v, int integerDigits) {
    // Equal only when no high digit was lost: 100000000000.00 cut to 11 digits becomes 0.00.
    return v.abs().dropHighDigits(integerDigits) == v.abs();
}

} // namespace ludramek
