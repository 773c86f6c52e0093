/*
 * Computes prices, amounts, quantities and charged minutes, with no state kept between calls.
 * Where each step is cut or rounded decides the cents: factors, open prices and discounts are cut,
 * while conversions and line amounts are rounded. Discount and surcharge share one routine, and
 * both conversions from a price with VAT share another.
 */
#include "sales/line_pricing.h"

namespace ludramek {

namespace {
const Decimal kHundred = Decimal::integer(100);
const Decimal kCent = money(1);

// A division without a result gives zero.
Decimal quotient(const Decimal& a, const Decimal& b, int scale, bool round) {
    return Decimal::divide(a, b, scale, round).value_or(Decimal());
}
}

std::optional<Decimal> fitsMoney(const Decimal& v) {
    if (!fitsDigits(v)) return std::nullopt;
    // The magnitude is returned, so a negative value loses its sign here.
    return v.abs();
}

Decimal vatFactor2(const Decimal& rate) { return quotient(kHundred + rate, kHundred, 2, false); }
Decimal vatDivisor3(const Decimal& rate) { return quotient(kHundred + rate, kHundred, 3, false); }

OpenPrice openPrice(const Decimal& typed, const Decimal& rate, bool pricesIncludeVat) {
    if (!pricesIncludeVat) return {typed, std::nullopt};
    if (rate.isZero()) return {typed, typed};
    return {quotient(typed, vatFactor2(rate), 2, false), typed};
}

namespace {
std::optional<Decimal> adjusted(const Decimal& price, const Decimal& pct, int sign) {
    // For 10.01 less 12.50 %: the product is 125.1250, a hundredth of it is cut to 1.2512, and the
    // remaining 8.7588 is cut to 8.75.
    const Decimal amount = (price * pct).truncated(4);
    const Decimal amount4 = quotient(amount, kHundred, 4, false);
    Decimal result = (sign < 0 ? price - amount4 : price + amount4).truncated(2);
    // Must come before fitsMoney, whose magnitude would turn -150.00 into a price of 150.00.
    if (result.isNegative()) result = Decimal(0, 2);
    return fitsMoney(result);
}
}

std::optional<Decimal> discounted(const Decimal& price, const Decimal& pct) { return adjusted(price, pct, -1); }
std::optional<Decimal> surcharged(const Decimal& price, const Decimal& pct) { return adjusted(price, pct, +1); }

Decimal symbolicWithVat(const Decimal& rate) { return (kCent * vatFactor2(rate)).truncated(2); }

std::optional<Decimal> baseFromCurrency1(const Decimal& priceWithVat, const Decimal& factor,
                                         const Decimal& lineRate) {
    return fitsMoney(quotient(priceWithVat * factor, vatDivisor3(lineRate), 2, true));
}

std::optional<Decimal> convertedBase(const Decimal& foreignBase, const Decimal& foreignWithVat,
                                     const Decimal& factor, const Decimal& lineRate,
                                     bool pricesIncludeVat) {
    if (pricesIncludeVat) return baseFromCurrency1(foreignWithVat, factor, lineRate);
    return fitsMoney((foreignBase * factor).rounded(2));
}

std::optional<Decimal> lineAmount(const Decimal& quantity, const Decimal& price) {
    return fitsMoney((quantity * price).rounded(2));
}

Decimal componentQuantity(const Decimal& comboQuantity, const Decimal& perUnit) {
    return (comboQuantity * perUnit).fitted(5, 3).abs();
}

int minutesBetween(int entryHhmmss, int exitHhmmss) {
    const int e = entryHhmmss / 10000 * 60 + entryHhmmss / 100 % 100;
    const int s = exitHhmmss / 10000 * 60 + exitHhmmss / 100 % 100;
    // Tested before the midnight case, which would otherwise charge 1440 minutes.
    if (exitHhmmss == entryHhmmss) return 0;
    if (exitHhmmss > entryHhmmss) return s - e;
    // From 23:40:00 to 00:20:00: 1440 - 1420 + 20 gives 40.
    return 1440 - e + s;
}

} // namespace ludramek
