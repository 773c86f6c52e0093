// The arithmetic of an order line's prices, as exact decimals: the open
// price, the table's discount, surcharge and symbolic price, the level-1 base
// price from currency 1, the line's prices from local or foreign-currency
// prices, its amount, a combo component's quantity and the minutes of a time
// product. Every money result is checked against the 11 integer digits of the
// price and amount fields: a value that does not fit comes back empty and the
// caller refuses the product (it is never cut).
#pragma once
#include "data/decimal.h"
#include "data/money.h"
#include <optional>

namespace ludramek {

// Largest amount the money fields hold; empty when `v` needs more digits.
std::optional<Decimal> fitsMoney(const Decimal& v);

// (100 + rate) / 100, cut to 2 decimals (16.00 gives 1.16; 12.50 gives 1.12):
// the factor of the open price and of the symbolic price.
Decimal vatFactor2(const Decimal& rate);
// (100 + rate) / 100, cut to 3 decimals (16.00 gives 1.160, 12.34 gives
// 1.123): the divisor of a converted price.
Decimal vatDivisor3(const Decimal& rate);

// A typed open price P at the product's rate R: the level-1 base price, and
// the price with VAT when the company's prices include VAT (P itself).
struct OpenPrice {
    Decimal base;
    std::optional<Decimal> withVat;   // empty: the stored price with VAT stays
};
OpenPrice openPrice(const Decimal& typed, const Decimal& rate, bool pricesIncludeVat);

// X less (discount) or plus (surcharge) X x pct / 100, the amount cut at the
// fourth decimal, the result cut to 2 decimals. A discount above 100 % gives
// 0.00, never a negative price. Empty when the result does not fit.
std::optional<Decimal> discounted(const Decimal& price, const Decimal& pct);
std::optional<Decimal> surcharged(const Decimal& price, const Decimal& pct);

// 0.01 x the factor of `rate`, cut to 2 decimals: a symbolic price with VAT.
Decimal symbolicWithVat(const Decimal& rate);

// Level-1 base price from the level-1 price with VAT in currency 1:
// price x factor / divisor of the line's rate, rounded half up to 2 decimals.
std::optional<Decimal> baseFromCurrency1(const Decimal& priceWithVat, const Decimal& factor,
                                         const Decimal& lineRate);

// A line's base price from a foreign-currency price: with VAT included, the
// price with VAT x factor / divisor of the line's rate, rounded half up;
// otherwise the base price x factor, rounded half up.
std::optional<Decimal> convertedBase(const Decimal& foreignBase, const Decimal& foreignWithVat,
                                     const Decimal& factor, const Decimal& lineRate,
                                     bool pricesIncludeVat);

// A line's amount: quantity x price rounded half up to 2 decimals.
std::optional<Decimal> lineAmount(const Decimal& quantity, const Decimal& price);

// A combo component's quantity: combo quantity x component quantity, cut to
// 3 decimals, magnitude, integer digits beyond 5 dropped.
Decimal componentQuantity(const Decimal& comboQuantity, const Decimal& perUnit);

// Minutes charged by an exit-time product: from the entry HHMMSS to the exit
// HHMMSS, seconds left out of the count. An exit later than the entry counts
// the minutes between; an earlier one crossed midnight (up to 1,440, which the
// quantity holds). An exit in the very second of the entry counts 0, never a
// full day.
int minutesBetween(int entryHhmmss, int exitHhmmss);

} // namespace ludramek
