// Moving a table's whole open order to another table (the move-order
// screen's SELECCIONARMESA once the destination passed its checks and the
// user confirmed).
//
// The move is one unit of work, made while this workstation holds the
// destination's BLOQUEO record (the origin's is held by the order screen
// underneath): the origin's header and lines are read inside the unit; every
// origin line is deleted and written under the destination after the
// destination's own lines (numbered on in time-key order, a time key the
// destination already has moved on to its next free hundredth, side dishes
// following their main line), priced for the destination (its discount, then
// its symbolic price); the origin's header replaces the destination's and the
// origin's is deleted; the destination's order is then recomputed from all its
// lines with the destination's own MESAS record. On any failure nothing has
// changed and the result carries the message to show.
#pragma once
#include "app/items.h"
#include "data/decimal.h"
#include "data/record.h"
#include <optional>
#include <string>

namespace ludramek {

class Runtime;

struct OrderMoveResult {
    bool moved = false;
    std::string message;   // why nothing moved ("" after a move)
};

struct WholeOrderMove {
    std::string origin;        // the order's table, 20 characters
    Record destination;        // the destination's MESAS record (its code: 20 characters)
    Item<3> waiter;            // the order's waiter, for the destination's recomputation
};

OrderMoveResult moveWholeOrder(Runtime& rt, const WholeOrderMove& move);

// An order line priced for a destination table: its discount percentage (when
// above 0) taken off the price and the price with VAT, then the symbolic price
// (0,01, and that with the line's VAT) when the table has it; the amount is
// quantity x price cut to cents. A table that changes no price leaves the line
// as it is.
void priceForTable(Record& line, const Record& table);

} // namespace ludramek
