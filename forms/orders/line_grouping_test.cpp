/*
 * Checks the grouping against a store that each test fills for itself: addLines() writes an order,
 * groupLines() or groupOrderLines() runs on it, and linesOf() or the fixture's records show what
 * is left. The first tests fix what counts as equal, how sums and numbers come out and what
 * happens when a sum does not fit. The last two damage the order file and make each change fail in
 * turn, where the order must stay as it was.
 */
#include "forms/orders/line_grouping.h"
#include "data/layouts/pedidos_r.h"
#include "data/layouts/temp_mesa.h"
#include "forms/testing/floor_records.h"
#include "data/testing/damaged_file.h"
#include "data/testing/failing_store.h"
#include "forms/testing/fixture.h"
#include <functional>
#include <gtest/gtest.h>

namespace ludramek {
namespace {

using testing::Fixture;
namespace PR = layout::PEDIDOS_R;

struct Line {
    int number;
    const char* product;
    long long quantity;   // thousandths
    long long price;      // cents
    // Run last, over the fields addLines() has set, so a test can make one line differ in a single
    // field.
    std::function<void(Record&)> tweak = {};
};

// Writes the table's lines; line n is written at 12:00:00 and n hundredths.
void addLines(Store& store, const std::string& table, const std::vector<Line>& lines) {
    for (const Line& l : lines) {
        Record r(PR::def);
        r.setText(PR::MESA, table);
        r.setNum(PR::HORA_RENGLON, Decimal(12000000 + l.number, 0));
        r.setText(PR::MESA_RENGLON, table);
        r.setNum(PR::RENGLON, Decimal(l.number, 0));
        r.setText(PR::PRODUCTO, l.product);
        r.setText(PR::DESCRIPCION, std::string("PRODUCTO ") + l.product);
        r.setNum(PR::CANTIDAD, Decimal(l.quantity, 3));
        r.setNum(PR::PRECIO, Decimal(l.price, 2));
        // Rounded per line as a stored amount: 1.255 x 3.35 = 4.20425 becomes 4.20.
        r.setNum(PR::SUBTOTAL, (Decimal(l.quantity, 3) * Decimal(l.price, 2)).rounded(2));
        r.setNum(PR::TASA_IVA, Decimal(1600, 2));
        // The amount is not worked out again after this, so a changed price leaves it at the old
        // value; the comparison ignores the amount anyway.
        if (l.tweak) l.tweak(r);
        floortest::put(store, r);
    }
}

// The table's lines as "number product quantity subtotal", in number order.
std::vector<std::string> linesOf(Fixture& f, const std::string& table) {
    std::vector<std::string> out;
    for (const Record& r : f.all(PR::def)) {
        if (r.text(PR::MESA_RENGLON) != padRight(table, 20)) continue;
        out.push_back(std::to_string(r.num(PR::RENGLON).toInt()) + " " + std::string(r.trimmed(PR::PRODUCTO)) +
                      " " + r.num(PR::CANTIDAD).toString() + " " + r.num(PR::SUBTOTAL).toString());
    }
    std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
        return std::stoi(a) < std::stoi(b);
    });
    return out;
}

TEST(LineGrouping, EqualLinesMergeAndTheRestAreRenumbered) {
    Fixture f;
    addLines(*f.store, "01", {{1, "A", 1255, 335}, {2, "B", 1000, 500}, {3, "A", 1000, 335},
                              {4, "C", 2000, 100}, {5, "A", 500, 335}});
    addLines(*f.store, "02", {{1, "A", 1000, 335}});
    EXPECT_EQ(groupLines(*f.store, "01").result, GroupingResult::Grouped);
    // 2.755 x 3.35 = 9.22925: rounded to cents like every line's amount.
    EXPECT_EQ(linesOf(f, "01"), (std::vector<std::string>{"1 A 2.755 9.23", "2 B 1.000 5.00", "3 C 2.000 2.00"}));
    EXPECT_EQ(linesOf(f, "02"), (std::vector<std::string>{"1 A 1.000 3.35"}));
    // The work file keeps the lines as they were.
    auto work = f.store->connect(layout::TEMP_MESA::def, workFileName("01"));
    work->open(OpenMode::Input);
    int kept = 0;
    // The count goes up only after a good read: the read that fails at the end leaves the loop
    // first.
    for (Record r(layout::TEMP_MESA::def);; ++kept) {
        work->readNext(r);
        if (!work->ok()) break;
    }
    EXPECT_EQ(kept, 5);
}

TEST(LineGrouping, LinesThatDifferInAnythingButQuantityStayApart) {
    struct Case { const char* what; std::function<void(Record&)> tweak; };
    const std::vector<Case> cases = {
        {"sent to kitchen printer 1", [](Record& r) { r.setNum(PR::COMANDA_1_IMPRESA, 1); }},
        {"sent to kitchen printer 2", [](Record& r) { r.setNum(PR::COMANDA_2_IMPRESA, 1); }},
        {"another printer in slot 4", [](Record& r) { r.setNum(PR::IMPRESORA_4, 7); }},
        {"another VAT rate", [](Record& r) { r.setNum(PR::TASA_IVA, Decimal(800, 2)); }},
        {"another price level", [](Record& r) { r.setNum(PR::NUMERO_PRECIO, 2); }},
        {"another group class", [](Record& r) { r.setNum(PR::MARCA_GRUPO, 1); }},
        {"another description", [](Record& r) { r.setText(PR::DESCRIPCION, "* PRODUCTO A"); }},
        {"another price", [](Record& r) { r.setNum(PR::PRECIO, Decimal(334, 2)); }},
    };
    for (const Case& c : cases) {
        Fixture f;
        // Only the second line is changed, so the named field alone keeps the two apart.
        addLines(*f.store, "01", {{1, "A", 1000, 333}, {2, "A", 1000, 333, c.tweak}});
        EXPECT_EQ(groupLines(*f.store, "01").result, GroupingResult::Unchanged) << c.what;
        EXPECT_EQ(linesOf(f, "01").size(), 2u) << c.what;
    }
}

TEST(LineGrouping, ComponentLinesFollowTheirMergedMainLine) {
    Fixture f;
    // Gives a tweak that sets the main line's time, captured by value because the tweak outlives
    // this call.
    auto main = [](int time) { return [time](Record& r) { r.setNum(PR::HORA_PRINCIPAL, Decimal(time, 0)); }; };
    addLines(*f.store, "01", {{1, "COMBO", 1000, 900, main(12000001)}, {2, "PAPAS", 1000, 0, main(12000001)},
                              {3, "COMBO", 1000, 900, main(12000003)}, {4, "PAPAS", 1000, 0, main(12000003)}});
    // COMBO 3 merges into 1, and PAPAS 4 into 2 although their main lines differ, because that
    // field is blanked in the comparison.
    EXPECT_EQ(groupLines(*f.store, "01").result, GroupingResult::Grouped);
    const auto all = f.all(PR::def);
    ASSERT_EQ(all.size(), 2u);
    for (const Record& r : all) EXPECT_EQ(r.num(PR::HORA_PRINCIPAL).toInt(), 12000001) << r.trimmed(PR::PRODUCTO);
}

TEST(LineGrouping, NoLimitOnTheNumberOfLines) {
    Fixture f;
    std::vector<Line> lines;
    for (int n = 1; n <= 150; ++n) lines.push_back({n, n % 2 ? "A" : "B", 1000, 100});
    addLines(*f.store, "01", lines);
    EXPECT_EQ(groupLines(*f.store, "01").result, GroupingResult::Grouped);
    EXPECT_EQ(linesOf(f, "01"), (std::vector<std::string>{"1 A 75.000 75.00", "2 B 75.000 75.00"}));
}

// A sum that would not fit the quantity or the amount is never cut: that
// line stays as it was.
TEST(LineGrouping, ASumThatDoesNotFitLeavesTheLineApart) {
    Fixture f;
    addLines(*f.store, "01", {{1, "A", 60000000, 100}, {2, "A", 50000000, 100}, {3, "A", 1000, 100},
                              {4, "M", 1000, 9000000000000LL}, {5, "M", 1000, 9000000000000LL}});
    EXPECT_EQ(groupLines(*f.store, "01").result, GroupingResult::Grouped);
    EXPECT_EQ(linesOf(f, "01"), (std::vector<std::string>{"1 A 60001.000 60001.00", "2 A 50000.000 50000.00",
                                                         "3 M 1.000 90000000000.00", "4 M 1.000 90000000000.00"}));
}

// A table code is only ever a record key and a part of the work file's name
// in the store: quotes, separators and dots in it group that table alone.
TEST(LineGrouping, ATableCodeOfAnyCharactersGroupsThatTableAlone) {
    for (const std::string table : {"X\";DROP TABLE\"MESAS", "..\\..\\WINDOWS", "../../etc", "M'1 -- "}) {
        Fixture f;
        addLines(*f.store, table, {{1, "A", 1000, 333}, {2, "A", 1000, 333}});
        // Table 02 holds equal lines as well, so a walk that strayed into it would merge them and
        // show.
        addLines(*f.store, "02", {{1, "A", 1000, 333}, {2, "A", 1000, 333}});
        EXPECT_EQ(groupLines(*f.store, table).result, GroupingResult::Grouped) << table;
        EXPECT_EQ(linesOf(f, table), (std::vector<std::string>{"1 A 2.000 6.66"})) << table;
        EXPECT_EQ(linesOf(f, "02"), (std::vector<std::string>{"1 A 1.000 3.33", "2 A 1.000 3.33"})) << table;
    }
}

// A damaged order file is a failure, never an order without lines; a
// neighbouring table's line is never held by the grouping's walk.
TEST(LineGrouping, ADamagedOrderFileIsAFailureNotAnEmptyOrder) {
    Fixture f;
    addLines(*f.store, "01", {{1, "A", 1000, 333}, {2, "A", 1000, 333}});
    testing::damageRecordFile(f.dir / "DATA", "PEDIDOS-R");
    EXPECT_EQ(groupLines(*f.store, "01").result, GroupingResult::ReadFailed);
    // Queued before the call, as the message box needs its answer while groupOrderLines() runs.
    f.host.answerNext(MsgAnswer::Ok);
    groupOrderLines(f.rt, "01");
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0].text, "No lee los renglones del pedido!");
}

// A failure at any change leaves the order exactly as it was.
TEST(LineGrouping, AFailedChangeAnywhereLeavesTheOrderAsItWas) {
    Fixture f;
    addLines(*f.store, "01", {{1, "A", 1000, 333}, {2, "B", 1000, 500}, {3, "A", 1000, 333}});
    const auto before = f.all(PR::def);
    // 3 copies to the work file, 3 deletes, 2 writes back.
    auto unchanged = [&](int failAt) {
        const auto after = f.all(PR::def);
        // ASSERT leaves only this lambda, but it guards the indexing of `before` below.
        ASSERT_EQ(after.size(), before.size()) << failAt;
        for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].bytes(), before[i].bytes()) << failAt;
    };
    // Faults strike only what goes through this wrapper; the checks read through the fixture
    // instead.
    FailingStore faulty(*f.store);
    // 1 to 3 fail a copy, 4 to 6 a delete, 7 and 8 a write back.
    for (int failAt = 1; failAt <= 8; ++failAt) {
        faulty.failChange(failAt);
        const GroupingResult result = groupLines(faulty, "01").result;
        EXPECT_NE(result, GroupingResult::Grouped) << failAt;
        unchanged(failAt);
    }
    // No single change fails now, only the commit after them; it is told as a failed write.
    faulty.failChange(0);
    faulty.failCommit();
    EXPECT_EQ(groupLines(faulty, "01").result, GroupingResult::WriteFailed);
    unchanged(0);
    // A ninth change is never reached, so the grouping succeeds, and the count of 8 proves that
    // the loop above struck every change.
    faulty.failChange(9);
    EXPECT_EQ(groupLines(faulty, "01").result, GroupingResult::Grouped);
    EXPECT_EQ(faulty.changes(), 8);
}

} // namespace
} // namespace ludramek
