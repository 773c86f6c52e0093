/*
 * Finds the line through alternate key 1, lowers its quantity in the same record and rewrites that
 * record through the still open file, returning at the first step that does not succeed.
 */
#include "forms/lines/reduce_line.h"
#include "data/layouts/pedidos_r.h"
#include "data/record_read.h"
#include "data/store.h"

namespace ludramek {

namespace PR = layout::PEDIDOS_R;

ReduceResult reduceLine(Store& store, std::string_view table, int number) {
    auto file = store.connect(PR::def);
    file->open(OpenMode::InputOutput);
    Record line(PR::def);
    line.setText(PR::MESA_RENGLON, table);
    line.setNum(PR::RENGLON, number);
    const ReadResult read = readRecord(*file, line, 1);
    if (read.failed()) return {ReduceOutcome::ReadFailed, read};
    if (!read.found()) return {ReduceOutcome::NoSuchLine, read};

    const Decimal one(1000, 3);
    const Decimal quantity = line.num(PR::CANTIDAD);
    if (quantity <= one) return {ReduceOutcome::NotReduced, read};
    const Decimal reduced = quantity - one;
    line.setNum(PR::CANTIDAD, reduced);
    // A line of 2.500 at 3.33 becomes 1.500, and 1.500 x 3.33 = 4.995 is stored as 4.99 because
    // the product is truncated, not rounded.
    line.setNum(PR::SUBTOTAL, (reduced * line.num(PR::PRECIO)).truncated(2));
    file->rewrite(line);
    if (!file->ok()) return {ReduceOutcome::RewriteFailed, readResultOf(*file)};
    return {ReduceOutcome::Reduced, read};
}

} // namespace ludramek
