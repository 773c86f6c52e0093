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

Decimal roundIgtf(const Decimal& amount) {
    const Decimal a = cut(amount);
    const Decimal::Int cents = a.unitsAt(2);
    const Decimal::Int fraction = (cents < 0 ? -cents : cents) % 100;
    if (fraction < 3) return a;
    const Decimal::Int whole = cents / 100 + (cents < 0 ? -1 : 1);
    return Decimal(whole * 100, 2).dropHighDigits(kIntegerDigits);
}

} // namespace ludramek::documents
