/*
 * Converts between amounts and the text of a box. Writing edits the absolute value through a
 * picture and puts the sign in front. Reading strips blanks and sign, splits the text at its
 * decimal mark, checks both parts and hands a plain number with a decimal point to the decimal
 * parser.
 */
#include "forms/common/numeric_box.h"

#include "app/form.h"
#include "data/picture.h"
#include <algorithm>

namespace ludramek {

std::string numericBoxText(const Decimal& value, int decimals) {
    // The final 9 forces a digit before the comma, so half a unit shows as "0,50".
    std::string picture = "ZZZ.ZZZ.ZZ9";
    if (decimals > 0) picture += "," + std::string(size_t(decimals), '9');
    std::string text = editNumber(value.abs(), picture);
    text.erase(0, text.find_first_not_of(' '));
    // The sign is dropped when the shown digits are all zero: -0.004 with two decimals gives
    // "0,00".
    return value.isNegative() && !value.truncated(decimals).isZero() ? "-" + text : text;
}

namespace {

// Digits grouped by points in threes: "1.234.567", "12", "123.456".
bool validGrouping(std::string_view intPart) {
    if (intPart.find('.') == std::string_view::npos) return true;
    size_t start = 0, groups = 0;
    while (true) {
        size_t dot = intPart.find('.', start);
        std::string_view g = intPart.substr(start, dot == std::string_view::npos ? dot : dot - start);
        // The first group holds one to three digits and later ones exactly three, so "12.34.56"
        // fails at "34".
        if (groups == 0 ? (g.empty() || g.size() > 3) : g.size() != 3) return false;
        ++groups;
        if (dot == std::string_view::npos) return true;
        start = dot + 1;
    }
}

} // namespace

std::optional<Decimal> parseNumericBox(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return Decimal(0, 2);

    std::string sign;
    if (text.front() == '-' || text.front() == '+') {
        if (text.front() == '-') sign = "-";
        text.remove_prefix(1);
    }
    std::string_view intPart = text, decPart;
    bool hasMark = false;
    size_t comma = text.find(',');
    if (comma != std::string_view::npos) {
        intPart = text.substr(0, comma);
        decPart = text.substr(comma + 1);
        hasMark = true;
    } else if (std::count(text.begin(), text.end(), '.') == 1) {
        size_t dot = text.find('.');
        // "36.5" has one digit after the point, so it is a decimal mark. "1.234" has three, so the
        // point stays a grouping mark and the result is 1234.
        if (text.size() - dot - 1 != 3) {
            intPart = text.substr(0, dot);
            decPart = text.substr(dot + 1);
            hasMark = true;
        }
    }
    if (!validGrouping(intPart)) return std::nullopt;
    // A second comma ends up here and is refused: "1,2,3" leaves "2,3" as decimals.
    if (decPart.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    std::string digits;
    for (char c : intPart)
        if (c != '.') digits += c;
    if (digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    // Refuses a lone "," or "-" before the next line supplies the zero that turns ",5" into "0.5".
    if (digits.empty() && decPart.empty()) return std::nullopt;
    if (digits.empty()) digits = "0";
    std::string plain = sign + digits;
    if (hasMark && !decPart.empty()) plain += "." + std::string(decPart);
    return Decimal::parse(plain);
}

void setNumber(Control& box, const Decimal& value, int decimals) {
    box.text = numericBoxText(value, decimals);
}

std::optional<Decimal> number(const Control& box) { return parseNumericBox(box.text); }

} // namespace ludramek
