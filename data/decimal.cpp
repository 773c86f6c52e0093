/*
 * Does decimal arithmetic on whole numbers: a value is units_ divided by ten to the power scale_,
 * so 12.34 is 1234 at scale 2. Operations on two values first bring both to one scale or work out
 * the scale of the result, then calculate on the units. Digits are lost only where a scale
 * shrinks, by truncation or by rounding half away from zero, or where high digits are dropped on
 * purpose.
 */
#include "data/decimal.h"

#include <algorithm>

namespace ludramek {

namespace {

using Int = Decimal::Int;

// 10^n for n in 0..38.
Int pow10(int n) {
    static const auto table = [] {
        struct T { Int v[39]; } t{};
        t.v[0] = 1;
        for (int i = 1; i < 39; ++i) t.v[i] = t.v[i - 1] * 10;
        return t;
    }();
    if (n <= 0) return 1;
    return table.v[std::min(n, 38)];
}

Int scaleUnits(Int units, int from, int to) {
    if (to == from) return units;
    if (to > from) return units * pow10(to - from);
    return units / pow10(from - to);  // truncates toward zero
}

// |n| / |d| rounded half away from zero (or truncated), signed by the operands.
Int divideUnits(Int n, Int d, bool round) {
    bool negative = (n < 0) != (d < 0);
    Int an = n < 0 ? -n : n;
    Int ad = d < 0 ? -d : d;
    Int q = an / ad;
    Int r = an % ad;
    // Asks whether twice the remainder reaches the divisor, without doubling it, which could
    // overflow. -25 / 10 leaves q = 2 and r = 5; 5 >= 10 - 5 makes it 3, and the sign gives -3.
    if (round && r >= ad - r) ++q;
    return negative ? -q : q;
}

} // namespace

std::optional<Decimal> Decimal::parse(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    bool negative = false;
    if (text.front() == '-' || text.front() == '+') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    Int units = 0;
    int scale = 0, digits = 0;
    bool seenMark = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            // Zeros before the first other digit do not use up the 38 allowed, but zeros after the
            // mark count, as they set the scale: "0.05" becomes 5 at scale 2.
            if (digits == 0 && c == '0' && !seenMark) { continue; }  // leading zeros
            if (++digits > 38) return std::nullopt;
            units = units * 10 + (c - '0');
            if (seenMark) ++scale;
        } else if ((c == '.' || c == ',') && !seenMark) {
            // Point and comma both serve as the decimal mark, once: "1.234,5" is refused at the
            // comma, so grouped thousands are not accepted.
            seenMark = true;
        } else {
            return std::nullopt;
        }
    }
    // At least one digit somewhere.
    if (text.find_first_of("0123456789") == std::string_view::npos) return std::nullopt;
    return Decimal(negative ? -units : units, scale);
}

Decimal::Int Decimal::unitsAt(int scale) const { return scaleUnits(units_, scale_, scale); }

Decimal Decimal::truncated(int scale) const { return Decimal(unitsAt(scale), scale); }

Decimal Decimal::withScale(int scale) const { return truncated(scale); }

Decimal Decimal::rounded(int scale) const {
    // A scale that does not shrink loses no digits, so there is nothing to round.
    if (scale >= scale_) return Decimal(unitsAt(scale), scale);
    return Decimal(divideUnits(units_, pow10(scale_ - scale), true), scale);
}

Decimal Decimal::dropHighDigits(int integerDigits) const {
    // The decimals count among the digits kept: 12345.67 cut to 3 integer digits keeps 5, and
    // 1234567 % 100000 = 34567 is 345.67.
    int keep = std::max(0, integerDigits) + scale_;
    if (keep >= 38) return *this;
    return Decimal(units_ % pow10(keep), scale_);  // keeps the sign
}

Decimal Decimal::fitted(int integerDigits, int decimals, bool round) const {
    // Rounding comes first because it can carry into a new high digit: 999.995 for 3 digits and 2
    // decimals rounds to 1000.00, which is then cut to 0.00.
    return (round ? rounded(decimals) : truncated(decimals)).dropHighDigits(integerDigits);
}

std::optional<Decimal> Decimal::divide(const Decimal& a, const Decimal& b, int scale, bool round) {
    if (b.units_ == 0) return std::nullopt;
    // result units = a.units * 10^(scale + b.scale - a.scale) / b.units
    int e = scale + b.scale_ - a.scale_;
    Int n = a.units_, d = b.units_;
    if (e >= 0) {
        // Long division digit by digit keeps the intermediate values small.
        bool negative = (n < 0) != (d < 0);
        Int an = n < 0 ? -n : n, ad = d < 0 ? -d : d;
        Int q = an / ad, r = an % ad;
        for (int i = 0; i < e; ++i) {
            // The remainder stays below the divisor, so each turn yields one digit. 2 / 3 at scale
            // 2 goes 0, 6, 66 with remainder 2, and rounding makes it 67, that is 0.67.
            r *= 10;
            q = q * 10 + r / ad;
            r %= ad;
        }
        if (round && r >= ad - r) ++q;
        return Decimal(negative ? -q : q, scale);
    }
    // Here the dividend has more decimals than the result needs, so the divisor is enlarged and
    // the digits are dropped in one division. 1.2345 / 1 at scale 2 is 12345 / 100 = 123, or 1.23,
    // rounded once.
    return Decimal(divideUnits(n, d * pow10(-e), round), scale);
}

Decimal operator+(const Decimal& a, const Decimal& b) {
    // With the larger scale, aligning only multiplies and cuts no decimals: 1.5 + 0.25 is 150 + 25
    // = 175 at scale 2.
    int s = std::max(a.scale_, b.scale_);
    return Decimal(a.unitsAt(s) + b.unitsAt(s), s);
}

Decimal operator-(const Decimal& a, const Decimal& b) {
    int s = std::max(a.scale_, b.scale_);
    return Decimal(a.unitsAt(s) - b.unitsAt(s), s);
}

Decimal operator*(const Decimal& a, const Decimal& b) {
    Decimal::Int u = a.units_ * b.units_;
    int s = a.scale_ + b.scale_;
    // Trailing zeros go first, since removing them costs no precision; only if the scale is still
    // too large are real digits truncated, without rounding.
    while (s > Decimal::kMaxScale && u % 10 == 0) { u /= 10; --s; }
    if (s > Decimal::kMaxScale) {
        u = scaleUnits(u, s, Decimal::kMaxScale);
        s = Decimal::kMaxScale;
    }
    return Decimal(u, s);
}

bool operator==(const Decimal& a, const Decimal& b) {
    // Compares values, not their form: 1.5 and 1.50 are both 150 at scale 2, hence equal, though
    // toString tells them apart.
    int s = std::max(a.scale_, b.scale_);
    return a.unitsAt(s) == b.unitsAt(s);
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
    int s = std::max(a.scale_, b.scale_);
    Decimal::Int x = a.unitsAt(s), y = b.unitsAt(s);
    if (x < y) return std::strong_ordering::less;
    if (x > y) return std::strong_ordering::greater;
    return std::strong_ordering::equal;
}

std::string Decimal::toString() const {
    Int u = units_ < 0 ? -units_ : units_;
    std::string digits;
    while (u > 0) {
        digits.push_back(char('0' + int(u % 10)));
        u /= 10;
    }
    while (int(digits.size()) < scale_ + 1) digits.push_back('0');
    // The digits were collected lowest first and padded at the end, so reversing puts the padding
    // in front: 5 at scale 2 goes "5", "500", "005" and prints as 0.05. Zero gets its digits from
    // the padding alone.
    std::reverse(digits.begin(), digits.end());
    std::string out;
    if (units_ < 0) out.push_back('-');
    out.append(digits, 0, digits.size() - scale_);
    if (scale_ > 0) {
        out.push_back('.');
        out.append(digits, digits.size() - scale_);
    }
    return out;
}

// Drops the decimals toward zero, so -12.99 gives -12; the whole part must fit a long long.
long long Decimal::toInt() const { return static_cast<long long>(unitsAt(0)); }

} // namespace ludramek
