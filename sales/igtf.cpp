/*
 * Works out the tax on one payment and on whole totals in exact decimal arithmetic, with no state
 * kept between calls. Finding a payment that covers an amount tries candidates against the same
 * capped, rounded tax that is later charged, so both agree to the cent.
 */
#include "sales/igtf.h"
#include "sales/change_rule.h"

namespace ludramek {

namespace {

constexpr int kPrintedDigits = 9;

const Decimal kZero(0, 2);
const Decimal kHundred(100, 0);
const Decimal kCent(1, 2);

} // namespace

bool chargesIgtf(const Record& header, const layout::PaymentEntries& pe, size_t e) {
    return (header.sw(pe.TIPO[e]) == kCurrency1Kind || header.sw(pe.APLICA_IGTF[e]) == 1) &&
           !header.num(pe.PORCENTAJE_IGTF[e]).isZero();
}

Decimal igtfOf(const Decimal& amount, const Decimal& total, const Decimal& percentage) {
    const Decimal base = amount < total ? amount : total;
    return Decimal::divide(base * percentage, kHundred, 2, true).value_or(kZero);
}

Decimal amountPayingWithIgtf(const Decimal& missing, const Decimal& total, const Decimal& percentage) {
    if (percentage >= kHundred) return missing;
    // The division is cut to cents and can fall short, so cents are added until the rest is
    // covered. For 600.00 at 3 %, 618.55 leaves 599.99 and 618.56 leaves 600.00.
    Decimal amount = Decimal::divide(missing * kHundred, kHundred - percentage, 2, false).value_or(missing);
    while (amount - igtfOf(amount, total, percentage) < missing) amount += kCent;
    return amount;
}

Decimal preBillTotalWithIgtf(const Decimal& total) {
    const Decimal igtf = (total * Decimal::integer(kPreBillIgtfPercent) * Decimal(1, 2)).truncated(3);
    return (total + igtf).rounded(2).fitted(kPrintedDigits, 2);
}

Decimal igtfTotalInCurrency(const Decimal& total, const Decimal& factor1, bool roundUp) {
    const auto d = Decimal::divide(total, factor1, 2, false);
    if (!d) return kZero;
    const Decimal amount = d->abs().fitted(kPrintedDigits, 2);
    return roundUp ? roundIgtf(amount) : amount;
}

Decimal roundIgtf(const Decimal& amount) {
    const Decimal a = amount.fitted(kPrintedDigits, 2);
    const Decimal::Int cents = a.unitsAt(2);
    const Decimal::Int fraction = (cents < 0 ? -cents : cents) % 100;
    if (fraction < 3) return a;
    // Integer division cuts towards zero, so the step of one follows the sign: 12.03 becomes 13.00
    // and -12.03 becomes -13.00.
    const Decimal::Int whole = cents / 100 + (cents < 0 ? -1 : 1);
    return Decimal(whole * 100, 2).dropHighDigits(kPrintedDigits);
}

} // namespace ludramek
