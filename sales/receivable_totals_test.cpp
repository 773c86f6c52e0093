// The receivables payment's totals: the rows' amounts against the amount to
// pay.
#include "sales/receivable_totals.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

// The first two cases differ only in row order: cash of 15000 against 10000 gives 5000 change and
// zeroes the 2000 row wherever it stands. Kind 4 alone with 12000 gives no change, and 5000 plus
// 4900 leaves 100 missing.
TEST(ReceivableTotals, ChangeComesFromCashAloneAndClearsTheOtherRows) {
    struct Case {
        std::vector<int> tipos;
        std::vector<long long> montos;
        long long aPagar, recibido, vuelto, faltante;
        std::vector<long long> after;
    } cases[] = {
        {{1, 4}, {15000, 2000}, 10000, 15000, 5000, 0, {15000, 0}},
        {{4, 1}, {2000, 15000}, 10000, 15000, 5000, 0, {0, 15000}},
        {{1, 4}, {10000, 0}, 10000, 10000, 0, 0, {10000, 0}},
        {{4}, {12000}, 10000, 12000, 0, 0, {12000}},
        {{1, 2}, {5000, 4900}, 10000, 9900, 0, 100, {5000, 4900}},
        {{}, {}, 10000, 0, 0, 10000, {}},
    };
    for (const Case& c : cases) {
        std::vector<Decimal> montos;
        for (long long m : c.montos) montos.push_back(money(m));
        const ReceivedTotals t = totalizeReceived(c.tipos, montos, money(c.aPagar));
        EXPECT_EQ(t.recibido, money(c.recibido));
        EXPECT_EQ(t.vuelto, money(c.vuelto));
        EXPECT_EQ(t.faltante, money(c.faltante));
        std::vector<Decimal> after;
        for (long long m : c.after) after.push_back(money(m));
        // Comparing whole vectors also checks that a cleared row stays in its place as zero.
        EXPECT_EQ(t.montos, after);
    }
}

} // namespace
} // namespace ludramek
