/*
 * Checks how numbers become zoned digits, the last byte carrying the sign, and how a Record
 * applies a FileDef over one fixed-length buffer: typed fields, keys cut from byte ranges, and
 * bytes that belong to no field. The tests share one 24-byte layout, except the overflow test,
 * which declares its own. They compare exact bytes, so moving a field or changing its width means
 * recomputing the expected strings.
 */
#include "data/record.h"

#include <gtest/gtest.h>

using namespace ludramek;

namespace {

const Field CODE{"CODIGO", 1, 4};
const Field AMOUNT{"MONTO", 5, 8, FieldKind::Unsigned, 2};
const Field STOCK{"EXISTENCIA", 13, 5, FieldKind::Signed, 2};
const Field FLAG{"MARCA", 18, 1, FieldKind::Binary};
const Field SWITCH{"ACTIVO", 19, 1, FieldKind::Unsigned};
// Offsets count from zero. Byte 0 and bytes 20 to 23 belong to no field, which lets the tests see
// whether setters leave them alone. The second key joins two pieces, byte 19 followed by bytes 1
// and 2.
const FileDef kDef{"PRUEBA", 24, {{1, 4}, {19, 1, true, {{1, 2}}}},
                   {&CODE, &AMOUNT, &STOCK, &FLAG, &SWITCH}};

// The result is dereferenced unchecked, so `s` must be text that parses.
Decimal dec(std::string_view s) { return *Decimal::parse(s); }

} // namespace

TEST(Zoned, WritesAndReadsSignsInTheZoneOfTheLastDigit) {
    struct Case { const char* value; bool isSigned; const char* bytes; };
    const Case cases[] = {
        {"1.23", true, "0012C"},     // 0x43: digit 3 + 0x10
        {"-1.23", true, "0012S"},    // 0x53: digit 3 + 0x20
        {"0", true, "0000@"},
        {"-0.001", true, "0000@"},   // truncates to zero, which is positive
        {"-999.99", true, "9999Y"},
        {"1.23", false, "00123"},
        {"-1.23", false, "00123"},   // an unsigned field takes the magnitude
        {"1234.567", false, "23456"},// excess integer digits dropped, decimals cut
    };
    for (const Case& c : cases) {
        char out[6] = {};
        writeZoned(out, 5, 2, c.isSigned, dec(c.value));
        EXPECT_EQ(std::string(out, 5), c.bytes) << c.value;
        Decimal back = readZoned(c.bytes, 2, c.isSigned);
        // The value read back has lost what five digits with two decimals can't hold: 1234.567 is
        // cut to 1234.56, then to 234.56.
        Decimal expected = dec(c.value).truncated(2).dropHighDigits(3);
        if (!c.isSigned) expected = expected.abs();
        EXPECT_EQ(back, expected) << c.bytes;
    }
}

TEST(Zoned, ReadsLowFourBitsOfEachByte) {
    EXPECT_EQ(readZoned("00123", 2, true), dec("1.23"));   // a plain digit is positive
    EXPECT_EQ(readZoned("     ", 0, false), dec("0"));
    EXPECT_EQ(readZoned("  1A", 0, false), dec("11"));
    // P is 0x50: digit 0 in the low four bits, negative zone in the high ones, so the digits are
    // 00010.
    EXPECT_EQ(readZoned("0001P", 0, true), dec("-10"));
    // Wider than 64 bits hold.
    EXPECT_EQ(readZoned("1234567890123456789012345", 5, false), dec("12345678901234567890.12345"));
    EXPECT_EQ(readZoned("123456789012345678R", 0, true), dec("-1234567890123456782"));
}

TEST(Record, StartsBlankWithZeroNumbers) {
    Record r(kDef);
    // The explicit length keeps the bytes after the embedded NUL, where a plain literal would end.
    EXPECT_EQ(r.bytes(), std::string_view(" "
                                          "    "
                                          "00000000"
                                          "0000@"
                                          "\0"
                                          "0"
                                          "    ", 24));
    r.setText(CODE, "ABCDEFG");
    r.setNum(AMOUNT, dec("12.5"));
    r.setNum(STOCK, dec("-3"));
    r.clear();
    EXPECT_EQ(r.trimmed(CODE), "");
    EXPECT_TRUE(r.num(AMOUNT).isZero());
    EXPECT_EQ(r.text(STOCK), "0000@");
}

TEST(Record, TypedAccessorsKeepTheReserve) {
    // The literal is split after \x01 because the hex escape would otherwise take in the following
    // 1. STOCK holds 0001R, where R is a negative 2, hence -0.12.
    Record r(kDef, std::string("*XY  000012500001R\x01" "1RSVX", 24));
    EXPECT_EQ(r.text(CODE), "XY  ");
    EXPECT_EQ(r.trimmed(CODE), "XY");
    EXPECT_EQ(r.num(AMOUNT), dec("12.50"));
    EXPECT_EQ(r.num(STOCK), dec("-0.12"));
    EXPECT_EQ(r.sw(SWITCH), 1);

    r.setText(CODE, "LONGER");
    r.setNum(AMOUNT, 7);
    r.setNum(STOCK, dec("12.345"));
    EXPECT_EQ(r.bytes(), std::string_view("*LONG000007000123D\x01" "1RSVX", 24));
    EXPECT_EQ(kDef.field("EXISTENCIA"), &STOCK);
    EXPECT_EQ(kDef.field("NADA"), nullptr);
}

TEST(Record, SwitchReadsBlankAndNonDigitsAsZero) {
    Record r(kDef);
    // X is 0x58, whose low four bits are 8, yet sw() gives 0: it doesn't decode bytes as readZoned
    // does.
    for (auto [byte, value] : {std::pair{' ', 0}, {'1', 1}, {'0', 0}, {'X', 0}}) {
        r.put(SWITCH.offset, std::string(1, byte));
        EXPECT_EQ(r.sw(SWITCH), value) << byte;
    }
}

TEST(Record, ExtractsKeysAndAdoptsBytesAtItsLength) {
    Record r(kDef);
    r.assign("*ABCD");
    EXPECT_EQ(r.bytes().size(), 24u);
    EXPECT_EQ(r.key(0), "ABCD");
    r.put(SWITCH.offset, "7");
    EXPECT_EQ(r.key(1), "7AB");
    EXPECT_EQ(kDef.keys[1].totalLength(), 3);
    EXPECT_EQ(r.key(5), "");
    r.assign(std::string(30, 'Z'));
    EXPECT_EQ(r.bytes(), std::string(24, 'Z'));
    // A range running past the end gives only the bytes that exist, here 22 and 23.
    EXPECT_EQ(r.at(22, 5), "ZZ");
    EXPECT_EQ(r.at(40, 2), "");
}

TEST(Record, AValueTooLargeForItsFieldIsRefusedNeverCut) {
    static constexpr Field AMOUNT{"PAGO-MONTO", 0, 13, FieldKind::Signed, 2};
    static const FileDef def{"PAGOS", 13, {{0, 1}}, {&AMOUNT}};
    Record r(def);
    r.setNum(AMOUNT, Decimal::parse("9999999999.99").value());
    const std::string before(r.bytes());
    // 9,999,999,999 in a currency at 36.50: twelve integer digits in eleven.
    const Decimal converted = Decimal::parse("364999999963.50").value();
    EXPECT_FALSE(fitsField(AMOUNT, converted));
    // Only integer digits decide the fit: eleven are allowed, and the third decimal doesn't count.
    EXPECT_TRUE(fitsField(AMOUNT, Decimal::parse("-99999999999.999").value()));
    try {
        r.setNum(AMOUNT, converted);
        ADD_FAILURE() << "the value was stored as " << r.num(AMOUNT).toString();
    } catch (const FieldOverflow& e) {
        EXPECT_STREQ(e.what(), "Monto excede el tamaño del campo PAGO-MONTO!");
    }
    // The refusal must come before any byte is written, so the earlier amount survives.
    EXPECT_EQ(r.bytes(), before);
}
