#include "forms/queries/list_cells.h"
#include "app/form_controls.h"
#include "data/picture.h"
#include <algorithm>
#include <optional>

namespace ludramek {

namespace {

// The value of a cell an edit mask wrote ("1.234,56", "7"); nullopt for
// any other text.
std::optional<Decimal> editedValue(const std::string& cell) {
    if (cell.empty()) return std::nullopt;
    std::string plain;
    for (char ch : cell) {
        if (ch == '.') continue;
        if (ch == ',') plain += '.';
        else if (ch >= '0' && ch <= '9') plain += ch;
        else return std::nullopt;
    }
    return Decimal::parse(plain);
}

bool cellLess(const std::string& a, const std::string& b) {
    const auto x = editedValue(a), y = editedValue(b);
    if (x && y) return *x < *y;
    return a < b;
}

} // namespace

std::string amountCell(const Decimal& value, std::string_view mask) {
    const std::string edited = editNumber(value, mask, DecimalMark::Comma);
    return edited.substr(std::min(edited.find_first_not_of(' '), edited.size()));
}

void sortRows(Control& list, int column) {
    if (column < 1) return;
    std::vector<std::string> selected;
    if (list.selectedRow > 0 && list.selectedRow <= list.rowCount()) selected = list.rows[size_t(list.selectedRow - 1)];
    const size_t col = size_t(column - 1);
    auto key = [col](const std::vector<std::string>& r) { return col < r.size() ? r[col] : std::string(); };
    std::stable_sort(list.rows.begin(), list.rows.end(),
                     [&](const auto& a, const auto& b) { return cellLess(key(a), key(b)); });
    // Rows added later go to the end: the list is put in order again after
    // every listing.
    list.sortColumn = 0;
    if (!selected.empty())
        list.selectedRow = int(std::find(list.rows.begin(), list.rows.end(), selected) - list.rows.begin()) + 1;
}

} // namespace ludramek
