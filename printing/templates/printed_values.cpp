#include "printing/templates/printed_values.h"

#include "data/picture.h"

namespace ludramek::printing {

std::string printedAmount(const Decimal& value, AmountWidth width) {
    return editNumber(value, width == AmountWidth::Wide ? "ZZ,ZZZ,ZZZ,ZZ9.99-" : "ZZZ,ZZZ,ZZ9.99-", DecimalMark::Point);
}

std::string printedWhole(const Decimal& value) {
    return editNumber(value.truncated(0), "ZZ,ZZZ,ZZZ,ZZZ-", DecimalMark::Point, true);
}

std::string printedQuantity(const Decimal& quantity, QuantityForm form) {
    switch (form) {
    case QuantityForm::Whole: return printedWhole(quantity);
    case QuantityForm::TwoDecimals: return editNumber(quantity, "ZZ,ZZZ,ZZ9.99-", DecimalMark::Point);
    case QuantityForm::ThreeDecimals: return editNumber(quantity, "ZZ,ZZZ,ZZ9.999-", DecimalMark::Point);
    }
    return {};
}

std::string printedDate(std::string_view d, char separator) {
    if (d.size() < 8) return std::string(d);
    const std::string sep(1, separator);
    return std::string(d.substr(6, 2)) + sep + std::string(d.substr(4, 2)) + sep + std::string(d.substr(0, 4));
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

} // namespace ludramek::printing
