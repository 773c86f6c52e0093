// The printed number pictures, with the amounts the printouts are known by.
#include "printing/templates/printed_values.h"

#include <gtest/gtest.h>

namespace ludramek::printing {
namespace {

// The text must be a number that Decimal::parse accepts, since the result is dereferenced at once.
Decimal dec(const char* text) { return *Decimal::parse(text); }

TEST(PrintedValues, PicturesCutToTheirDigitsAndKeepTheirWidths) {
    struct Case {
        std::string got, expected;
    };
    // Expected texts carry their full width, the sign position included. 1234567890.12 has ten
    // integer digits: the normal picture keeps nine and loses the leading 1, the wide one prints
    // all ten. 12.349 gives 12.34 because decimals are cut, and 0.500 as a whole quantity gives
    // fifteen blanks because its integer part is zero.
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
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

} // namespace
} // namespace ludramek::printing
