// The total discount or surcharge of a table's order: the prices it leaves
// step after step, the tables it leaves alone, and the lines and header that
// land together or not at all.
#include "sales/total_discount.h"

#include "data/layouts/pedidos_r.h"
#include "data/layouts/pedidos_t.h"
#include "data/testing/failing_store.h"
#include "data/testing/scratch_store.h"
#include "sales/order_lines.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

namespace PR = layout::PEDIDOS_R;
namespace PT = layout::PEDIDOS_T;
using store_testing::ScratchStore;

// The defaults make {{1}} an order with one line numbered 1, whose amount is 10.00.
struct Line {
    int number;
    const char* quantity = "1.000";
    const char* price = "10.00";
};

// Dereferences the parse result unchecked, so the text must be a valid decimal.
Decimal d(const char* text) { return *Decimal::parse(text); }

// The order of `table`: its lines (amount quantity x price) and its header.
void writeOrder(ScratchStore& f, const std::string& table, const std::vector<Line>& lines) {
    for (const Line& l : lines) {
        Record r(PR::def);
        r.setText(PR::MESA, table);
        r.setNum(PR::HORA_RENGLON, 12000000 + l.number);
        r.setText(PR::MESA_RENGLON, table);
        r.setNum(PR::RENGLON, l.number);
        r.setNum(PR::CANTIDAD, d(l.quantity));
        r.setNum(PR::PRECIO, d(l.price));
        // Cut to two decimals, not rounded, the way the expected amounts below are.
        r.setNum(PR::SUBTOTAL, (d(l.quantity) * d(l.price)).truncated(2));
        // Starts equal to the price, so a test can see that a discount moves one and not the
        // other.
        r.setNum(PR::PRECIO_IVA, d(l.price));
        f.write(r);
    }
    // Only the table is set: the percentages read as zero until a discount writes them.
    Record h(PT::def);
    h.setText(PT::MESA, table);
    f.write(h);
}

std::vector<Record> linesOf(ScratchStore& f, const std::string& table) {
    return readTableLines(*f.store, table).lines;
}

// Empty when the table has no header. The tests dereference it directly, so they call it only
// where a header is expected.
std::optional<Record> headerOf(ScratchStore& f, const std::string& table) {
    Record h(PT::def);
    h.setText(PT::MESA, table);
    return f.read(h);
}

TEST(TotalDiscount, SuccessiveDiscountsCompoundOnTheCurrentPrice) {
    // Only the first row's quantity and price are read, to write the order, which is why later
    // rows may hold nullptr.
    struct Step {
        const char* quantity;
        const char* price;
        const char* discount;
        const char* surcharge;
        // The cases pin how cents fall. 8.50 less 15% is 7.225 and must give 7.22, while 0.07 less
        // 0.01% is 0.069993 and must stay 0.07, so simply cutting the new price would fail with
        // 0.06. A surcharge of 99.99% on 10.00 is 19.999 and must give 19.99, so rounding up would
        // fail too.
        const char* priceAfter;
        // Follows from the new price, not from the old amount: 1.500 x 8.55 is 12.825, cut to
        // 12.82.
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
        // One store per chain: its steps build on each other, but no chain sees another's order.
        ScratchStore f;
        writeOrder(f, "10", {{1, chain[0].quantity, chain[0].price}});
        for (const Step& s : chain) {
            SCOPED_TRACE(std::string(chain[0].price) + " " + s.discount + "/" + s.surcharge);
            const DiscountResult r = applyTotalDiscount(*f.store, "10", d(s.discount), d(s.surcharge));
            EXPECT_TRUE(r.applied && r.lineFound) << r.problem;
            const Record line = linesOf(f, "10").at(0);
            // Compared as text, so the number of decimals counts as well as the value.
            EXPECT_EQ(line.num(PR::PRECIO).toString(), s.priceAfter);
            EXPECT_EQ(line.num(PR::SUBTOTAL).toString(), s.amountAfter);
            EXPECT_EQ(line.num(PR::PRECIO_IVA).toString(), chain[0].price);   // kept as it was
            const Record header = *headerOf(f, "10");
            // The header holds the percentages of the latest step, not a running total: the third
            // step of the first chain leaves 0 and 15.00.
            EXPECT_EQ(header.num(PT::DESCUENTO), d(s.discount));
            EXPECT_EQ(header.num(PT::RECARGO), d(s.surcharge));
        }
    }
}

TEST(TotalDiscount, BothPercentagesChangeNothingAndOtherTablesAreUntouched) {
    ScratchStore f;
    writeOrder(f, "10", {{1}});
    writeOrder(f, "11", {{1}});
    const DiscountResult both = applyTotalDiscount(*f.store, "10", d("5"), d("5"));
    EXPECT_FALSE(both.applied);
    EXPECT_FALSE(both.problem.empty());
    EXPECT_EQ(linesOf(f, "10")[0].num(PR::PRECIO).toString(), "10.00");
    EXPECT_TRUE(headerOf(f, "10")->num(PT::DESCUENTO).isZero());

    // The same table accepts a discount after the refusal, and table 11 must not follow it.
    EXPECT_TRUE(applyTotalDiscount(*f.store, "10", d("50"), d("0")).applied);
    EXPECT_EQ(linesOf(f, "11")[0].num(PR::PRECIO).toString(), "10.00");

    // A table without lines or header: the header is written with the percentages.
    const DiscountResult none = applyTotalDiscount(*f.store, "12", d("5"), d("0"));
    EXPECT_TRUE(none.applied);
    EXPECT_EQ(headerOf(f, "12")->num(PT::DESCUENTO).toString(), "5.00");
}

TEST(TotalDiscount, LinesAndHeaderLandTogether) {
    for (int failAt = 1; failAt <= 4; ++failAt) {   // two lines, the header, then the commit
        SCOPED_TRACE(failAt);
        ScratchStore f;
        writeOrder(f, "10", {{1}, {2}});
        FailingStore faulty(*f.store);
        // Changes count from 1, so 1 and 2 hit the lines and 3 the header; at 4 all three succeed
        // and only the commit fails.
        if (failAt == 4) faulty.failCommit();
        else faulty.failChange(failAt);
        const DiscountResult r = applyTotalDiscount(faulty, "10", d("10"), d("0"));
        EXPECT_FALSE(r.applied);
        EXPECT_FALSE(r.problem.empty());
        // Read through the real store, not the failing one. With failAt 2 the first line had
        // already been changed, so 10.00 here shows that it was rolled back.
        for (const Record& line : linesOf(f, "10")) EXPECT_EQ(line.num(PR::PRECIO).toString(), "10.00");
        EXPECT_TRUE(headerOf(f, "10")->num(PT::DESCUENTO).isZero());
    }
}

} // namespace
} // namespace ludramek
