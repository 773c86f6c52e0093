/*
 * Checks the total discount against a fixture store, mostly by calling applyTotalDiscount and
 * reading the lines and header back, and once through the dialog. The cases cover the arithmetic
 * of repeated changes, the refusal of two percentages at once, the separation between tables, and
 * the rule that lines and header change together or not at all. Each test builds its own fixture,
 * so no order carries over from one test to the next.
 */
#include "data/testing/failing_store.h"
#include "forms/testing/order_lines.h"
#include "forms/lines/total_discount.h"
#include <gtest/gtest.h>

namespace ludramek {
namespace {

using namespace linestest;
using testing::Fixture;

// Dereferences the parse result unchecked, so it is only for literals that are valid decimals.
Decimal d(const char* text) { return *Decimal::parse(text); }

// In the first chain 10.00 less 15% is 8.50, and 8.50 less 15% is 7.225, expected as 7.22; 15% on
// top gives 8.303, so 8.30, not the original 10.00. Cent handling matters in the short chains:
// 0.07 less 0.01% must stay 0.07, while 10.00 plus 99.99% is 19.999 and must give 19.99. The
// amount is cut too: 1.500 x 8.55 = 12.825 gives 12.82.
TEST(TotalDiscount, SuccessiveDiscountsCompoundOnTheCurrentPrice) {
    struct Step {
        const char* quantity;
        const char* price;
        const char* discount;
        const char* surcharge;
        const char* priceAfter;
        const char* amountAfter;
    };
    // Each row after the first of a chain works on the line the row before left.
    const std::vector<std::vector<Step>> chains = {
        {{"3.000", "10.00", "15.00", "0", "8.50", "25.50"},
         {nullptr, nullptr, "15.00", "0", "7.22", "21.66"},
         {nullptr, nullptr, "0", "15.00", "8.30", "24.90"}},
        {{"1.000", "0.07", "0.01", "0", "0.07", "0.07"}},
        {{"1.500", "10.00", "14.50", "0", "8.55", "12.82"}},
        {{"1.000", "10.00", "99.99", "0", "0.00", "0.00"}},
        {{"1.000", "10.00", "0", "99.99", "19.99", "19.99"}},
        {{"0.000", "10.00", "10.00", "0", "9.00", "0.00"}},
    };
    for (const auto& chain : chains) {
        Fixture f;
        // Only the first row of a chain supplies quantity and price. The null pointers in later
        // rows must never be read, which is why the trace below also takes its price from
        // chain[0].
        writeOrder(f, "10", {{.number = 1, .quantity = chain[0].quantity, .price = chain[0].price}});
        for (const Step& s : chain) {
            SCOPED_TRACE(std::string(chain[0].price) + " " + s.discount + "/" + s.surcharge);
            const DiscountResult r = applyTotalDiscount(*f.store, "10", d(s.discount), d(s.surcharge));
            EXPECT_TRUE(r.applied && r.lineFound) << r.problem;
            const Record line = tableLines(f, "10").at(0);
            EXPECT_EQ(line.num(PR::PRECIO).toString(), s.priceAfter);
            EXPECT_EQ(line.num(PR::SUBTOTAL).toString(), s.amountAfter);
            EXPECT_EQ(line.num(PR::PRECIO_IVA).toString(), chain[0].price);   // kept as it was
            const Record header = *f.read(PT::def, "10");
            // The header holds the percentages of the latest step, not a running total: after 15,
            // 15 and then a surcharge of 15, the discount is back to 0.
            EXPECT_EQ(header.num(PT::DESCUENTO), d(s.discount));
            EXPECT_EQ(header.num(PT::RECARGO), d(s.surcharge));
        }
    }
}

TEST(TotalDiscount, BothPercentagesChangeNothingAndOtherTablesAreUntouched) {
    Fixture f;
    writeOrder(f, "10", {{.number = 1}});
    // Table 11 has a line with the same number as table 10, so a change that ignored the table
    // would show up here.
    writeOrder(f, "11", {{.number = 1}});
    const DiscountResult both = applyTotalDiscount(*f.store, "10", d("5"), d("5"));
    EXPECT_FALSE(both.applied);
    EXPECT_FALSE(both.problem.empty());
    EXPECT_EQ(tableLines(f, "10")[0].num(PR::PRECIO).toString(), "10.00");
    EXPECT_TRUE(f.read(PT::def, "10")->num(PT::DESCUENTO).isZero());

    EXPECT_TRUE(applyTotalDiscount(*f.store, "10", d("50"), d("0")).applied);
    EXPECT_EQ(tableLines(f, "11")[0].num(PR::PRECIO).toString(), "10.00");

    // A table without lines or header: the header is written with the percentages.
    const DiscountResult none = applyTotalDiscount(*f.store, "12", d("5"), d("0"));
    EXPECT_TRUE(none.applied);
    EXPECT_EQ(f.read(PT::def, "12")->num(PT::DESCUENTO).toString(), "5.00");
}

TEST(TotalDiscount, LinesAndHeaderLandTogether) {
    for (int failAt = 1; failAt <= 4; ++failAt) {   // two lines, the header, then the commit
        SCOPED_TRACE(failAt);
        Fixture f;
        writeOrder(f, "10", {{.number = 1}, {.number = 2}});
        FailingStore faulty(*f.store);
        // Positions 1 to 3 fail a single change; the commit is not a counted change and has its
        // own switch.
        if (failAt == 4) faulty.failCommit();
        else faulty.failChange(failAt);
        const DiscountResult r = applyTotalDiscount(faulty, "10", d("10"), d("0"));
        EXPECT_FALSE(r.applied);
        EXPECT_FALSE(r.problem.empty());
        // Read through the fixture's own store, not the faulty wrapper, to see what was really
        // kept. With failAt 3 both lines had already been changed when the header failed, so their
        // old price proves the undo.
        for (const Record& line : tableLines(f, "10")) EXPECT_EQ(line.num(PR::PRECIO).toString(), "10.00");
        EXPECT_TRUE(f.read(PT::def, "10")->num(PT::DESCUENTO).isZero());
    }
}

// Here the form is started by name, the table is given in the session, and the outcome is checked
// in session fields.
TEST(TotalDiscountDialog, AnswersAndRefusesPercentagesOutOfRange) {
    Fixture f;
    writeOrder(f, "10", {{.number = 1}});
    f.session.mesaLectura = "10";
    f.host.start("FRMDESCUENTOTOTAL");
    f.host.type("txtDescuento", "100");
    f.host.answerNext(MsgAnswer::Ok);
    f.host.click("btnAplicar");
    ASSERT_EQ(f.host.openForms(), std::vector<std::string>{"FRMDESCUENTOTOTAL"});
    EXPECT_EQ(f.session.descuentoAplicado.str(), "NO");
    f.host.clear("txtDescuento");
    f.host.type("txtDescuento", "12,5");
    f.host.key(keys::Enter);
    EXPECT_EQ(f.host.top()->focused()->name(), "txtRecargo");
    f.host.click("btnAplicar");
    EXPECT_TRUE(f.host.openForms().empty());
    EXPECT_EQ(f.session.descuentoAplicado.str(), "SI");
    EXPECT_EQ(f.session.descuento.toString(), "12.50");
    EXPECT_EQ(tableLines(f, "10")[0].num(PR::PRECIO).toString(), "8.75");

    f.host.start("FRMDESCUENTOTOTAL");
    f.host.type("txtDescuento", "50");
    f.host.key(keys::Escape);
    EXPECT_TRUE(f.host.openForms().empty());
    // The first run left "SI", so this shows that opening the dialog again and leaving by Escape
    // puts the answer back to "NO".
    EXPECT_EQ(f.session.descuentoAplicado.str(), "NO");
    EXPECT_EQ(tableLines(f, "10")[0].num(PR::PRECIO).toString(), "8.75");
}

} // namespace
} // namespace ludramek
