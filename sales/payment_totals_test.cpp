// The payment totals, case by case.
#include "sales/payment_totals.h"

#include "data/layouts/facturas_t.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ludramek {
namespace {

namespace FT = layout::FACTURAS_T;

// The parse result is dereferenced unchecked, so the text must be a well-formed number with a
// decimal point; text with a comma goes through boxAmount.
Decimal m(const char* text) { return *Decimal::parse(text); }

// What a box reads: "12,34" is 12.34, an empty box 0.
Decimal boxAmount(std::string text) {
    std::replace(text.begin(), text.end(), ',', '.');
    return text.empty() ? m("0.00") : m(text.c_str()).withScale(2);
}

const BoxAfter kept{};
// Its amount stays 0.00, which Totals::run copies into the box, so a cleared box reads as nothing
// on the next run.
const BoxAfter cleared{BoxAfter::Change::Cleared};
BoxAfter shows(const char* amount) { return {BoxAfter::Change::Shows, m(amount)}; }

// A payment form in a slot: kind, IGTF switch and percentage.
struct Slot {
    // In these cases 1 is cash, 4 a card, 7 foreign currency 1 and 8 foreign currency 2.
    int kind;
    int aplicaIgtf = 0;
    const char* percentage = "0";
    // Left empty it reads as 0.00, so {1} alone is a cash slot in which nothing was paid.
    std::string text;
};

// A payment screen in miniature: header, boxes, marks and rates live on between runs, so calling
// run() again acts like the screen recomputing after a change. Tests adjust the members between
// construction and run().
struct Totals {
    Record header{FT::def};
    std::vector<Decimal> boxes;
    CurrencySlots currency;
    PaymentRates rates;
    PaymentFigures figures;

    Totals(const char* total, std::vector<Slot> slots) {
        header.setNum(FT::TOTAL, m(total));
        for (size_t i = 0; i < slots.size(); ++i) {
            // The payment form goes into the header because totalizarRecibido reads kind, switch
            // and percentage from there; only the amounts are passed separately.
            header.setNum(FT::PAGO.TIPO[i], slots[i].kind);
            header.setNum(FT::PAGO.APLICA_IGTF[i], slots[i].aplicaIgtf);
            header.setNum(FT::PAGO.PORCENTAJE_IGTF[i], m(slots[i].percentage));
            boxes.push_back(boxAmount(slots[i].text));
            // Currency slots count from 1, as 0 means none. The manual marks stay false, so a
            // currency amount counts as local until a test sets its mark.
            if (slots[i].kind == 7) currency.divisa1 = int(i) + 1;
            if (slots[i].kind == 8) currency.divisa2 = int(i) + 1;
        }
        rates.factor1 = m("36.50");
        rates.factor2 = m("0.92");
    }
    // One run; the boxes then hold what it left in them.
    const PaymentFigures& run() {
        figures = totalizarRecibido(header, invoiceDocument(), boxes, currency, rates);
        // Kept boxes must be skipped: their BoxAfter carries the default 0.00, and copying it
        // would wipe the amount typed. A box that held 20 in currency 1 holds 730.00 after this.
        for (size_t i = 0; i < figures.boxes.size(); ++i)
            if (figures.boxes[i] != kept) boxes[i] = figures.boxes[i].amount;
        // The reference is to the member, so a later run() on the same object changes what an
        // earlier result shows.
        return figures;
    }
    Decimal paid(int slot) const { return header.num(FT::PAGO.MONTO[size_t(slot - 1)]); }
    Decimal igtf(int slot) const { return header.num(FT::PAGO.MONTO_IGTF[size_t(slot - 1)]); }
};

TEST(PaymentTotals, ChangeTipIgtfAndShortfallOfTheDocumentedCases) {
    struct Case {
        const char* name;
        const char* total;
        std::vector<Slot> slots;
        bool manual1, manual2;
        const char* factor1;
        const char* factor2;
        // expected
        const char* vuelto;
        const char* propina;
        const char* igtf;
        const char* totalPagar;
        const char* faltante;
        const char* recibido;
        std::vector<BoxAfter> boxesAfter;
    };
    // The amounts due follow from the slots. 20 x 36.50 = 730.00 bears 21.90 of IGTF, so 1,021.90
    // is due and 291.90 missing. 12.34 x 36.57 = 451.2738 is cut to 451.27, whereas IGTF is
    // rounded: 3 % of 333.33 is 9.9999, giving 10.00, and 3 % of 16.50 is 0.495, giving 0.50. A
    // payment of 150 on a total of 100 is charged on 100 only, so 150 - 103 leaves a tip of 47.00.
    const Case cases[] = {
        {"cash alone exceeds: change, card cleared", "120.00", {{1, 0, "0", "150"}, {4, 0, "0", "20"}}, false,
         false, "36.50", "0.92", "30.00", "0.00", "0.00", "120.00", "0.00", "150.00", {kept, cleared}},
        {"cash and card over the total: tip", "100.00", {{1, 0, "0", "50"}, {4, 0, "0", "80"}}, false, false,
         "36.50", "0.92", "0.00", "30.00", "0.00", "100.00", "0.00", "130.00", {kept, kept}},
        {"cash equal to the total: no change", "100.00", {{1, 0, "0", "100"}, {4, 0, "0", "5"}}, false, false,
         "36.50", "0.92", "0.00", "5.00", "0.00", "100.00", "0.00", "105.00", {kept, kept}},
        {"currency 1 typed: converted, IGTF due", "1000.00", {{1}, {7, 1, "3.00", "20"}}, true, false, "36.50",
         "0.92", "0.00", "0.00", "21.90", "1021.90", "291.90", "730.00", {kept, shows("730.00")}},
        {"currency 1 conversion truncates", "1000.00", {{7, 0, "0", "12,34"}}, true, false, "36.57", "0.92",
         "0.00", "0.00", "0.00", "1000.00", "548.73", "451.27", {shows("451.27")}},
        {"currency 2 typed: factor 1 over factor 2", "100.00", {{1}, {8, 0, "0", "1000"}}, false, true, "36.50",
         "4000.00", "0.00", "0.00", "0.00", "100.00", "90.88", "9.12", {kept, shows("9.12")}},
        {"currency 1 in local currency is not converted", "1000.00", {{7, 1, "3.00", "730"}}, false, false,
         "36.50", "0.92", "0.00", "0.00", "21.90", "1021.90", "291.90", "730.00", {kept}},
        {"IGTF rounds half up: 333.33", "1000.00", {{8, 1, "3.00", "333,33"}}, false, false, "36.50", "0.92",
         "0.00", "0.00", "10.00", "1010.00", "676.67", "333.33", {kept}},
        {"IGTF rounds half up: 100.05", "1000.00", {{7, 1, "3.00", "100,05"}}, false, false, "36.50", "0.92",
         "0.00", "0.00", "3.00", "1003.00", "902.95", "100.05", {kept}},
        {"IGTF rounds half up: 16.50", "1000.00", {{7, 1, "3.00", "16,50"}}, false, false, "36.50", "0.92",
         "0.00", "0.00", "0.50", "1000.50", "984.00", "16.50", {kept}},
        {"IGTF base capped by the total", "100.00", {{7, 1, "3.00", "150"}}, false, false, "36.50", "0.92",
         "0.00", "47.00", "3.00", "103.00", "0.00", "150.00", {kept}},
        {"currency 2 with IGTF paying total and IGTF: no tip", "100.00", {{8, 1, "3.00", "103"}}, false, false,
         "36.50", "0.92", "0.00", "0.00", "3.00", "103.00", "0.00", "103.00", {kept}},
        {"zero factors give 0", "100.00", {{7, 1, "3.00", "20"}, {8, 0, "0", "50"}}, true, true, "0", "0",
         "0.00", "0.00", "0.00", "100.00", "100.00", "0.00", {shows("0.00"), shows("0.00")}},
        {"no slots", "100.00", {}, false, false, "36.50", "0.92", "0.00", "0.00", "0.00", "100.00", "100.00",
         "0.00", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Totals r(c.total, c.slots);
        // The marks belong to one run and are set just before it; the constructor leaves them
        // false.
        r.currency.manual1 = c.manual1;
        r.currency.manual2 = c.manual2;
        r.rates.factor1 = m(c.factor1);
        r.rates.factor2 = m(c.factor2);
        const PaymentFigures& f = r.run();
        EXPECT_EQ(f.vuelto, m(c.vuelto));
        EXPECT_EQ(f.propina, m(c.propina));
        EXPECT_EQ(f.igtf, m(c.igtf));
        EXPECT_EQ(f.totalPagar, m(c.totalPagar));
        EXPECT_EQ(f.faltante, m(c.faltante));
        EXPECT_EQ(f.recibido, m(c.recibido));
        EXPECT_EQ(f.boxes, c.boxesAfter);
        // The header has to agree with the figures, since it is the header that is stored once the
        // payment is accepted.
        EXPECT_EQ(r.header.num(FT::TOTAL_PAGOS), m(c.recibido));
        EXPECT_EQ(r.header.num(FT::VUELTO), m(c.vuelto));
        EXPECT_EQ(r.header.num(FT::PROPINA), m(c.propina));
        EXPECT_FALSE(r.currency.manual1 || r.currency.manual2);
    }
}

// A currency amount whose local amount needs a twelfth integer digit is
// refused whole, never stored with its top digit cut off.
TEST(PaymentTotals, ACurrencyAmountThatDoesNotFitIsRefused) {
    struct Case {
        const char* name;
        Slot slot;
        bool manual1, manual2;
        const char* factor2;
        int refusedSlot;
        const char* paid;
        BoxAfter box;
    };
    // The limit is 11 integer digits. 9999999999 x 36.50 is 364,999,999,963.50, one digit too
    // many; 2739726027 x 36.50 is 99,999,999,985.50 and fits, while one unit more would pass
    // 100,000,000,000. 3000000000 x 36.50 / 0.01 has 14 integer digits. The last case holds 11
    // digits already in local currency, so it is neither converted nor refused.
    const Case cases[] = {
        {"currency 1: 9999999999 x 36.50", {7, 1, "3.00", "9999999999"}, true, false, "0.92", 2, "0.00", cleared},
        {"currency 1: the largest that fits", {7, 0, "0", "2739726027"}, true, false, "0.92", 0, "99999999985.50",
         shows("99999999985.50")},
        {"currency 2: x 36.50 / 0.01", {8, 0, "0", "3000000000"}, false, true, "0.01", 2, "0.00", cleared},
        {"currency 1 as local currency is not converted", {7, 0, "0", "99999999999"}, false, false, "0.92", 0,
         "99999999999.00", kept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The empty cash slot puts the tested payment in slot 2, which shows that refusedSlot
        // counts from 1, and keeps the cash-alone rule from clearing it.
        Totals r("1000.00", {{1}, c.slot});
        r.currency.manual1 = c.manual1;
        r.currency.manual2 = c.manual2;
        r.rates.factor2 = m(c.factor2);
        const PaymentFigures& f = r.run();
        EXPECT_EQ(f.refusedSlot, c.refusedSlot);
        EXPECT_EQ(r.paid(2), m(c.paid));
        EXPECT_EQ(f.boxes[1], c.box);
        // The tested slot is the only one with an amount, so the received total equals what was
        // paid with it, and 0.00 when it was refused.
        EXPECT_EQ(r.header.num(FT::TOTAL_PAGOS), m(c.paid));
        EXPECT_EQ(f.recibido, m(c.paid));
    }
}

// Four runs on one object: a currency amount, the same box read again, a changed amount and an
// emptied box. Only the first run has the mark set.
TEST(PaymentTotals, IgtfFollowsEveryChangeOfTheAmountAndIsNeverChargedTwice) {
    Totals r("1000.00", {{1}, {7, 1, "3.00", "20"}});
    r.currency.manual1 = true;
    r.run();
    EXPECT_EQ(r.igtf(2), m("21.90"));
    EXPECT_EQ(r.paid(2), m("730.00"));
    // The next run reads the box as local currency and charges the same IGTF.
    EXPECT_EQ(r.figures.boxes[1], shows("730.00"));
    // 730.00 is now read as local, and 3 % of it is again 21.90. Had the first run put the IGTF
    // into the box, this one would charge 3 % of 751.90.
    EXPECT_EQ(r.run().igtf, m("21.90"));
    EXPECT_EQ(r.boxes[1], m("730.00"));
    // The cashier changes the amount: the IGTF follows it.
    r.boxes[1] = m("1000.00");
    EXPECT_EQ(r.run().igtf, m("30.00"));
    // The box covers the document total of 1,000.00 exactly, so what is missing is the IGTF alone.
    EXPECT_EQ(r.figures.faltante, m("30.00"));
    r.boxes[1] = m("0.00");
    EXPECT_EQ(r.run().igtf, m("0.00"));
    // A zero amount skips the IGTF step; the entry reads 0.00 because each run clears it first.
    EXPECT_EQ(r.igtf(2), m("0.00"));
}

TEST(PaymentTotals, CashAloneClearsOnlyTheOtherPaymentsAndRecountsWhatWasReceived) {
    // Cash in slot 2, a currency in slot 1: the currency goes, the cash stays.
    Totals r("120.00", {{7, 1, "3.00", "10"}, {1, 0, "0", "150"}, {3, 0, "0", "5"}});
    // Cash of 150 exceeds 120 by itself, so 30.00 is change. The 10 in currency 1 and the 5 of the
    // third slot are dropped, and the received total is 150.00, not 165.00.
    const PaymentFigures& f = r.run();
    EXPECT_EQ(f.vuelto, m("30.00"));
    EXPECT_EQ(f.boxes, (std::vector<BoxAfter>{cleared, kept, cleared}));
    EXPECT_EQ(r.paid(1), m("0.00"));
    // The loop had charged 0.30 on the 10 before the payments were settled; that charge has to go
    // with its payment.
    EXPECT_EQ(r.igtf(1), m("0.00"));
    EXPECT_EQ(r.paid(2), m("150.00"));
    EXPECT_EQ(f.recibido, m("150.00"));
    EXPECT_EQ(f.kinds[7], m("0.00"));
    EXPECT_EQ(f.igtf, m("0.00"));
    EXPECT_EQ(f.faltante, m("0.00"));
}

TEST(PaymentTotals, ServiceChargeReferenceValueAndCurrencyEquivalents) {
    Totals r("100.00", {{1, 0, "0", "60"}, {4, 0, "0", "45"}});
    r.header.setNum(FT::MONTO_PORCENTAJE, m("10.00"));
    r.rates.propinaPorcentaje = true;
    // 60 + 45 exceeds 100 by 5.00, which is tip because cash alone does not cover the total; with
    // the service charge of 10.00 that makes 15.00.
    EXPECT_EQ(r.run().vueltoPropinaPorcentaje, m("15.00"));
    EXPECT_EQ(r.figures.montoVuelto, m("15.00"));
    r.rates.propinaPorcentaje = false;
    // Without the switch only the change is handed on, and here there is none.
    EXPECT_EQ(r.run().montoVuelto, m("0.00"));
    EXPECT_FALSE(r.figures.divisasShown);
    EXPECT_FALSE(r.figures.vr);

    Totals ref("1000.00", {});
    ref.rates.usaValorReferencial = true;
    ref.rates.valorReferencial = m("36.57");
    ref.rates.ajuste = m("0.10");
    // 1000 / 36.57 is 27.34, plus 0.10.
    EXPECT_EQ(*ref.run().vr, m("27.44"));
    ref.rates.ajuste = m("-30.00");
    // 27.34 - 30.00 is -2.66, shown without its sign.
    EXPECT_EQ(*ref.run().vr, m("2.66"));
    ref.rates.valorReferencial = m("0");
    // The adjustment is still -30.00 here, yet a zero reference value gives 0.00 and not 30.00.
    EXPECT_EQ(*ref.run().vr, m("0.00"));

    Totals cur("1000.00", {{7, 0, "0", "365"}, {8, 0, "0", "365"}});
    cur.rates.preciosEnDivisa = true;
    cur.rates.factor2 = m("4000.00");
    const PaymentFigures& f = cur.run();
    // Both currencies are divided by factor 1, here still 36.50: 365 / 36.50 = 10.00. Currency 2
    // is then multiplied by its own factor, 10 x 4000.00 = 40,000.00.
    EXPECT_EQ(*f.divisas1, m("10.00"));
    EXPECT_EQ(*f.divisas2, m("40000.00"));
}

} // namespace
} // namespace ludramek
