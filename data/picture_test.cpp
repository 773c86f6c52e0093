/*
 * Checks number editing against exact expected texts, blanks included. One test runs a table of
 * values and pictures through the form without the blank-when-zero flag; the other covers that
 * flag and the trimmed screen amount.
 */
#include "data/picture.h"

#include <gtest/gtest.h>

using namespace ludramek;

namespace {

struct Case {
    const char* value;
    const char* picture;
    DecimalMark mark;
    const char* shown;
};

constexpr auto C = DecimalMark::Comma;
constexpr auto P = DecimalMark::Point;

// The mark decides how a picture is read: in "ZZZ.ZZZ" with C the point groups six integer digits,
// while in "ZZZZ.ZZZ" with P it starts three decimals. Cutting comes before the sign:
// -1000000000.00 in nine integer positions loses its leading 1, leaving zero without a minus.
const Case kCases[] = {
    // Screens: decimal comma.
    {"1234.5", "ZZ.ZZZ.ZZZ.ZZ9,99", C, "         1.234,50"},
    {"0", "ZZ.ZZZ.ZZZ.ZZ9,99", C, "             0,00"},
    {"12345678901234.56", "ZZ.ZZZ.ZZZ.ZZ9,99", C, "45.678.901.234,56"},
    {"-1234567.891", "Z.ZZZ.ZZ9,99", C, "1.234.567,89"},
    {"-1234567.89", "Z.ZZZ.ZZ9,99-", C, "1.234.567,89-"},
    {"1.5", "ZZZ9,999", C, "   1,500"},
    {"1234.567", "ZZZ.ZZZ", C, "  1.234"},
    {"0", "ZZZ.ZZZ", C, "       "},
    {"0.05", "ZZZ.ZZZ.ZZZ,ZZ", C, "           ,05"},
    {"0", "ZZZ.ZZZ.ZZZ,ZZ", C, "              "},
    {"0.5", "ZZ,99", C, "  ,50"},
    {"-5", "-ZZZ9,99", C, "-   5,00"},
    {"5", "-ZZZ9,99", C, "    5,00"},
    {"5", "+ZZ9", C, "+  5"},
    {"7", "999", C, "007"},
    {"1234", "999", C, "234"},
    {"0", "ZZ9", C, "  0"},
    {"20240305", "ZZZZZZZZ", C, "20240305"},
    // Printed documents: decimal point.
    {"-1234.5", "ZZZ,ZZZ,ZZ9.99-", P, "      1,234.50-"},
    {"1234.5", "ZZZ,ZZZ,ZZ9.99-", P, "      1,234.50 "},
    {"1234.5", "ZZ,ZZZ,ZZZ,ZZ9.99", P, "         1,234.50"},
    {"12345678.9", "ZZZZ,ZZ9.99", P, "2345,678.90"},
    {"0.5", "ZZZZ,ZZ9.99", P, "       0.50"},
    {"-3", "ZZZZ,ZZ9.99", P, "       3.00"},
    {"0.5", "ZZZZZ.999", P, "     .500"},
    {"3", "ZZZZZ.999", P, "    3.000"},
    {"0.5", "ZZZZ.ZZZ", P, "    .500"},
    {"12", "ZZZZ.ZZZ", P, "  12.000"},
    {"12.5", "ZZZZZ,ZZZ.ZZ", P, "       12.50"},
    {"0.25", "ZZZZZ,ZZZ.ZZ", P, "         .25"},
    {"-1234", "ZZ,ZZZ,ZZZ,ZZZ-", P, "         1,234-"},
    {"0.5", "ZZ,ZZZ,ZZZ,ZZZ-", P, "               "},
    {"2.500", "ZZ,ZZZ,ZZ9.99-", P, "         2.50 "},
    {"-0.001", "ZZZ,ZZZ,ZZ9.99-", P, "          0.00 "},
    {"-1000000000.00", "ZZZ,ZZZ,ZZ9.99-", P, "          0.00 "},
    {"12.3456", "ZZ,ZZZ,ZZ9.999", P, "        12.345"},
};

} // namespace

TEST(Picture, EditsEveryMaskTheSystemUses) {
    for (const Case& c : kCases) {
        // A new row's value must be text that Decimal::parse accepts, because the result is
        // dereferenced at once.
        std::string shown = editNumber(*Decimal::parse(c.value), c.picture, c.mark);
        EXPECT_EQ(shown, c.shown) << c.value << " in " << c.picture;
        // Also catches a row whose expected text was itself typed with the wrong width.
        EXPECT_EQ(shown.size(), std::string_view(c.picture).size());
    }
}

TEST(Picture, BlankWhenZeroAndTrimmedAmount) {
    // The 9s would print "     .000" here; only the flag blanks it.
    EXPECT_EQ(editNumber(Decimal(0, 3), "ZZZZZ.999", DecimalMark::Point, true), "         ");
    // 0.0004 is not zero, but three decimals cut it to zero, and the flag goes by the cut value.
    EXPECT_EQ(editNumber(Decimal(4, 4), "ZZZZZ.999", DecimalMark::Point, true), "         ");
    EXPECT_EQ(editNumber(Decimal(1, 3), "ZZZZZ.999", DecimalMark::Point, true), "     .001");
    EXPECT_EQ(editAmount(money(123450)), "1.234,50");
    EXPECT_EQ(editAmount(money(0)), "0,00");
    // The minus is lost, since the screen amount has no place for it.
    EXPECT_EQ(editAmount(money(-5)), "0,05");
}
