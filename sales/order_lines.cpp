/*
 * Reads the lines of one table through a bounded walk of the alternate key, and closes gaps in
 * their numbers. Both readers share the key range and the collecting visitor and differ only in
 * whose connection they use. The lines are copied into memory first, so renumbering works on a
 * finished list and not on a walk along the key it is changing.
 */
#include "sales/order_lines.h"
#include "data/layouts/pedidos_r.h"
#include "data/store.h"
#include "data/text1252.h"

namespace ludramek {

namespace PR = layout::PEDIDOS_R;

namespace {

// PEDIDOS-R key 1: the table code and the line number.
constexpr int kLineNumberKey = 1;

// The keys of the table's lines along key 1: from line 000 to line 999.
std::pair<Record, Record> lineRange(std::string_view table) {
    const std::string code = padRight(table, size_t(PR::MESA_RENGLON.length));
    std::pair<Record, Record> range{Record(PR::def), Record(PR::def)};
    range.first.setText(PR::MESA_RENGLON, code);
    range.first.setNum(PR::RENGLON, 0);
    range.second.setText(PR::MESA_RENGLON, code);
    range.second.setNum(PR::RENGLON, 999);
    return range;
}

RecordVisitor collectInto(TableLines& out) {
    return [&out](const Record& line) {
        out.lines.push_back(line);
        return true;
    };
}

} // namespace

TableLines readTableLines(Store& store, std::string_view table) {
    TableLines out;
    const auto [first, last] = lineRange(table);
    out.read = forEachWithin(store, first, last, kLineNumberKey, collectInto(out));
    return out;
}

TableLines readTableLines(RecordFile& file, std::string_view table) {
    TableLines out;
    const auto [first, last] = lineRange(table);
    out.read = forEachWithin(file, first, last, kLineNumberKey, collectInto(out));
    return out;
}

bool renumberLines(RecordFile& file, std::vector<Record>& kept) {
    int number = 0;
    for (Record& line : kept) {
        // The place advances for lines that are skipped too: 1, 3, 4 becomes 1, 2, 3 with two
        // rewrites.
        const Decimal place = Decimal::integer(++number);
        if (line.num(PR::RENGLON) == place) continue;
        line.setNum(PR::RENGLON, place);
        file.rewrite(line);
        if (!file.ok()) return false;
    }
    return true;
}

} // namespace ludramek
