// Exact fixed-point decimal numbers for money, quantities, percentages and
// exchange factors. Never floating point.
#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ludramek {

// A signed decimal value: units * 10^-scale, with up to 38 significant digits.
// Arithmetic is exact; results of + and - take the larger scale, * the sum of
// the scales (trailing zeros dropped to bring it to at most 18 decimals; a
// product that still has more is truncated at 18). Division is explicit and
// always names the scale of its result.
class Decimal {
public:
    __extension__ using Int = __int128;
    static constexpr int kMaxScale = 18;

    constexpr Decimal() = default;
    // units scaled by 10^-scale: Decimal(12345, 2) is 123.45.
    constexpr Decimal(Int units, int scale) : units_(units), scale_(scale) {}
    static Decimal integer(long long v) { return Decimal(v, 0); }

    // Parses "123", "-1.5", "0,25" (point or comma as the decimal separator).
    // Returns nullopt on anything else.
    static std::optional<Decimal> parse(std::string_view text);

    Int units() const { return units_; }
    int scale() const { return scale_; }
    // The units at another scale, truncating when the scale is smaller.
    Int unitsAt(int scale) const;

    bool isZero() const { return units_ == 0; }
    bool isNegative() const { return units_ < 0; }
    Decimal abs() const { return units_ < 0 ? Decimal(-units_, scale_) : *this; }
    Decimal operator-() const { return Decimal(-units_, scale_); }

    // Cut to `scale` decimals (toward zero).
    Decimal truncated(int scale) const;
    // Rounded to `scale` decimals, half away from zero on the magnitude.
    Decimal rounded(int scale) const;
    // Rescaled to `scale` decimals, exact when scale grows (truncating otherwise).
    Decimal withScale(int scale) const;
    // Keeps only the lowest `digits` integer digits (the rest are dropped, as
    // when a value is stored into a field of that many integer places).
    Decimal dropHighDigits(int integerDigits) const;
    // The value as a field of `integerDigits` integer places and `decimals`
    // decimals receives it: decimals truncated (or rounded half away from
    // zero), then the integer digits beyond the field dropped.
    Decimal fitted(int integerDigits, int decimals, bool round = false) const;

    // a / b to `scale` decimals, truncated or rounded half away from zero.
    // Division by zero returns nullopt.
    static std::optional<Decimal> divide(const Decimal& a, const Decimal& b, int scale, bool round);

    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
    Decimal& operator-=(const Decimal& o) { return *this = *this - o; }

    friend bool operator==(const Decimal& a, const Decimal& b);
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

    // Plain text with a point and exactly scale() decimals: "-123.45".
    std::string toString() const;
    // Integer part (truncated).
    long long toInt() const;

private:
    Int units_ = 0;
    int scale_ = 0;
};

// Shorthands for the kinds the records use.
inline Decimal money(long long cents) { return Decimal(cents, 2); }

} // namespace ludramek
