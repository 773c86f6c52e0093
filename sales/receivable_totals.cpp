/*
 * Pairs each amount with its row's kind and lets settle() do the arithmetic under the receivable
 * rule.
 */
#include "sales/receivable_totals.h"
#include "sales/change_rule.h"

namespace ludramek {

ReceivedTotals totalizeReceived(const std::vector<int>& tipos, const std::vector<Decimal>& montos,
                                const Decimal& aPagar) {
    std::vector<Tendered> paid;
    // A row past the end of tipos gets kind 0, not cash.
    for (size_t j = 0; j < montos.size(); ++j) paid.push_back({j < tipos.size() ? tipos[j] : 0, montos[j]});
    const Settlement s = settle(paid, aPagar, Decimal(0, 2), kReceivablePayment);
    return {.recibido = s.received, .vuelto = s.change, .faltante = s.missing, .montos = s.amounts,
            .cleared = s.dropped};
}

} // namespace ludramek
