#include "forms/documents/field_edit.h"

#include "data/picture.h"

namespace ludramek::documents {
namespace {

constexpr int kIntegerDigits = 9;

Decimal cut(const Decimal& v) { return v.fitted(kIntegerDigits, 2); }

} // namespace

std::string amountText(const Decimal& v) { return editNumber(cut(v), "ZZZ,ZZZ,ZZ9.99-", DecimalMark::Point); }

std::string unsignedAmountText(const Decimal& v) { return amountText(v.abs()); }

std::string wholeText(const Decimal& v) {
    return editNumber(v.truncated(0), "ZZ,ZZZ,ZZZ,ZZZ-", DecimalMark::Point, true);
}

std::string quantityText(const Decimal& quantity, QuantityForm form) {
    switch (form) {
    case QuantityForm::Whole: return wholeText(quantity);
    case QuantityForm::TwoDecimals: return editNumber(quantity, "ZZ,ZZZ,ZZ9.99-", DecimalMark::Point);
    case QuantityForm::ThreeDecimals: return editNumber(quantity, "ZZ,ZZZ,ZZ9.999-", DecimalMark::Point);
    }
    return {};
}

std::string paymentAmountText(const Decimal& v) {
    return "Bs " + editNumber(cut(v).abs(), "ZZZ,ZZZ,ZZZ.99", DecimalMark::Point);
}

std::string printedDate(std::string_view d) {
    if (d.size() < 8) return std::string(d);
    return std::string(d.substr(6, 2)) + "-" + std::string(d.substr(4, 2)) + "-" + std::string(d.substr(0, 4));
}

std::string printedTime(std::string_view t) {
    if (t.size() < 6) return std::string(t);
    return std::string(t.substr(0, 2)) + ":" + std::string(t.substr(2, 2)) + ":" + std::string(t.substr(4, 2));
}

Decimal convertedAmount(const Decimal& total, const Decimal& divisor, const Decimal& adjustment) {
    const auto q = Decimal::divide(total, divisor, 3, false);
    if (!q) return Decimal(0, 2);
    return (*q + adjustment).rounded(2);
}

Decimal secondCurrencyAmount(const Decimal& total, const Decimal& factor1, const Decimal& factor2) {
    const auto q = Decimal::divide(total, factor1, 3, false);
    if (!q) return Decimal(0, 2);
    return (*q * factor2).rounded(2);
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
