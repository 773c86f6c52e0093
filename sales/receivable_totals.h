// TOTALIZARRECIBIDO of the receivables payment: the rows' typed amounts
// (kind 1 is cash) against the amount to pay, by the change rule of
// sales/change_rule.h for a receivable: when the cash exceeds the amount to
// pay the cash alone pays (the other rows' amounts go and the received total
// is the cash), otherwise there is no change and an excess is no tip; the
// received total keeps its low 9 integer digits.
#pragma once
#include "data/decimal.h"

#include <vector>

namespace ludramek {

struct ReceivedTotals {
    Decimal recibido{0, 2}, vuelto{0, 2}, faltante{0, 2};
    std::vector<Decimal> montos;   // per row, after clearing
    bool cleared = false;          // a non-cash row with an amount was cleared
};

// `tipos` holds the rows' kinds (a row without one is not cash).
ReceivedTotals totalizeReceived(const std::vector<int>& tipos, const std::vector<Decimal>& montos,
                                const Decimal& aPagar);

} // namespace ludramek
