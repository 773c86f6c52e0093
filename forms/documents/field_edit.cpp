/*
 * Edits amounts by their magnitude, with no minus sign; payment amounts are first cut to nine
 * integer digits and two decimals.
 */
#include "forms/documents/field_edit.h"

#include "data/picture.h"

namespace ludramek::documents {
namespace {

constexpr int kIntegerDigits = 9;

Decimal cut(const Decimal& v) { return v.fitted(kIntegerDigits, 2); }

} // namespace

std::string unsignedAmountText(const Decimal& v) { return printing::printedAmount(v.abs()); }

std::string paymentAmountText(const Decimal& v) {
    return "Bs " + editNumber(cut(v).abs(), "ZZZ,ZZZ,ZZZ.99", DecimalMark::Point);
}

} // namespace ludramek::documents
