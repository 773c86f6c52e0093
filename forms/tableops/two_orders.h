// The two orders of the move-products and split screens: the table's own
// order (the origin) and the destination's (the chosen table,
// or the current seat sub-table), listed after every change, origin first.
//
// Listing an order renumbers its lines 1, 2, 3 ... in line-number order and
// sets its header's seven amounts from the lines' stored amounts
// (two_order_totals.h), with the origin table's service settings for both
// orders. A header is rewritten, or written new, only when its total is above
// zero: an order whose last line left keeps on file the amounts it had, and
// is shown at zero. A rewritten header changes in nothing but the amounts. A
// new header is a copy of the header area, which for the destination is the
// origin's header as just listed (customer, pre-bill flag, payments, order
// number, exchange factors, decree fields, discount, surcharge and the rest)
// with its own table code, the amounts, the waiter the screen was given and the
// time; for the origin the area starts empty. No order number is drawn.
//
// A unit move takes the picked line of one order (by its number, as the last
// listing gave it) and writes a new last line of the other: one unit of a
// line whose quantity is a whole number, unless the company moves lines whole
// (EMPRESAS.OPCION-DIVIDIR 1); a line with decimals moves whole. The picked
// line is reduced by the unit or deleted. The new line keeps every byte of
// the picked one (kitchen printed flags included) but its table, its time key
// (the clock's, or the next free hundredth of the receiving order), its
// number, its quantity and its amount (quantity x price, cut to cents). A
// line of quantity 0,000 moves nothing. The line changes and both
// recomputations are one unit of work: all of them or none.
#pragma once
#include "app/items.h"
#include "data/decimal.h"
#include "data/record.h"
#include <string>
#include <vector>

namespace ludramek {

class Runtime;

struct TwoOrders {
    std::string origin, destination;   // table codes, 20 characters
    Record originTable;                // the origin's MESAS record: the service settings of both
    Item<3> waiter;                    // the waiter a new header gets
};

struct OrderRow {
    int renglon = 0;           // the line's new number
    Decimal cantidad, subtotal;
    std::string descripcion;   // as stored (Windows-1252)
};

struct OrderView {
    std::vector<OrderRow> rows;
    Record header;   // the header area after the listing: the amounts shown
};

struct TwoViews {
    OrderView origin, destination;
};

// Recomputes and lists both orders, origin first, as one unit of work; ""
// or the message of what failed (then nothing was written).
std::string recomputeBoth(Runtime& rt, const TwoOrders& orders, TwoViews& views);

enum class MoveFrom { Origin, Destination };

// Moves from the order `from` the line numbered `picked` (see above) and
// recomputes both. Returns "" after a move (or for a line of 0,000: nothing
// moved), or the message when nothing changed: "Renglón no existe!", "Mesa
// bloqueada por otra estación!" (the line is held elsewhere), the
// receiving order's write message, "Problemas al eliminar renglón!", or a
// recomputation's.
std::string moveUnit(Runtime& rt, const TwoOrders& orders, MoveFrom from, int picked, TwoViews& views);

} // namespace ludramek
