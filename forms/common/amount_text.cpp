#include "forms/common/amount_text.h"
#include "data/picture.h"

namespace ludramek {

namespace {
constexpr size_t kExamined = 20;
constexpr char kComma = ',';
} // namespace

Decimal conversor(std::string_view text, int width) {
    const std::string_view examined = text.substr(0, std::min(text.size(), kExamined));
    Decimal::Int units = 0;   // hundredths gathered so far
    int digits = 0;           // digits since the start or the last comma
    for (size_t i = examined.size(); i-- > 0;) {
        const char ch = examined[i];
        if (ch == kComma) {
            if (digits >= width) return Decimal(0, 2);   // cannot be scaled
            Decimal::Int power = 1;
            for (int k = 0; k < digits; ++k) power *= 10;
            units /= power;   // the digits gathered become decimals, cut at two
            digits = 0;
            continue;
        }
        if (ch < '0' || ch > '9') continue;
        if (digits < width) {
            Decimal::Int power = 100;   // whole units, in hundredths
            for (int k = 0; k < digits; ++k) power *= 10;
            units += Decimal::Int(ch - '0') * power;
        }
        ++digits;
    }
    return Decimal(units, 2).fitted(11, 2);
}

std::string amountBoxText(const Decimal& amount) { return editAmount(amount.abs()); }

} // namespace ludramek
