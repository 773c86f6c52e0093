// The amount boxes' text: every text read without refusing any, and what the
// system writes into a box read back as the same amount.
#include "forms/common/amount_text.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

Decimal m(const char* text) { return *Decimal::parse(text); }

TEST(Conversor, ReadsEveryTextWithoutRefusingAny) {
    struct Case {
        const char* text;
        const char* payment;   // 11 digits a group
        const char* cash;      // 10 digits a group
    };
    const Case cases[] = {
        {"", "0.00", "0.00"},
        {"5", "5.00", "5.00"},
        {"0005", "5.00", "5.00"},
        {"12,5", "12.50", "12.50"},
        {"12,349", "12.34", "12.34"},
        {"9,99999", "9.99", "9.99"},
        {"1.234,56", "1234.56", "1234.56"},
        {"12.5", "125.00", "125.00"},
        {"Bs 1.000", "1000.00", "1000.00"},
        {"1 2 3", "123.00", "123.00"},
        {"1,234,56", "1.23", "1.23"},
        {"15,", "15.00", "15.00"},
        {",5", "0.50", "0.50"},
        {"-12,50", "12.50", "12.50"},
        {"abc", "0.00", "0.00"},
        {"99999999999,99", "99999999999.99", "9999999999.99"},
        {"123456789012", "23456789012.00", "3456789012.00"},
        // A comma with too many digits after it cannot be scaled: 0.
        {"0,1234567890", "0.12", "0.00"},
        {"1,12345678901", "0.00", "0.00"},
        {"12345678901234567890123", "1234567890.00", "1234567890.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(conversor(c.text), m(c.payment));
        EXPECT_EQ(conversor(c.text, kCashScreenDigits), m(c.cash));
    }
}

TEST(Conversor, ReadsBackWhatTheSystemPutsIntoABox) {
    for (const char* v : {"0.00", "1021.90", "9.12", "99999999999.99"})
        EXPECT_EQ(conversor(amountBoxText(m(v))), m(v)) << v;
    EXPECT_EQ(amountBoxText(m("1021.90")), "1.021,90");
}

} // namespace
} // namespace ludramek
