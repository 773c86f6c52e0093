/*
 * Settles a list of payments in one pass for the sums and a second one, only when the cash is over
 * what is due, to drop the rest.
 */
#include "sales/change_rule.h"

namespace ludramek {

namespace {

const Decimal kZero(0, 2);

Decimal kept(const Decimal& v, const ChangeRule& rule) {
    return rule.receivedDigits ? v.dropHighDigits(*rule.receivedDigits) : v;
}

Decimal positive(const Decimal& v) { return v > kZero ? v : kZero; }

} // namespace

Settlement settle(const std::vector<Tendered>& paid, const Decimal& due, const Decimal& charges,
                  const ChangeRule& rule) {
    Settlement s;
    Decimal cash = kZero, tippable = kZero;
    for (const Tendered& t : paid) {
        s.amounts.push_back(t.amount);
        // Cut at each addition: with 9 digits 999999999.00 + 201.00 leaves 200.00.
        s.received = kept(s.received + t.amount, rule);
        if (t.kind == kCashKind) cash += t.amount;
        if (t.kind >= 1 && t.kind <= 8) tippable += t.amount;
    }
    Decimal owed = due + charges;
    if (cash > due) {
        s.cashAlonePays = true;
        s.change = cash - due;
        for (size_t i = 0; i < paid.size(); ++i) {
            if (paid[i].kind == kCashKind) continue;
            // Looked at before the amount is zeroed; an empty payment does not count as dropped.
            s.dropped = s.dropped || !s.amounts[i].isZero();
            s.amounts[i] = kZero;
        }
        // Starts again from the cash, since the sum above still holds the dropped payments.
        s.received = kept(cash, rule);
        owed = due;
    } else if (rule.tipFromExcess) {
        s.tip = positive(tippable - due - charges);
    }
    s.missing = positive(owed - s.received);
    return s;
}

} // namespace ludramek
