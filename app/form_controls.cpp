/*
 * Holds a control's live state, copied from its definition so that changes at run time leave the
 * designed values in def_ alone. The list methods share rows, sortColumn and selectedRow: sortBy()
 * orders the rows and records the column, and addRow() relies on that order to place later rows.
 * Captions keep their "&" marks and are parsed anew on each request.
 */
#include "app/form_controls.h"
#include "data/text1252.h"

#include <algorithm>
#include <cctype>
#include <numeric>
#include <stdexcept>

namespace ludramek {

Control::Control(const ControlDef& def)
    : caption(def.caption), tooltip(def.tooltip), picture(def.picture), back(def.back),
      fore(def.fore), enabled(def.enabled), visible(def.visible), readOnly(def.readOnly),
      interval(def.interval), items(def.items), def_(def) {}

int Control::addRow(std::vector<std::string> cells) {
    if (sortColumn <= 0) {
        rows.push_back(std::move(cells));
        return int(rows.size());
    }
    const size_t col = size_t(sortColumn - 1);
    // Returns a reference, so a row too short to have the column needs a string that outlives the
    // call; it sorts as empty text.
    auto key = [col](const std::vector<std::string>& r) -> const std::string& {
        static const std::string empty;
        return col < r.size() ? r[col] : empty;
    };
    // The search needs rows already ordered by this column. It stops after equal keys: B added to
    // A, B, C becomes row 3.
    auto at = std::upper_bound(rows.begin(), rows.end(), cells,
                               [&](const auto& a, const auto& b) { return key(a) < key(b); });
    const int number = int(at - rows.begin()) + 1;
    rows.insert(at, std::move(cells));
    if (selectedRow >= number) ++selectedRow;
    return number;
}

std::string Control::cell(int row, int column) const {
    if (row < 1 || row > int(rows.size()) || column < 1) return "";
    const auto& r = rows[size_t(row - 1)];
    return column <= int(r.size()) ? r[size_t(column - 1)] : "";
}

void Control::sortBy(int column) {
    sortColumn = column > 0 ? column : 0;
    if (sortColumn == 0) return;
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t{0});
    const size_t col = size_t(sortColumn - 1);
    auto key = [&](size_t i) -> std::string {
        return col < rows[i].size() ? rows[i][col] : std::string();
    };
    // Sorts row positions, not rows, so the selection can be followed afterwards. Text order puts
    // "10" before "9".
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return key(a) < key(b); });
    std::vector<std::vector<std::string>> sorted;
    sorted.reserve(rows.size());
    int newSelected = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        // With order {2, 0, 1} and row 3 selected, order[0] + 1 is 3, so the selection becomes row
        // 1.
        if (int(order[i]) + 1 == selectedRow) newSelected = int(i) + 1;
        sorted.push_back(std::move(rows[order[i]]));
    }
    rows = std::move(sorted);
    selectedRow = newSelected;
}

char Control::accessKey() const {
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        // Steps over both marks, so "A&&B&C" gives C.
        if (caption[i + 1] == '&') { ++i; continue; }
        return upper1252(caption[i + 1]);
    }
    return 0;
}

std::string Control::shownCaption() const {
    std::string out;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') { out += '&'; ++i; }
            continue;
        }
        out += caption[i];
    }
    return out;
}

bool Control::canFocus() const {
    if (def_.touchKey) return false;
    switch (kind()) {
    case ControlKind::Button: case ControlKind::TextBox: case ControlKind::Option:
    case ControlKind::Check: case ControlKind::Combo: case ControlKind::ListBox:
    case ControlKind::ListView: case ControlKind::Calendar:
        return true;
    default:
        return false;
    }
}

} // namespace ludramek
