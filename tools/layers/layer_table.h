// The layers of the source tree and what each may include, read from the one
// table that writes them down: the README's "Layers and folders" section.
// A row names a layer, its files and the layers it includes; a layer also
// includes whatever those include in turn, and anything of its own.
//
// Files of a row, each in backquotes:
//   `data/`            the folder and everything below it
//   `app/main.cpp`     one file
//   `data/*_test.cpp`  the files below the folder whose names end so
// The most specific entry takes a file: the longer folder, then a file over a
// name pattern over a folder. "<area>" in a row stands for each folder of
// forms/ that no other row names, so forms/orders and forms/lines are two
// layers of one row that may not include each other. In the includes of such
// a row "<area>" is that same area; in any other row, every area.
#pragma once
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ludramek::layers {

inline constexpr std::string_view kTableHeading = "## Layers and folders";

// One layer: a row of the table, and the area it stands for when the row is
// written for every area ("" otherwise).
struct Layer {
    std::size_t row = 0;
    std::string area;
    auto operator<=>(const Layer&) const = default;
};

class LayerTable {
public:
    // The table of the README's text. Whatever is wrong with it (no such
    // section or table, a layer named twice, an include of no row, a layer
    // that includes itself through others) comes back in `errors`.
    static LayerTable fromReadme(std::string_view readme, std::vector<std::string>& errors);

    // The layer of a file, its path relative to the source folder with "/"
    // ("forms/orders/order_screen.cpp"); nullopt when no row takes it.
    std::optional<Layer> layerOf(std::string_view path) const;

    // Whether files of `from` may include files of `to`.
    bool mayInclude(const Layer& from, const Layer& to) const;

    // "forms/orders", "forms/orders tests".
    std::string name(const Layer& layer) const;

private:
    struct Entry {
        std::string prefix;   // folder part, "<area>" left in
        std::string suffix;   // the name's end for `dir/*suffix`; "" otherwise
        enum Kind { Folder, Pattern, File } kind = Folder;
    };
    struct Row {
        std::string name;
        std::vector<Entry> files;
        std::vector<std::string> includes;   // layer names, "<area>" left in
        bool perArea = false;
    };
    // A row with the area it stands for; "*" is every area.
    using Node = std::pair<std::size_t, std::string>;

    void addRow(std::string_view line, std::vector<std::string>& errors);
    void resolveIncludes(std::vector<std::string>& errors);
    const std::set<Node>& reach(const Node& from) const;

    std::vector<Row> rows_;
    std::vector<std::vector<Node>> includeNodes_;   // per row; "<area>" kept as "<area>"
    mutable std::map<Node, std::set<Node>> reach_;
};

} // namespace ludramek::layers
