/*
 * Reads the README's table into rows and answers which layer a file belongs to and which layers it
 * may include. fromReadme collects the rows first and then turns the layer names they include into
 * row numbers, since a row may name one further down. layerOf picks the most specific entry for a
 * path, and mayInclude looks the target up in the set that reach gathers by following includes
 * from row to row. Those sets are kept per starting row and area, so they must not be asked for
 * before the includes are resolved.
 */
#include "tools/layers/layer_table.h"

#include <tuple>

namespace ludramek::layers {

namespace {

constexpr std::string_view kArea = "<area>";

// The lines are views into the text, which must outlive them. A newline at the very end adds no
// empty line.
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        out.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return out;
}

// The cells of a table line "| a | b | c |".
std::vector<std::string_view> cells(std::string_view line) {
    std::vector<std::string_view> out;
    // Drops the leading bar, so the line must not be empty. Text after the last bar is no cell.
    line.remove_prefix(1);
    for (std::size_t bar; (bar = line.find('|')) != std::string_view::npos; line.remove_prefix(bar + 1))
        out.push_back(line.substr(0, bar));
    return out;
}

// What a cell holds in backquotes.
std::vector<std::string> quoted(std::string_view cell) {
    std::vector<std::string> out;
    for (std::size_t open; (open = cell.find('`')) != std::string_view::npos;) {
        const std::size_t close = cell.find('`', open + 1);
        // A backquote without a partner ends the cell; what was found before it stays.
        if (close == std::string_view::npos) break;
        out.emplace_back(cell.substr(open + 1, close - open - 1));
        cell.remove_prefix(close + 1);
    }
    return out;
}

} // namespace

LayerTable LayerTable::fromReadme(std::string_view readme, std::vector<std::string>& errors) {
    LayerTable table;
    bool inSection = false;
    int tableLine = 0;
    for (std::string_view line : lines(readme)) {
        if (line.starts_with("## ")) {
            if (inSection) break;
            // The whole line must equal the heading. A "### " line is no section break, as its
            // third character is not a space.
            inSection = line == kTableHeading;
        } else if (inSection && line.starts_with("|")) {
            if (++tableLine > 2) table.addRow(line, errors);   // after the heading row and the rule
        } else if (tableLine > 0) {
            break;   // the section's first table only
        }
    }
    if (table.rows_.empty()) {
        errors.push_back("README.md: no table of layers under \"" + std::string(kTableHeading.substr(3)) + "\"");
        return table;
    }
    table.resolveIncludes(errors);
    return table;
}

void LayerTable::addRow(std::string_view line, std::vector<std::string>& errors) {
    const std::vector<std::string_view> c = cells(line);
    const std::vector<std::string> names = c.empty() ? std::vector<std::string>{} : quoted(c[0]);
    if (c.size() < 3 || names.size() != 1) {
        errors.push_back("README.md: a row of the layer table is not `layer` | files | includes: " + std::string(line));
        return;
    }
    Row row{.name = names[0], .perArea = names[0].find(kArea) != std::string::npos};
    // The second row is still added after the error, so later errors are found in the same run.
    for (const LayerTable::Row& other : rows_)
        if (other.name == row.name) errors.push_back("README.md: the layer " + row.name + " has two rows");
    for (const std::string& f : quoted(c[1])) {
        const std::size_t slash = f.rfind('/');
        if (f.ends_with('/'))
            row.files.push_back({.prefix = f, .kind = Entry::Folder});
        else if (slash != std::string::npos && f.find('*') == slash + 1)
            row.files.push_back({.prefix = f.substr(0, slash + 1), .suffix = f.substr(slash + 2), .kind = Entry::Pattern});
        else
            row.files.push_back({.prefix = f, .kind = Entry::File});
    }
    row.includes = quoted(c[2]);
    rows_.push_back(std::move(row));
}

void LayerTable::resolveIncludes(std::vector<std::string>& errors) {
    for (const Row& row : rows_) {
        std::vector<Node> nodes;
        for (const std::string& name : row.includes) {
            std::size_t target = 0;
            while (target < rows_.size() && rows_[target].name != name) ++target;
            if (target == rows_.size()) {
                errors.push_back("README.md: the layer " + row.name + " includes " + name + ", which has no row");
                continue;
            }
            nodes.emplace_back(target, rows_[target].perArea ? std::string(kArea) : "");
        }
        // Added even when empty, because includeNodes_ is indexed by the same number as rows_.
        includeNodes_.push_back(std::move(nodes));
    }
    // The search for cycles waits for a table without errors.
    if (!errors.empty()) return;
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        // A row written per area starts from "*", which stands for all its areas at once.
        const Node self{r, rows_[r].perArea ? "*" : ""};
        if (reach(self).contains(self))
            errors.push_back("README.md: the layer " + rows_[r].name + " includes itself through the layers it includes");
    }
}

// The start is in its own set only if some chain of includes leads back to it, which is how cycles
// are found. Nodes already seen are not followed again, so a cycle still ends.
const std::set<LayerTable::Node>& LayerTable::reach(const Node& from) const {
    if (const auto known = reach_.find(from); known != reach_.end()) return known->second;
    std::set<Node> seen;
    std::vector<Node> todo{from};
    while (!todo.empty()) {
        const auto [row, area] = todo.back();
        todo.pop_back();
        for (const auto& [target, bound] : includeNodes_[row]) {
            // From an area row standing for "orders", "<area>" becomes "orders"; from a row
            // without areas it becomes "*". A target without areas keeps "".
            const Node next{target, bound == kArea ? (rows_[row].perArea ? area : "*") : bound};
            if (seen.insert(next).second) todo.push_back(next);
        }
    }
    return reach_[from] = std::move(seen);
}

std::optional<Layer> LayerTable::layerOf(std::string_view path) const {
    std::optional<Layer> best;
    // Compared left to right: the longer prefix, then a row that spells the folder out over an
    // "<area>" row, then File over Pattern over Folder. On a full tie the earlier row stays.
    std::tuple<std::size_t, bool, int> bestRank{};
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        for (const Entry& e : rows_[r].files) {
            std::string prefix = e.prefix, area;
            if (const std::size_t at = prefix.find(kArea); at != std::string::npos) {
                // With the prefix "forms/<area>/", the path forms/orders/x.cpp has its area from 6
                // to 12, "orders". forms/all_forms.h has no slash after 6, so it belongs to no
                // area.
                const std::size_t end = path.find('/', at);
                if (!path.starts_with(prefix.substr(0, at)) || end == std::string_view::npos || end == at) continue;
                area = std::string(path.substr(at, end - at));
                prefix.replace(at, kArea.size(), area);
            }
            // The length test for a pattern keeps prefix and suffix from sharing characters of the
            // path.
            const bool matches = e.kind == Entry::File ? path == prefix
                                 : e.kind == Entry::Folder
                                     ? path.starts_with(prefix)
                                     : path.starts_with(prefix) && path.ends_with(e.suffix) &&
                                           path.size() >= prefix.size() + e.suffix.size();
            const std::tuple<std::size_t, bool, int> rank{prefix.size(), area.empty(), int(e.kind)};
            if (matches && (!best || rank > bestRank)) {
                best = Layer{.row = r, .area = area};
                bestRank = rank;
            }
        }
    }
    return best;
}

bool LayerTable::mayInclude(const Layer& from, const Layer& to) const {
    // Two areas of one row are not equal here, so forms/orders gets no free pass to forms/lines.
    if (from == to) return true;
    const std::set<Node>& seen = reach({from.row, from.area});
    // The "*" entry covers a target in any area, reached through a row without areas.
    return seen.contains({to.row, to.area}) || seen.contains({to.row, "*"});
}

std::string LayerTable::name(const Layer& layer) const {
    // A layer whose row number is not in this table throws here. With the area "orders",
    // "forms/<area> tests" reads "forms/orders tests".
    std::string n = rows_.at(layer.row).name;
    if (const std::size_t at = n.find(kArea); at != std::string::npos) n.replace(at, kArea.size(), layer.area);
    return n;
}

} // namespace ludramek::layers
