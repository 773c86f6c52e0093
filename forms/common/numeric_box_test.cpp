/*
 * Checks both directions with tables of cases: amounts to box text, and typed text to an amount or
 * to no value. The refused texts sit in the same table as the accepted ones, marked by an empty
 * expected value.
 */
#include "forms/common/numeric_box.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

TEST(NumericBox, ShowsAmountsWithGroupingAndDecimalComma) {
    const struct {
        Decimal value;
        const char* text;
    } cases[] = {
        {money(123456789), "1.234.567,89"},
        {money(0), "0,00"},
        {money(50), "0,50"},
        {money(99999999999), "999.999.999,99"},   // more than seven integer digits stay whole
        {money(-1234), "-12,34"},
        {Decimal(12345, 3), "12,34"},             // decimals beyond the box are cut
    };
    for (const auto& c : cases) EXPECT_EQ(numericBoxText(c.value), c.text) << c.text;
}

TEST(NumericBox, ReadsTypedText) {
    const struct {
        const char* text;
        std::optional<Decimal> value;
    } cases[] = {
        {"1.234.567,89", money(123456789)},
        {"1234567,89", money(123456789)},
        {" 36,5 ", Decimal(365, 1)},
        {"36.5", Decimal(365, 1)},
        {"36.50", money(3650)},
        {"1.234", Decimal::integer(1234)},        // a point before three digits groups
        {"-7,25", money(-725)},
        {",5", Decimal(5, 1)},
        {"", money(0)},
        {"   ", money(0)},
        {"12a", std::nullopt},
        {"1,2,3", std::nullopt},
        {"12.34.56", std::nullopt},
        {"1.2345,00", std::nullopt},
        {",", std::nullopt},
        {"-", std::nullopt},
    };
    for (const auto& c : cases) {
        // Names the typed text in any failure message of this pass.
        SCOPED_TRACE(c.text);
        auto v = parseNumericBox(c.text);
        // Stops the test on a mismatch, so the dereferences below happen only when both sides hold
        // a value. For refused texts both are empty and nothing more is compared.
        ASSERT_EQ(v.has_value(), c.value.has_value());
        if (v) {
            EXPECT_EQ(*v, *c.value);
        }
    }
}

} // namespace
} // namespace ludramek
