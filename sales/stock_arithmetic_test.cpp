/*
 * Checks the cutting, sign and overflow rules of the two stock calculations on decimal literals,
 * so that no binary rounding enters the expected values.
 */
#include "sales/stock_arithmetic.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

// The parse result is used unchecked, so s must be a valid decimal.
Decimal d(const char* s) { return *Decimal::parse(s); }

TEST(StockArithmetic, RecipeQuantityIsCutToThreeDecimalsWithoutSign) {
    struct Case {
        const char* sold;
        const char* perUnit;
        const char* used;
    };
    const Case cases[] = {
        {"2.500", "0.150", "0.375"},
        {"0.333", "0.333", "0.110"},     // 0.110889 cut, not rounded
        {"2.000", "-0.100", "0.200"},    // the sign is dropped (invoicing refuses such recipes)
        {"99999.999", "9999.999", "9999890.000"},  // 999999890.000001: 7 integer digits remain
        {"1.000", "0.000", "0.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sold) + " x " + c.perUnit);
        EXPECT_EQ(recipeQuantityUsed(d(c.sold), d(c.perUnit)), d(c.used));
    }
}

// In the first case 10.00 less 0.255 is 9.745, cut to 9.74. The second shows that stock may fall
// below zero.
TEST(StockArithmetic, ProductStockIsCutTowardZeroToTwoDecimals) {
    struct Case {
        const char* stock;
        const char* sold;
        const char* after;
    };
    const Case cases[] = {
        {"10.00", "0.255", "9.74"},
        {"0.00", "1.500", "-1.50"},
        {"0.50", "0.500", "0.00"},
        {"-1.00", "0.255", "-1.25"},     // -1.255 cut toward zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stock) + " - " + c.sold);
        const Decimal after = productStockAfter(d(c.stock), d(c.sold));
        EXPECT_EQ(after, d(c.after));
        // The sign is tested apart because equality of value need not tell a negative zero from a
        // positive one.
        EXPECT_FALSE(after.isNegative() && after.isZero());
    }
}

} // namespace
} // namespace ludramek
