// The IGTF of a payment, the amount that pays a rest with its own IGTF, and
// the pre-bill's total with IGTF, case by case.
#include "sales/igtf.h"

#include "data/layouts/facturas_t.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

namespace FT = layout::FACTURAS_T;

Decimal dec(const char* text) { return *Decimal::parse(text); }

TEST(Igtf, ChargedOnTheFirstCurrencyOrAFormThatCarriesItWithAPercentage) {
    struct Case {
        int kind, aplica;
        const char* percentage;
        bool charged;
    };
    const Case cases[] = {
        {7, 0, "3.00", true},    // currency 1 always
        {8, 1, "3.00", true},    // currency 2 when its form says so
        {4, 1, "2.00", true},    // any kind whose form carries it
        {8, 0, "3.00", false},
        {1, 0, "3.00", false},
        {7, 1, "0", false},      // no percentage, no IGTF
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.aplica) + "/" + c.percentage);
        Record h(FT::def);
        h.setNum(FT::PAGO.TIPO[3], c.kind);
        h.setNum(FT::PAGO.APLICA_IGTF[3], c.aplica);
        h.setNum(FT::PAGO.PORCENTAJE_IGTF[3], dec(c.percentage));
        EXPECT_EQ(chargesIgtf(h, FT::PAGO, 3), c.charged);
        EXPECT_FALSE(chargesIgtf(h, FT::PAGO, 2));
    }
}

TEST(Igtf, HalfUpToCentsOnTheAmountAtMostTheDocumentTotal) {
    struct Case {
        const char* amount;
        const char* total;
        const char* igtf;
    };
    const Case cases[] = {
        {"333.33", "1000.00", "10.00"},
        {"100.05", "1000.00", "3.00"},
        {"16.50", "1000.00", "0.50"},    // 0.495 up
        {"16.49", "1000.00", "0.49"},
        {"150.00", "100.00", "3.00"},    // capped: not 4.50
        {"0.00", "100.00", "0.00"},
    };
    for (const Case& c : cases) EXPECT_EQ(igtfOf(dec(c.amount), dec(c.total), dec("3.00")), dec(c.igtf)) << c.amount;
}

// What a payment that carries IGTF must be so that it pays the rest: what is
// left of it after its IGTF covers what is missing, by the least cent.
TEST(Igtf, AnAmountThatPaysTheRestWithItsOwnIgtf) {
    struct Case {
        const char* missing;
        const char* total;
        const char* percentage;
        const char* amount;
    };
    const Case cases[] = {
        {"600.00", "1000.00", "3.00", "618.56"},   // 618.55 leaves 599.99
        {"0.01", "1000.00", "3.00", "0.01"},
        {"97.00", "1000.00", "3.00", "100.00"},
        {"100.00", "1000.00", "100.00", "100.00"},   // nothing could pay it: the rest itself
        {"100.00", "1000.00", "0", "100.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.missing) + " at " + c.percentage);
        const Decimal amount = amountPayingWithIgtf(dec(c.missing), dec(c.total), dec(c.percentage));
        EXPECT_EQ(amount, dec(c.amount));
        if (dec(c.percentage) < dec("100")) {
            EXPECT_GE(amount - igtfOf(amount, dec(c.total), dec(c.percentage)), dec(c.missing));
            const Decimal less = amount - dec("0.01");
            EXPECT_LT(less - igtfOf(less, dec(c.total), dec(c.percentage)), dec(c.missing));
        }
    }
}

TEST(Igtf, RoundsUpFromThreeCents) {
    struct Case {
        Decimal got;
        const char* expected;
    };
    const Case cases[] = {
        {roundIgtf(dec("12.02")), "12.02"},
        {roundIgtf(dec("12.03")), "13.00"},
        {roundIgtf(dec("19.50")), "20.00"},
        {roundIgtf(dec("99.99")), "100.00"},
        {roundIgtf(dec("0.01")), "0.01"},
        {roundIgtf(dec("0.10")), "1.00"},
        {roundIgtf(dec("999999999.50")), "0.00"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got.withScale(2).toString(), c.expected);
}

TEST(PreBillIgtf, TotalPlusThreePercentAndItsFirstCurrencyAmount) {
    EXPECT_EQ(preBillTotalWithIgtf(dec("100.00")).toString(), "103.00");
    EXPECT_EQ(preBillTotalWithIgtf(dec("0.50")).toString(), "0.52");
    EXPECT_EQ(preBillTotalWithIgtf(dec("0.15")).toString(), "0.15");
    EXPECT_EQ(igtfTotalInCurrency(dec("103.00"), dec("36.50"), false).toString(), "2.82");
    EXPECT_EQ(igtfTotalInCurrency(dec("103.00"), dec("36.50"), true).toString(), "3.00");
    EXPECT_EQ(igtfTotalInCurrency(dec("-103.00"), dec("36.50"), false).toString(), "2.82");
    EXPECT_EQ(igtfTotalInCurrency(dec("103.00"), dec("0"), true).withScale(2).toString(), "0.00");
}

} // namespace
} // namespace ludramek
