/*
 * Lays a decimal value out as text in two walks over the picture. The first counts digit positions
 * on each side of the decimal mark; the value is cut to those counts, and the second walk then
 * puts out one character per picture character, so the width is kept. The public functions share
 * this one path and keep no state between calls.
 */
#include "data/picture.h"

#include "data/text1252.h"

namespace ludramek {

namespace {

bool isDigitPosition(char c) { return c == 'Z' || c == '9'; }

// Between the two ends a "-" or "+" is a plain insertion, copied or blanked like a grouping mark.
bool isSignPosition(std::string_view picture, size_t i) {
    char c = picture[i];
    return (c == '-' || c == '+') && (i == 0 || i + 1 == picture.size());
}

std::string edit(const Decimal& value, std::string_view picture, DecimalMark mark, bool blankWhenZero) {
    const char decimalChar = mark == DecimalMark::Comma ? ',' : '.';

    // Digit positions before and after the decimal mark.
    int integerDigits = 0, decimals = 0;
    bool afterMark = false, allZ = true;
    for (size_t i = 0; i < picture.size(); ++i) {
        char c = picture[i];
        if (c == decimalChar) afterMark = true;
        if (!isDigitPosition(c)) continue;
        (afterMark ? decimals : integerDigits)++;
        if (c == '9') allZ = false;
    }

    // The value cut to the picture: excess decimals truncated, excess
    // integer digits dropped.
    Decimal shown = value.truncated(decimals).dropHighDigits(integerDigits);
    Decimal::Int units = shown.units();
    // Taken after the cut, so -0.001 with two decimals has become zero and shows no minus.
    const bool negative = units < 0;
    if (negative) units = -units;

    if (units == 0 && (allZ || blankWhenZero)) return std::string(picture.size(), ' ');

    const int totalDigits = integerDigits + decimals;
    std::string digits(size_t(totalDigits), '0');
    // Filled from the right over zeros: 1234.5 in "ZZ.ZZZ.ZZZ.ZZ9,99" has units 123450 and gives
    // "0000000123450".
    for (int i = totalDigits - 1; i >= 0 && units > 0; --i) {
        digits[size_t(i)] = char('0' + int(units % 10));
        units /= 10;
    }

    std::string out;
    out.reserve(picture.size());
    size_t next = 0;           // next digit to place
    bool suppressing = true;   // still among leading zeros
    for (size_t i = 0; i < picture.size(); ++i) {
        char c = picture[i];
        if (isSignPosition(picture, i)) {
            out.push_back(negative ? '-' : (c == '+' ? '+' : ' '));
        } else if (c == 'Z' || c == '9') {
            // Cannot run past the end: `digits` has one entry for each Z or 9 counted above.
            char d = digits[next++];
            if (c == 'Z' && suppressing && d == '0') {
                out.push_back(' ');
            } else {
                suppressing = false;
                out.push_back(d);
            }
        } else if (c == decimalChar) {
            // Suppression never passes the decimal mark.
            suppressing = false;
            out.push_back(c);
        } else {
            // Grouping marks and other insertions vanish among suppressed zeros.
            out.push_back(suppressing ? ' ' : c);
        }
    }
    return out;
}

} // namespace

std::string editNumber(const Decimal& value, std::string_view picture, DecimalMark mark) {
    return edit(value, picture, mark, false);
}

std::string editNumber(const Decimal& value, std::string_view picture, DecimalMark mark, bool blankWhenZero) {
    return edit(value, picture, mark, blankWhenZero);
}

// The picture has no sign position, so a negative amount comes out as its magnitude.
std::string editAmount(const Decimal& value) {
    std::string s = editNumber(value, "ZZ.ZZZ.ZZZ.ZZ9,99");
    return std::string(trim(s));
}

} // namespace ludramek
