/*
 * Pins down the text conversions with literal samples: decoding of both encodings, caption
 * clean-up, access keys and single-character codes. The cases need no window and share nothing, so
 * they can run in any order.
 */
#include "app/qt/qt_text.h"
#include <gtest/gtest.h>

namespace ludramek::qt {
namespace {

TEST(QtText, ModelTextIsUtf8AndStrayWindows1252BytesStillRead) {
    // "C\xF3" and "digo" are separate literals because a hex escape takes in every hex digit after
    // it, and "d" is one. The empty case holds since a null QString equals an empty one.
    struct Case { std::string model; QString shown; };
    const Case cases[] = {
        {"Código", QStringLiteral("Código")},                   // UTF-8, as forms keep it
        {"C\xF3" "digo", QStringLiteral("Código")},              // a record's bytes handed on unconverted
        {"A\xF1" "o \x80", QStringLiteral("Año €")},
        {"", QString()},
        {"\xC3", QStringLiteral("Ã")},                          // a cut UTF-8 sequence is Windows-1252
    };
    for (const auto& c : cases) EXPECT_EQ(fromModel(c.model), c.shown) << c.model;
    EXPECT_EQ(toModel(QStringLiteral("Año")), "Año");
}

TEST(QtText, CaptionsAccessKeysAndTrailingBlanks) {
    EXPECT_EQ(captionText("&MESAS\r\n(F2)"), QStringLiteral("&MESAS\n(F2)"));
    EXPECT_EQ(captionText("PRECIO SAL\xD3N        "), QStringLiteral("PRECIO SALÓN"));
    // Only trailing blanks go: the one before "Ctrl+F4" stays.
    EXPECT_EQ(captionText("DIVIDIR \nMESA  \n Ctrl+F4"), QStringLiteral("DIVIDIR\nMESA\n Ctrl+F4"));
    EXPECT_EQ(withoutAccessMarks(QStringLiteral("&Salir && volver")), QStringLiteral("Salir & volver"));
    EXPECT_EQ(accessKey(QStringLiteral("&aceptar")), QChar('A'));
    EXPECT_EQ(accessKey(QStringLiteral("A && B")), QChar());
    // A final "&" has no letter after it, so there is no key.
    EXPECT_EQ(accessKey(QStringLiteral("fin&")), QChar());
}

TEST(QtText, TypedCharactersHaveTheirWindows1252Codes) {
    EXPECT_EQ(charCode(QChar('a')), 'a');
    EXPECT_EQ(charCode(QChar(0x00F1)), 0xF1);   // ñ
    EXPECT_EQ(charCode(QChar(0x20AC)), 0x80);   // €
    EXPECT_EQ(charCode(QChar('?')), '?');
    EXPECT_EQ(charCode(QChar(0x4E2D)), -1);     // no Windows-1252 form
    EXPECT_EQ(codeChar(0xD1), QChar(0x00D1));
}

} // namespace
} // namespace ludramek::qt
