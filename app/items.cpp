/*
 * Finds shared items and bindings by name, words the refusals, and turns a record area's fields
 * into text and back. A missing declaration or an unsuitable member throws std::logic_error, while
 * a field value that is refused comes back as a returned reason.
 */
#include "app/items.h"

#include "app/item_builders.h"

#include "data/json_records.h"
#include "data/record.h"
#include "data/text1252.h"

#include <stdexcept>

namespace ludramek {

Declared::Declared(std::string_view name) : item([name]() -> const SharedItem& {
    if (const SharedItem* i = sharedItem(name)) return *i;
    throw std::logic_error("no shared item " + std::string(name) + " is declared");
}()) {}

namespace items_detail {

std::string trimRightText(std::string_view v) { return std::string(trimmedItemText(v)); }

// Three texts come out as "A", "B" or "C"; a single text stands alone, and an empty list gives an
// empty string.
std::string choices(const std::vector<std::string_view>& texts) {
    std::string out;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i) out += i + 1 == texts.size() ? " or " : ", ";
        out += "\"" + trimRightText(texts[i]) + "\"";
    }
    return out;
}

void mismatch(const SharedItem& item, std::string_view what) {
    throw std::logic_error(std::string(what) + " cannot hold the shared item " + std::string(item.name));
}

} // namespace items_detail

std::string_view ItemBinding::name() const { return item->name; }

const ItemBinding* bindingNamed(const std::vector<ItemBinding>& items, std::string_view name) {
    for (const ItemBinding& b : items)
        if (b.name() == name) return &b;
    return nullptr;
}

bool isNumericField(const Field& f) { return f.kind == FieldKind::Unsigned || f.kind == FieldKind::Signed; }

std::string fieldValue(const Record& rec, const Field& field) {
    return isNumericField(field) ? rec.num(field).toString() : std::string(rec.text(field));
}

std::optional<std::string> setFieldValue(Record& rec, const Field& field, std::string_view value) {
    // The loader fills a copy, so a refusal leaves `rec` untouched. The value goes through UTF-8
    // because nlohmann::json holds its strings in that encoding.
    Record changed = rec;
    const nlohmann::json row = {{field.name, cp1252ToUtf8(std::string(value))}};
    if (auto refused = recordFromJson(row, changed)) return refused;
    rec = changed;
    return std::nullopt;
}

} // namespace ludramek
