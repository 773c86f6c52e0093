// The number forms only documents and pre-bills print. The amounts, whole
// numbers and quantities every printout shares are in
// printing/templates/printed_values.h. Every number edited here
// keeps its last nine integer digits; decimals beyond a picture are cut.
#pragma once
#include "data/decimal.h"
#include "printing/templates/printed_values.h"

#include <string>
#include <string_view>

namespace ludramek::documents {

using printing::printedAmount;
using printing::printedQuantity;
using printing::printedWhole;
using printing::QuantityForm;

// An amount without a sign ever (the magnitude), ZZZ,ZZZ,ZZ9.99 and a blank.
std::string unsignedAmountText(const Decimal& v);
// A payment amount: "Bs " and ZZZ,ZZZ,ZZZ.99, no sign (17).
std::string paymentAmountText(const Decimal& v);

} // namespace ludramek::documents
