// The level-1 prices the look-ups show for a product: the stored local
// prices, or, where the company prices in foreign currency and the product
// has a foreign price, that price times the exchange factor (cut to cents
// and to 11 integer digits); and the reference amount of the price check.
// Every amount is shown without its sign.
#pragma once
#include "data/decimal.h"
#include "data/record.h"

namespace ludramek {

struct LevelOnePrices {
    Decimal base, withVat;
    bool foreign = false;   // converted from the foreign-currency prices
};

LevelOnePrices levelOnePrices(const Record& company, const Record& product);

// The foreign price with VAT x the exchange factor, converted by the
// reference value (convertedAmount, data/money.h), without sign and cut to
// 11 integer digits.
Decimal referenceAmount(const Record& company, const Record& product);

// "ZZZ.ZZZ.ZZ9,99": an amount as the look-ups show it, without sign.
std::string shownAmount(const Decimal& v);

} // namespace ludramek
