/*
 * Checks the conversions in both directions, the upper-casing and the padding and trimming against
 * literal bytes, malformed UTF-8 included.
 */
#include "data/text1252.h"

#include <gtest/gtest.h>

using namespace ludramek;

TEST(Text1252, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(char(b));
    std::string utf8 = cp1252ToUtf8(all);
    EXPECT_TRUE(isValidUtf8(utf8));
    EXPECT_EQ(utf8ToCp1252(utf8), all);
}

TEST(Text1252, MapsTheLettersAndSymbolsOfTheRecords) {
    struct Case { const char* cp1252; const char* utf8; };
    // The literal "\x93" "a\x94" is split because a hex escape would otherwise take in the 'a' as
    // another digit.
    const Case cases[] = {
        {"\x80", "€"}, {"\xF1", "ñ"}, {"\xD1", "Ñ"}, {"\xE1\xE9\xED\xF3\xFA", "áéíóú"},
        {"Descripci\xF3n", "Descripción"}, {"\x93" "a\x94", "“a”"}, {"\x8A\x9F", "ŠŸ"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp1252ToUtf8(c.cp1252), c.utf8);
        EXPECT_EQ(utf8ToCp1252(c.utf8), c.cp1252);
    }
    // The three bytes of the character give one '?', not three.
    EXPECT_EQ(utf8ToCp1252("a日b"), "a?b");
    EXPECT_EQ(utf8ToCp1252("a\xC3"), "a?");          // cut sequence
    EXPECT_EQ(utf8ToCp1252("\xC0\xAF"), "?");          // overlong form
    EXPECT_FALSE(isValidUtf8("Descripci\xF3n"));
}

TEST(Text1252, UpperCaseIncludesAccentedLetters) {
    // ß and ÷ must come back unchanged.
    EXPECT_EQ(upper1252(utf8ToCp1252("ñandú café ÿ šœ ß ÷")), utf8ToCp1252("ÑANDÚ CAFÉ Ÿ ŠŒ ß ÷"));
}

TEST(Text1252, PadsAndTrims) {
    EXPECT_EQ(padRight("AB", 4), "AB  ");
    EXPECT_EQ(padRight("ABCDEF", 4), "ABCD");
    EXPECT_EQ(padRight("7", 3, '0'), "700");
    // The length is given because the literal holds a NUL, where a plain conversion would stop.
    EXPECT_EQ(trimRight(std::string_view("AB \0 ", 5)), "AB");
    EXPECT_EQ(trim("  A B  "), "A B");
    EXPECT_EQ(trim("    "), "");
}
