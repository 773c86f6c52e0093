// The payment screen's side of its totals (sales/payment_totals.h): the
// amount boxes' texts read through conversor and rewritten as each run
// leaves them (a currency amount shown in local currency, a cleared payment
// empty).
#pragma once
#include "sales/payment_totals.h"

#include <string>
#include <vector>

namespace ludramek {

// One run over the texts of the slots in use (box i at i - 1); the texts of
// converted and cleared boxes are rewritten, the others kept as typed.
PaymentFigures totalizeBoxes(Record& header, const PaymentDocument& doc, std::vector<std::string>& boxes,
                             CurrencySlots& currency, const PaymentRates& rates);

} // namespace ludramek
