/*
 * Sums order lines by kind and works out charges and roundings from such sums. Every line has to
 * pass through OrderSums::add first, since vatByRate needs the bases grouped by rate and
 * serviceCharge the final sums. The functions after it keep no state.
 */
#include "sales/order_totals.h"

namespace ludramek {

namespace {
const Decimal kHundred = Decimal::integer(100);
}

void OrderSums::add(const Decimal& amount, const Decimal& rate, bool noServiceCharge) {
    subtotal += amount;
    if (rate > Decimal()) {
        taxable += amount;
        auto [it, fresh] = taxableByRate.try_emplace(rate, money(0));
        it->second += amount;
    } else {
        exempt += amount;
    }
    if (noServiceCharge) noService += amount;
}

void OrderSums::addLineVat(const Decimal& quantity, const Decimal& priceWithVat, const Decimal& amount) {
    if (priceWithVat > Decimal()) linesVat += (quantity * priceWithVat - amount).rounded(2);
}

Decimal serviceCharge(const Decimal& subtotal, const Decimal& noService, int pct) {
    const Decimal p = Decimal::integer(pct);
    const auto cut = [&](const Decimal& v) {
        return Decimal::divide(v * p, kHundred, 2, false).value_or(money(0));
    };
    // Each part is cut on its own: 10.10 with 0.19 free of service at 10 % gives 1.01 - 0.01 =
    // 1.00, while cutting the charge on 9.91 would give 0.99.
    return (cut(subtotal) - cut(noService)).abs();
}

Decimal vatByRate(const std::map<Decimal, Decimal>& taxableByRate) {
    Decimal vat = money(0);
    for (const auto& [rate, base] : taxableByRate)
        vat += Decimal::divide(base * rate, kHundred, 2, true).value_or(money(0));
    return vat;
}

Decimal redondear(const Decimal& amount) {
    // The sign goes here, so -1,250.00 also gives 1,300.00.
    const Decimal::Int units = amount.abs().unitsAt(0);
    const Decimal::Int tensUnits = units % 100;
    const Decimal::Int hundreds = units - tensUnits;
    if (tensUnits == 0) return Decimal(units, 0).withScale(2);
    if (tensUnits < 50) return Decimal(hundreds, 0).withScale(2);
    return Decimal(hundreds + 100, 0).dropHighDigits(11).withScale(2);
}

long long nextCounter8(long long value) { return (value + 1) % 100000000; }

} // namespace ludramek
