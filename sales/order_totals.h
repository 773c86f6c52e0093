// The order's totals from its lines: sums by kind, the service charge, the
// VAT (per rate) and REDONDEAR. The reference value is convertedAmount
// (data/money.h). Exact decimals; the
// amounts are the 13-digit, 2-decimal fields of the order header.
#pragma once
#include "data/decimal.h"
#include <map>

namespace ludramek {

struct OrderSums {
    Decimal subtotal = money(0);      // every line
    Decimal taxable = money(0);       // lines with a VAT rate
    Decimal exempt = money(0);        // lines without
    Decimal noService = money(0);     // lines whose text begins "* "
    Decimal linesVat = money(0);      // quantity x price with VAT less amount, line by line
    std::map<Decimal, Decimal> taxableByRate;   // rate -> amount

    // Adds one line: its amount, rate, whether it carries no service charge,
    // and (when the cash box takes VAT from the prices with VAT) its VAT.
    void add(const Decimal& amount, const Decimal& rate, bool noServiceCharge);
    void addLineVat(const Decimal& quantity, const Decimal& priceWithVat, const Decimal& amount);
};

// Subtotal x pct / 100 less the charge of the lines without service, each cut
// to 2 decimals (1,000.00 with 200.00 in "* " lines at 10 % gives 80.00).
Decimal serviceCharge(const Decimal& subtotal, const Decimal& noService, int pct);

// The sum over the rates of round2(base at that rate x rate / 100): an order
// with one rate gives base x rate / 100 rounded, as always.
Decimal vatByRate(const std::map<Decimal, Decimal>& taxableByRate);

// REDONDEAR: to whole hundreds, half up, judged on tens and units
// (1,249.99 gives 1,200.00; 1,250.00 gives 1,300.00; 999.99 gives 1,000.00).
// A carry beyond the 11 integer digits is lost.
Decimal redondear(const Decimal& amount);

// The next value of an 8-digit counter: 99999999 is followed by 00000000.
long long nextCounter8(long long value);

} // namespace ludramek
