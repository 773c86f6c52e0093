#include "printing/fiscal/fiscal_format.h"

#include "data/picture.h"

namespace ludramek::printing::fiscal {

std::string editedAmount(const Decimal& value, int width) {
    return editNumber(value, width == 18 ? "ZZ,ZZZ,ZZZ,ZZ9.99-" : "ZZZ,ZZZ,ZZ9.99-", DecimalMark::Point);
}

std::string editedWhole(const Decimal& value) {
    return editNumber(value.truncated(0), "ZZ,ZZZ,ZZZ,ZZZ-", DecimalMark::Point, true);
}

std::string editedQuantity(const Decimal& value) {
    return editNumber(value, "ZZ,ZZZ,ZZ9.99-", DecimalMark::Point);
}

std::string digits(const Decimal& value, int integerDigits, int decimals) {
    const Decimal fitted = value.abs().fitted(integerDigits, decimals);
    std::string text = std::to_string(static_cast<unsigned long long>(fitted.unitsAt(decimals)));
    const size_t width = size_t(integerDigits + decimals);
    return std::string(width > text.size() ? width - text.size() : 0, '0') + text;
}

bool exceeds(const Decimal& value, int integerDigits) {
    return value.abs().truncated(0) != value.abs().fitted(integerDigits, 0);
}

std::string dayMonthYear(std::string_view d) {
    if (d.size() < 8) return std::string(d);
    return std::string(d.substr(6, 2)) + "-" + std::string(d.substr(4, 2)) + "-" + std::string(d.substr(0, 4));
}

std::string hoursMinutesSeconds(std::string_view t) {
    if (t.size() < 6) return std::string(t);
    return std::string(t.substr(0, 2)) + ":" + std::string(t.substr(2, 2)) + ":" + std::string(t.substr(4, 2));
}

Decimal convertedTotal(const Decimal& total, const Decimal& divisor, const Decimal& adjustment) {
    const auto quotient = Decimal::divide(total, divisor, 3, false);
    if (!quotient) return Decimal(0, 2);
    return (*quotient + adjustment).rounded(2);
}

Decimal currency2Total(const Decimal& total, const Decimal& factor1, const Decimal& factor2) {
    const auto quotient = Decimal::divide(total, factor1, 3, false);
    if (!quotient) return Decimal(0, 2);
    return (*quotient * factor2).rounded(2);
}

} // namespace ludramek::printing::fiscal
