// The printed number pictures, dates, times and currency conversions, with
// the amounts the printouts are known by.
#include "printing/templates/printed_values.h"

#include <gtest/gtest.h>

namespace ludramek::printing {
namespace {

Decimal dec(const char* text) { return *Decimal::parse(text); }

TEST(PrintedValues, PicturesCutToTheirDigitsAndKeepTheirWidths) {
    struct Case {
        std::string got, expected;
    };
    const Case cases[] = {
        {printedAmount(dec("1234.5")), "      1,234.50 "},
        {printedAmount(dec("0")), "          0.00 "},
        {printedAmount(dec("-3.1")), "          3.10-"},
        {printedAmount(dec("1234567890.12")), "234,567,890.12 "},
        {printedAmount(dec("12.349")), "         12.34 "},
        {printedAmount(dec("1234567890.12"), AmountWidth::Wide), " 1,234,567,890.12 "},
        {printedWhole(dec("10")), "            10 "},
        {printedWhole(dec("0")), std::string(15, ' ')},
        {printedWhole(dec("-7.9")), "             7-"},
        {printedQuantity(dec("0.500"), QuantityForm::Whole), std::string(15, ' ')},
        {printedQuantity(dec("12345.678"), QuantityForm::Whole), "        12,345 "},
        {printedQuantity(dec("2.500"), QuantityForm::TwoDecimals), "         2.50 "},
        {printedQuantity(dec("1.255"), QuantityForm::TwoDecimals), "         1.25 "},
        {printedQuantity(dec("1.255"), QuantityForm::ThreeDecimals), "         1.255 "},
        {printedDate("20241231"), "31-12-2024"},
        {printedDate("20241231", '/'), "31/12/2024"},
        {printedTime("23595999"), "23:59:59"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(PrintedValues, ConversionsCutTheQuotientBeforeRounding) {
    struct Case {
        Decimal got;
        const char* expected;
    };
    const Case cases[] = {
        {convertedAmount(dec("100.00"), dec("3.00"), dec("0")), "33.33"},
        {convertedAmount(dec("100.00"), dec("3.00"), dec("-0.50")), "32.83"},
        {convertedAmount(dec("100.00"), dec("3.00"), dec("0.01")), "33.34"},
        {convertedAmount(dec("1.00"), dec("3.00"), dec("0")), "0.33"},
        {convertedAmount(dec("1000.00"), dec("30.00"), dec("-0.05")), "33.28"},
        {secondCurrencyAmount(dec("1.00"), dec("3.00"), dec("300.00")), "99.90"},
        {secondCurrencyAmount(dec("100.00"), dec("3.00"), dec("2.00")), "66.67"},
        {convertedAmount(dec("100.00"), dec("36.50"), dec("-0.05")), "2.69"},
        {secondCurrencyAmount(dec("100.00"), dec("36.50"), dec("40.05")), "109.70"},
        // Nothing to convert with: zero, never a failure.
        {convertedAmount(dec("100.00"), dec("0"), dec("1.00")), "0.00"},
        {secondCurrencyAmount(dec("100.00"), dec("0"), dec("2.00")), "0.00"},
        {secondCurrencyAmount(dec("100.00"), dec("3.00"), dec("0")), "0.00"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got.withScale(2).toString(), c.expected);
}

} // namespace
} // namespace ludramek::printing
