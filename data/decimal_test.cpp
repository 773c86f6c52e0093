/*
 * Checks Decimal through literal text: d() parses a literal, the tests compute with it and compare
 * mostly the text that toString() gives, so a result's scale is checked along with its value.
 * Where the value alone matters, two decimals are compared, since that comparison ignores scale.
 * The tables mix positive and negative inputs because cutting goes toward zero and rounding a half
 * goes away from it.
 */
#include "data/decimal.h"

#include <gtest/gtest.h>

using ludramek::Decimal;

namespace {

// For text that parses: the optional is dereferenced without a check, so the texts to be refused
// go to Decimal::parse itself.
Decimal d(std::string_view text) { return *Decimal::parse(text); }

} // namespace

TEST(Decimal, ParsesPointOrCommaAndRefusesAnythingElse) {
    EXPECT_EQ(d("123").toString(), "123");
    EXPECT_EQ(d("-1.5").toString(), "-1.5");
    EXPECT_EQ(d("0,25").toString(), "0.25");
    EXPECT_EQ(d("+007.050").toString(), "7.050");
    for (const char* bad : {"", "-", ".", "1.2.3", "1,2.3", "12a", "1 2", "--1"})
        EXPECT_FALSE(Decimal::parse(bad).has_value()) << bad;
}

// Cutting -0.004 to two decimals leaves zero units, which carry no sign, so the text is 0.00 and
// not -0.00. 1.5 at three decimals just gains zeros.
TEST(Decimal, TruncatesTowardZeroAndRoundsHalfAwayFromZero) {
    struct Case { const char* value; int scale; const char* cut; const char* rounded; };
    const Case cases[] = {
        {"197.5296", 2, "197.52", "197.53"},
        {"2.345", 2, "2.34", "2.35"},
        {"2.344", 2, "2.34", "2.34"},
        {"-2.345", 2, "-2.34", "-2.35"},
        {"-0.004", 2, "0.00", "0.00"},
        {"0.995", 2, "0.99", "1.00"},
        {"1.5", 3, "1.500", "1.500"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(d(c.value).truncated(c.scale).toString(), c.cut) << c.value;
        EXPECT_EQ(d(c.value).rounded(c.scale).toString(), c.rounded) << c.value;
    }
}

// Products are exact and the division alone drops digits: 1234.56 x 16.00 / 100 is 197.5296, which
// rounds to 197.53, while 10.05 x 10 / 100 is 1.005, cut to 1.00 where rounding would give 1.01.
TEST(Decimal, OrderTotalsComputeAsTheOrderScreenDoes) {
    const Decimal hundred = Decimal::integer(100);
    // Service charge is cut: 10,05 at 10 % gives 1,00.
    EXPECT_EQ(Decimal::divide(d("10.05") * Decimal::integer(10), hundred, 2, false)->toString(), "1.00");
    // VAT is rounded: base 1.234,56 at 16,00 % gives 197,53.
    EXPECT_EQ(Decimal::divide(d("1234.56") * d("16.00"), hundred, 2, true)->toString(), "197.53");
    // Line VAT from the price with VAT: 3,000 x 11,60 - 30,00 = 4,80.
    EXPECT_EQ((d("3.000") * d("11.60") - d("30.00")).rounded(2).toString(), "4.80");
    // Divisor of a price with VAT at 16,00 %: (100 + 16,00) / 100 cut to 3 decimals.
    EXPECT_EQ(Decimal::divide(hundred + d("16.00"), hundred, 3, false)->toString(), "1.160");
    // Service 1.000,00 of which 200,00 carries none: 100,00 - 20,00.
    auto charge = *Decimal::divide(d("1000.00") * Decimal::integer(10), hundred, 2, false) -
                  *Decimal::divide(d("200.00") * Decimal::integer(10), hundred, 2, false);
    EXPECT_EQ(charge, d("80"));
}

// The scale counts the quotient's decimals, whatever the operands have: 1234.5678 / 0.01 is
// 123456.78, cut to 123456 at scale 0.
TEST(Decimal, DividesToTheNamedScale) {
    struct Case { const char* a; const char* b; int scale; bool round; const char* result; };
    const Case cases[] = {
        {"10", "3", 2, false, "3.33"},
        {"20", "3", 2, true, "6.67"},
        {"-20", "3", 2, true, "-6.67"},
        {"20", "-3", 2, false, "-6.66"},
        {"1", "7", 18, false, "0.142857142857142857"},
        {"1234.5678", "0.01", 0, false, "123456"},
        {"100.00", "35.50", 3, false, "2.816"},
        {"5", "0.003", 1, true, "1666.7"},
    };
    for (const Case& c : cases) {
        auto q = Decimal::divide(d(c.a), d(c.b), c.scale, c.round);
        ASSERT_TRUE(q.has_value());
        EXPECT_EQ(q->toString(), c.result) << c.a << " / " << c.b;
    }
    EXPECT_FALSE(Decimal::divide(d("1"), d("0.00"), 2, true).has_value());
}

TEST(Decimal, DropsIntegerDigitsBeyondAField) {
    EXPECT_EQ(d("12345678901234.56").dropHighDigits(11).toString(), "45678901234.56");
    EXPECT_EQ((d("99999999") + Decimal::integer(1)).dropHighDigits(8).toString(), "0");
    EXPECT_EQ(d("-1234.5").dropHighDigits(3).toString(), "-234.5");
    EXPECT_EQ(d("12.5").dropHighDigits(5).toString(), "12.5");
    EXPECT_EQ(d("123456789012.345").fitted(11, 2).toString(), "23456789012.34");
    // Rounding comes before the digits are dropped: the value becomes 100000000000.00, whose
    // twelfth integer digit does not fit, and 0.00 is left.
    EXPECT_EQ(d("99999999999.995").fitted(11, 2, true).toString(), "0.00");
    EXPECT_EQ(d("-7.125").fitted(1, 2, true).toString(), "-7.13");
}

TEST(Decimal, ArithmeticAndComparisonIgnoreScale) {
    EXPECT_EQ(d("1.50"), d("1.5"));
    EXPECT_LT(d("1.5"), d("1.51"));
    EXPECT_LT(d("-1"), d("0.00"));
    EXPECT_EQ((d("0.1") + d("0.20")).toString(), "0.30");
    EXPECT_EQ((d("1.25") * d("1.5")).toString(), "1.875");
    // Products keep at most 18 decimals.
    EXPECT_EQ((d("0.0000000001") * d("0.0000000015")).scale(), Decimal::kMaxScale);
    EXPECT_EQ(d("-12.99").toInt(), -12);
    EXPECT_EQ(d("-0.05").toString(), "-0.05");
    EXPECT_EQ(Decimal(0, 2).toString(), "0.00");
    EXPECT_EQ(d("1.239").unitsAt(2), 123);
    EXPECT_EQ(d("1.2").unitsAt(3), 1200);
}
