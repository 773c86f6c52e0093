// Converting local amounts into the reference unit and the currencies, and
// the fit of an amount into a money field.
#include "data/money.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

Decimal dec(const char* text) { return *Decimal::parse(text); }

TEST(Money, ConversionCutsTheQuotientBeforeRounding) {
    struct Case {
        const char* amount;
        Conversion conversion;
        const char* expected;
    };
    const Case cases[] = {
        {"100.00", {.divisor = dec("3.00")}, "33.33"},
        {"100.00", {.divisor = dec("3.00"), .adjustment = dec("-0.50")}, "32.83"},
        {"100.00", {.divisor = dec("3.00"), .adjustment = dec("0.01")}, "33.34"},   // 33.333 + 0.01
        {"1.00", {.divisor = dec("3.00")}, "0.33"},
        {"1000.00", {.divisor = dec("30.00"), .adjustment = dec("-0.05")}, "33.28"},
        {"365.00", {.divisor = dec("36.50")}, "10.00"},
        {"100.00", {.divisor = dec("36.50"), .adjustment = dec("0.05")}, "2.79"},    // 2.739 + 0.05 rounds up
        {"100.00", {.divisor = dec("36.50"), .adjustment = dec("-0.05")}, "2.69"},
        {"-10.00", {.divisor = dec("1.00"), .adjustment = dec("-0.05")}, "-10.05"},  // halves and signs away from zero
        // The second currency: the cut quotient times its factor.
        {"1.00", {.divisor = dec("3.00"), .factor = dec("300.00")}, "99.90"},
        {"100.00", {.divisor = dec("3.00"), .factor = dec("2.00")}, "66.67"},
        {"100.00", {.divisor = dec("36.50"), .factor = dec("40.05")}, "109.70"},
        {"10.00", {.divisor = dec("3.00"), .factor = dec("16.50")}, "54.99"},
        {"100.00", {.divisor = dec("3.00"), .factor = dec("2.00"), .adjustment = dec("0.01")}, "66.68"},
        // Nothing to convert with: zero, the adjustment not added.
        {"100.00", {.divisor = dec("0")}, "0.00"},
        {"100.00", {.divisor = dec("0.00"), .adjustment = dec("1.00")}, "0.00"},
        {"100.00", {.divisor = dec("0"), .factor = dec("2.00")}, "0.00"},
        {"100.00", {.divisor = dec("3.00"), .factor = dec("0")}, "0.00"},
    };
    for (const Case& c : cases) {
        const Decimal got = convertedAmount(dec(c.amount), c.conversion);
        EXPECT_EQ(got.scale(), 2) << c.amount << " / " << c.conversion.divisor.toString();
        EXPECT_EQ(got.toString(), c.expected) << c.amount << " / " << c.conversion.divisor.toString();
    }
}

TEST(Money, AnAmountFitsWhenNoIntegerDigitIsLost) {
    EXPECT_TRUE(fitsDigits(dec("99999999999.99")));
    EXPECT_TRUE(fitsDigits(dec("-99999999999.99")));
    EXPECT_FALSE(fitsDigits(dec("100000000000.00")));
    EXPECT_FALSE(fitsDigits(dec("364999999963.50")));   // 9,999,999,999 at 36.50
    EXPECT_TRUE(fitsDigits(dec("999999999.99"), 9));
    EXPECT_FALSE(fitsDigits(dec("1234567890.00"), 9));
}

} // namespace
} // namespace ludramek
