// The quantities of an invoice line's stock movements.
#pragma once
#include "data/decimal.h"

namespace ludramek {

// The quantity of a recipe item that a sold line uses: the sold quantity
// times the item's quantity per unit, cut to 3 decimals, without its sign,
// in the 7 integer digits of a movement's quantity.
Decimal recipeQuantityUsed(const Decimal& sold, const Decimal& perUnit);

// A product's own stock (2 decimals) after selling `sold` (3 decimals): the
// exact difference cut toward zero to 2 decimals; zero is a positive zero.
Decimal productStockAfter(const Decimal& stock, const Decimal& sold);

} // namespace ludramek
