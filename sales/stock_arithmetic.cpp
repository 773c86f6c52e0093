/*
 * Computes exactly first and cuts digits last.
 */
#include "sales/stock_arithmetic.h"

namespace ludramek {

Decimal recipeQuantityUsed(const Decimal& sold, const Decimal& perUnit) {
    return (sold * perUnit).abs().fitted(7, 3);
}

Decimal productStockAfter(const Decimal& stock, const Decimal& sold) {
    const Decimal after = (stock - sold).truncated(2);
    // A result such as -0.005 cuts to zero and must not keep its minus.
    return after.isZero() ? Decimal(0, 2) : after;
}

} // namespace ludramek
