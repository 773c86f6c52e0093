#include "app/items.h"

#include "app/item_builders.h"

#include "data/json_records.h"
#include "data/record.h"
#include "data/text1252.h"

#include <cctype>

namespace ludramek {

namespace items_detail {

std::string trimRightText(std::string_view v) {
    while (!v.empty() && (v.back() == ' ' || v.back() == '\0')) v.remove_suffix(1);
    return std::string(v);
}

std::optional<std::string> tooLong(std::string_view v, size_t n) {
    if (v.size() > n) return "longer than " + std::to_string(n) + " characters";
    return std::nullopt;
}

std::optional<int> parseCount(std::string_view v) {
    bool digits = !v.empty() && v.size() <= 9;
    for (char c : v) digits = digits && std::isdigit(static_cast<unsigned char>(c));
    if (!digits) return std::nullopt;
    return std::stoi(std::string(v));
}

std::optional<Decimal> parseNumber(std::string_view v, int digits, int decimals) {
    Decimal::Int limit = 1;
    for (int i = 0; i < digits; ++i) limit *= 10;
    const auto d = Decimal::parse(v);
    if (!d || d->isNegative() || d->truncated(decimals) != *d || d->unitsAt(decimals) >= limit) return std::nullopt;
    return d->withScale(decimals);
}

std::string numberRefusal(int digits, int decimals) {
    return "expects a number of " + std::to_string(digits - decimals) + " digits and " + std::to_string(decimals) +
           " decimals at most, without sign";
}

std::string choices(const std::vector<std::string_view>& texts) {
    std::string out;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i) out += i + 1 == texts.size() ? " or " : ", ";
        out += "\"" + trimRightText(texts[i]) + "\"";
    }
    return out;
}

} // namespace items_detail

bool isNumericField(const Field& f) { return f.kind == FieldKind::Unsigned || f.kind == FieldKind::Signed; }

std::string fieldValue(const ItemBinding& b, const Field& field, const void* owner) {
    const Record& rec = b.record(const_cast<void*>(owner));
    return isNumericField(field) ? rec.num(field).toString() : std::string(rec.text(field));
}

std::optional<std::string> setFieldValue(const ItemBinding& b, const Field& field, void* owner,
                                         std::string_view value) {
    Record& rec = b.record(owner);
    Record changed = rec;
    const nlohmann::json row = {{field.name, cp1252ToUtf8(std::string(value))}};
    if (auto refused = recordFromJson(row, changed)) return refused;
    rec = changed;
    return std::nullopt;
}

} // namespace ludramek
