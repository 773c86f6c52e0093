/*
 * Turns decimal amounts into digit text of a fixed width and tells when an amount has too many
 * whole digits for it.
 */
#include "printing/fiscal/fiscal_format.h"

namespace ludramek::printing::fiscal {




std::string digits(const Decimal& value, int integerDigits, int decimals) {
    const Decimal fitted = value.abs().fitted(integerDigits, decimals);
    // With 8 whole digits and 2 decimals, -12.5 counts as 1250 hundredths and comes out as
    // 0000001250.
    std::string text = std::to_string(static_cast<unsigned long long>(fitted.unitsAt(decimals)));
    const size_t width = size_t(integerDigits + decimals);
    return std::string(width > text.size() ? width - text.size() : 0, '0') + text;
}

bool exceeds(const Decimal& value, int integerDigits) {
    return value.abs().truncated(0) != value.abs().fitted(integerDigits, 0);
}





} // namespace ludramek::printing::fiscal
