/*
 * Loads one table's order lines by a keyed scan and closes the gaps in their numbers after
 * removals.
 */
#include "forms/lines/order_lines.h"
#include "data/layouts/pedidos_r.h"
#include "data/store.h"
#include "data/text1252.h"

namespace ludramek {

namespace PR = layout::PEDIDOS_R;

TableLines readTableLines(Store& store, std::string_view table) {
    TableLines out;
    const std::string code = padRight(table, size_t(PR::MESA_RENGLON.length));
    Record from(PR::def);
    from.setText(PR::MESA_RENGLON, code);
    from.setNum(PR::RENGLON, 0);
    out.read = forEach(store, from, 1, StartCond::NotLess, [&](const Record& line) {
        // The scan has no upper bound, so the first line of another table ends it; the code is
        // padded to make this comparison exact.
        if (line.text(PR::MESA_RENGLON) != code) return false;
        out.lines.push_back(line);
        return true;
    });
    return out;
}

bool renumberLines(RecordFile& file, std::vector<Record>& kept) {
    int number = 0;
    for (Record& line : kept) {
        const Decimal place = Decimal::integer(++number);
        // Lines numbered 1, 3, 4 become 1, 2, 3 with two rewrites. A refusal leaves the earlier
        // rewrites in place.
        if (line.num(PR::RENGLON) == place) continue;
        line.setNum(PR::RENGLON, place);
        file.rewrite(line);
        if (!file.ok()) return false;
    }
    return true;
}

} // namespace ludramek
