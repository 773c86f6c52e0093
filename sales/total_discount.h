// The total discount or surcharge of a table's order: every line's unit
// price lowers (discount) or rises (surcharge) by one percentage, each step
// cut (the amount to 4 decimals, the price to 2), the line's amount becomes
// quantity x price cut to cents, and the header keeps both percentages.
// Each application works on the price the line has now, so two discounts
// compound. A discount and a surcharge together change nothing. The line
// rewrites and the header land as one unit of work.
#pragma once
#include "data/decimal.h"

#include <string>
#include <string_view>

namespace ludramek {

class Store;

// The price after one application.
Decimal discountedPrice(const Decimal& price, const Decimal& discount, const Decimal& surcharge);

struct DiscountResult {
    bool lineFound = false;      // the start found a line: the order is shown again
    bool applied = false;        // the change landed
    std::string problem;         // the message of a failure ("" when none)
};

DiscountResult applyTotalDiscount(Store& store, std::string_view table, const Decimal& discount,
                                  const Decimal& surcharge);

} // namespace ludramek
