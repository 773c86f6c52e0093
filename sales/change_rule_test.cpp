// The one change rule, for a document's payment and for a receivable's, on
// the same payments: where the two agree and where they differ (tip, the
// received total's 9 digits), with the IGTF as charges on top of what is due.
#include "sales/change_rule.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

// The text must be a valid decimal: the parse result is dereferenced unchecked.
Decimal m(const char* text) { return *Decimal::parse(text); }

// Amounts are kept as text so that the table of cases reads like the screen's figures; m turns
// them into decimals when the case runs.
struct Paid {
    int kind;
    const char* amount;
};

// The fields follow the order in which check compares them; the braces in the table fill them by
// position, so moving one here shifts the meaning of each case.
struct Expected {
    bool cashAlonePays, dropped;
    std::vector<const char*> amounts;
    const char* received;
    const char* change;
    const char* tip;
    const char* missing;
};

// One set of payments with two expected results, so that a difference between the document and the
// receivable shows side by side.
struct Case {
    const char* name;
    std::vector<Paid> paid;
    const char* due;
    const char* charges;
    Expected document, receivable;
};

// Each expectation is non-fatal: after one mismatch the others are still compared, and a single
// run shows every figure that is off.
void check(const Settlement& s, const Expected& e) {
    EXPECT_EQ(s.cashAlonePays, e.cashAlonePays);
    EXPECT_EQ(s.dropped, e.dropped);
    std::vector<Decimal> amounts;
    for (const char* a : e.amounts) amounts.push_back(m(a));
    // Compares length and order too: a dropped payment must stay in its place as 0.00, not vanish
    // from the list.
    EXPECT_EQ(s.amounts, amounts);
    EXPECT_EQ(s.received, m(e.received));
    EXPECT_EQ(s.change, m(e.change));
    EXPECT_EQ(s.tip, m(e.tip));
    EXPECT_EQ(s.missing, m(e.missing));
}

TEST(ChangeRule, DocumentsAndReceivablesSettleTheSamePayments) {
    // The cases sit on the edges of the rule. Cash of 100.00 against 100.00 due is not over it, so
    // the card's 5.00 is a document's tip and nobody's change. With 150.00 cash, 120.00 due and
    // 0.30 charges the change is 30.00, not 29.70. Kind 9 with 50.00 and kind 4 with 60.00 make
    // 110.00 received, but only 60.00 can be tip, which is below 100.00, so the tip is 0.00.
    const Case cases[] = {
        {"cash alone over what is due: change, the card goes",
         {{1, "150.00"}, {4, "20.00"}}, "120.00", "0",
         {true, true, {"150.00", "0.00"}, "150.00", "30.00", "0.00", "0.00"},
         {true, true, {"150.00", "0.00"}, "150.00", "30.00", "0.00", "0.00"}},
        {"the cash need not come first",
         {{4, "20.00"}, {1, "150.00"}}, "100.00", "0",
         {true, true, {"0.00", "150.00"}, "150.00", "50.00", "0.00", "0.00"},
         {true, true, {"0.00", "150.00"}, "150.00", "50.00", "0.00", "0.00"}},
        {"cash alone over, the others empty: nothing dropped",
         {{1, "150.00"}, {4, "0.00"}}, "100.00", "0",
         {true, false, {"150.00", "0.00"}, "150.00", "50.00", "0.00", "0.00"},
         {true, false, {"150.00", "0.00"}, "150.00", "50.00", "0.00", "0.00"}},
        {"cash and card over: a document's tip, a receivable's nothing",
         {{1, "50.00"}, {4, "80.00"}}, "100.00", "0",
         {false, false, {"50.00", "80.00"}, "130.00", "0.00", "30.00", "0.00"},
         {false, false, {"50.00", "80.00"}, "130.00", "0.00", "0.00", "0.00"}},
        {"cash equal to what is due is no change",
         {{1, "100.00"}, {4, "5.00"}}, "100.00", "0",
         {false, false, {"100.00", "5.00"}, "105.00", "0.00", "5.00", "0.00"},
         {false, false, {"100.00", "5.00"}, "105.00", "0.00", "0.00", "0.00"}},
        {"short",
         {{1, "50.00"}, {2, "49.00"}}, "100.00", "0",
         {false, false, {"50.00", "49.00"}, "99.00", "0.00", "0.00", "1.00"},
         {false, false, {"50.00", "49.00"}, "99.00", "0.00", "0.00", "1.00"}},
        {"nothing paid",
         {}, "100.00", "0",
         {false, false, {}, "0.00", "0.00", "0.00", "100.00"},
         {false, false, {}, "0.00", "0.00", "0.00", "100.00"}},
        {"a kind outside 1 to 8 is received, never tip",
         {{9, "50.00"}, {4, "60.00"}}, "100.00", "0",
         {false, false, {"50.00", "60.00"}, "110.00", "0.00", "0.00", "0.00"},
         {false, false, {"50.00", "60.00"}, "110.00", "0.00", "0.00", "0.00"}},
        {"charges are owed on top: the payment that pays them is no tip",
         {{8, "103.00"}}, "100.00", "3.00",
         {false, false, {"103.00"}, "103.00", "0.00", "0.00", "0.00"},
         {false, false, {"103.00"}, "103.00", "0.00", "0.00", "0.00"}},
        {"charges unpaid are missing",
         {{7, "100.00"}}, "100.00", "3.00",
         {false, false, {"100.00"}, "100.00", "0.00", "0.00", "3.00"},
         {false, false, {"100.00"}, "100.00", "0.00", "0.00", "3.00"}},
        {"charges make no cash change and go with the payment dropped",
         {{1, "150.00"}, {7, "10.00"}}, "120.00", "0.30",
         {true, true, {"150.00", "0.00"}, "150.00", "30.00", "0.00", "0.00"},
         {true, true, {"150.00", "0.00"}, "150.00", "30.00", "0.00", "0.00"}},
        {"a receivable's received total keeps 9 integer digits",
         {{4, "999999999.00"}, {2, "201.00"}}, "100.00", "0",
         {false, false, {"999999999.00", "201.00"}, "1000000200.00", "0.00", "1000000100.00", "0.00"},
         {false, false, {"999999999.00", "201.00"}, "200.00", "0.00", "0.00", "0.00"}},
    };
    for (const Case& c : cases) {
        // Puts the case's name into the message of any failure below, as the checks share the same
        // lines.
        SCOPED_TRACE(c.name);
        // Built once and used for both rules: settle takes the list as const and returns its own
        // amounts, so the first run cannot alter the second.
        std::vector<Tendered> paid;
        for (const Paid& p : c.paid) paid.push_back({p.kind, m(p.amount)});
        {
            // The inner block ends this trace before the receivable is checked, so a failure names
            // only one of the two rules.
            SCOPED_TRACE("document");
            check(settle(paid, m(c.due), m(c.charges), kDocumentPayment), c.document);
        }
        {
            SCOPED_TRACE("receivable");
            check(settle(paid, m(c.due), m(c.charges), kReceivablePayment), c.receivable);
        }
    }
}

} // namespace
} // namespace ludramek
