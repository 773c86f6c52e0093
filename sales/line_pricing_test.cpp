/*
 * Checks the pricing arithmetic and the order totals with literal figures, many of them at points
 * where cutting and rounding give different cents. Decimals are written as text and parsed, so no
 * binary fraction enters the comparison. The tests call the functions directly and need no store,
 * station or clock.
 */
#include "sales/line_pricing.h"
#include "sales/order_totals.h"
#include <gtest/gtest.h>

namespace ludramek {
namespace {

// The literal must parse: the result is dereferenced without a check.
Decimal d(const char* s) { return *Decimal::parse(s); }

TEST(LinePricing, OpenPriceDerivesTheBaseWithTheTwoDecimalFactor) {
    // An empty vat means that no price with VAT is expected back.
    struct Case { const char* typed; const char* rate; bool withVat; const char* base; const char* vat; } cases[] = {
        {"116.00", "16.00", true, "100.00", "116.00"},
        {"9.00", "16.00", true, "7.75", "9.00"},
        {"10.00", "12.50", true, "8.92", "10.00"},   // factor 1.12, not 1.125
        {"5.00", "8.00", true, "4.62", "5.00"},
        {"0.01", "16.00", true, "0.00", "0.01"},
        {"7.00", "0.00", true, "7.00", "7.00"},
        {"116.00", "16.00", false, "116.00", ""},     // stored price with VAT stays
    };
    for (const Case& c : cases) {
        OpenPrice p = openPrice(d(c.typed), d(c.rate), c.withVat);
        EXPECT_EQ(p.base, d(c.base)) << c.typed;
        EXPECT_EQ(p.withVat.has_value(), *c.vat != 0) << c.typed;
        if (p.withVat) {
            EXPECT_EQ(*p.withVat, d(c.vat));
        }
    }
}

TEST(LinePricing, TableDiscountAndSurchargeCutAtEachStep) {
    // The amount 1.25125 is cut to 1.2512 before it is taken off or added, giving 8.7588 here and
    // 11.2612 below.
    EXPECT_EQ(*discounted(d("10.01"), d("12.50")), d("8.75"));
    EXPECT_EQ(*surcharged(d("10.01"), d("12.50")), d("11.26"));
    // 0.10 less 0.0333 is 0.0667, cut to 0.06 where rounding would give 0.07.
    EXPECT_EQ(*discounted(d("0.10"), d("33.33")), d("0.06"));
    // The surcharge works on the discounted 90.00, so the two do not cancel out: 90.00 + 9.00.
    EXPECT_EQ(*surcharged(*discounted(d("100.00"), d("10.00")), d("10.00")), d("99.00"));
    EXPECT_EQ(*discounted(d("100.00"), d("100.00")), d("0.00"));
    EXPECT_EQ(*discounted(d("100.00"), d("250.00")), d("0.00"));     // never negative
    EXPECT_FALSE(surcharged(d("99999999999.00"), d("10.00")));       // does not fit: refused
    EXPECT_EQ(symbolicWithVat(d("16.00")), d("0.01"));
}

TEST(LinePricing, ForeignAndCurrencyOnePrices) {
    EXPECT_EQ(*baseFromCurrency1(d("11.60"), d("36.50"), d("16.00")), d("365.00"));
    EXPECT_EQ(*convertedBase(d("0"), d("10.00"), d("36.50"), d("16.00"), true), d("314.66"));
    // The divisor is 1.123, and 365.00 / 1.123 is 325.022. With the two-decimal 1.12 it would be
    // 325.89.
    EXPECT_EQ(*convertedBase(d("0"), d("10.00"), d("36.50"), d("12.34"), true), d("325.02"));
    EXPECT_EQ(*convertedBase(d("0"), d("10.00"), d("36.50"), d("0"), true), d("365.00"));
    EXPECT_EQ(*convertedBase(d("1.25"), d("0"), d("0.50"), d("16.00"), false), d("0.63"));
    EXPECT_EQ(*convertedBase(d("0.01"), d("0"), d("0.49"), d("16.00"), false), d("0.00"));
    EXPECT_EQ(vatDivisor3(d("16.75")), d("1.167"));
}

TEST(LinePricing, AmountsQuantitiesAndMinutes) {
    EXPECT_EQ(*lineAmount(d("0.125"), d("0.20")), d("0.03"));
    EXPECT_EQ(*lineAmount(d("3.000"), d("1.115")), d("3.35"));
    EXPECT_FALSE(lineAmount(d("99999.000"), d("99999999999.00")));
    EXPECT_EQ(componentQuantity(d("2.500"), d("0.333")), d("0.832"));
    EXPECT_EQ(componentQuantity(d("2.000"), d("1.500")), d("3.000"));
    // Times are plain integers, so leading zeros are absent: 2000 is 00:20:00 and 10000 is
    // 01:00:00. In the last case the exit is ten seconds earlier than the entry and counts as a
    // full day.
    struct Case { int entry, exit, minutes; } cases[] = {
        {225010, 231505, 25}, {234000, 2000, 40}, {101530, 101545, 0},
        {101530, 101530, 0},     // the same second: none, not a day
        {220000, 10000, 180}, {0, 130000, 780}, {101530, 101520, 1440},
    };
    for (const Case& c : cases) EXPECT_EQ(minutesBetween(c.entry, c.exit), c.minutes) << c.entry << " " << c.exit;
}

TEST(OrderTotals, ServiceVatRoundingCounters) {
    EXPECT_EQ(serviceCharge(d("1000.00"), d("200.00"), 10), d("80.00"));
    // 10 % of 10.05 is 1.005, which is cut to 1.00.
    EXPECT_EQ(serviceCharge(d("10.05"), d("0"), 10), d("1.00"));
    EXPECT_EQ(vatByRate({{d("16.00"), d("1234.56")}}), d("197.53"));
    // Several rates: each rate's base taxed at its own rate.
    EXPECT_EQ(vatByRate({{d("8.00"), d("100.00")}, {d("16.00"), d("100.00")}, {d("31.00"), d("10.05")}}),
              d("27.12"));
    // Totals go to the nearest hundred; the last one would need twelve integer digits and is
    // expected as 0.00.
    struct Case { const char* in; const char* out; } rounding[] = {
        {"1249.99", "1200.00"}, {"1250.00", "1300.00"}, {"1200.75", "1200.00"}, {"999.99", "1000.00"},
        {"49.99", "0.00"}, {"99999999950.00", "0.00"},
    };
    for (const Case& c : rounding) EXPECT_EQ(redondear(d(c.in)), d(c.out)) << c.in;
    EXPECT_EQ(nextCounter8(99999999), 0);
    EXPECT_EQ(nextCounter8(41), 42);
    OrderSums sums;
    sums.add(d("30.00"), d("16.00"), false);
    // 3 x 11.60 is 34.80 with VAT; less the 30.00 subtotal it leaves 4.80 of VAT.
    sums.addLineVat(d("3.000"), d("11.60"), d("30.00"));
    sums.add(d("5.00"), d("0"), true);
    EXPECT_EQ(sums.linesVat, d("4.80"));
    EXPECT_EQ(sums.exempt, d("5.00"));
    EXPECT_EQ(sums.noService, d("5.00"));
}

} // namespace
} // namespace ludramek
