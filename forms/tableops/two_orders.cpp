#include "forms/tableops/two_orders.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/clock.h"
#include "data/layouts/empresas.h"
#include "data/layouts/pedidos_r.h"
#include "data/layouts/pedidos_t.h"
#include "data/store.h"
#include "forms/orders/order_entry.h"
#include "forms/tableops/time_keys.h"
#include <set>

namespace ludramek {

namespace E = layout::EMPRESAS;
namespace R = layout::PEDIDOS_R;
namespace T = layout::PEDIDOS_T;

namespace {

// Both passes inside the caller's unit of work; the destination's header
// area starts from the origin's, so that a new destination order takes the
// origin's customer.
std::string passes(Runtime& rt, const TwoOrders& o, TwoViews& v) {
    OrderEntry entry;
    v.origin.header = Record(T::def);
    auto problems = recomputeOrder(rt, o.origin, o.originTable, v.origin.header, entry, v.origin.listing);
    if (!problems.empty()) return problems.front();
    v.destination.header = v.origin.header;
    if (v.origin.listing.rows.empty()) {
        // An order without lines gets no header: its area shows zeros.
        for (const Field* f : {&T::SUBTOTAL, &T::MONTO_PORCENTAJE, &T::MONTO_IVA, &T::TOTAL})
            v.origin.header.setNum(*f, Decimal(0, 2));
    }
    problems = recomputeOrder(rt, o.destination, o.destinationTable, v.destination.header, entry,
                              v.destination.listing);
    if (!problems.empty()) return problems.front();
    if (v.destination.listing.rows.empty())
        for (const Field* f : {&T::SUBTOTAL, &T::MONTO_PORCENTAJE, &T::MONTO_IVA, &T::TOTAL})
            v.destination.header.setNum(*f, Decimal(0, 2));
    return "";
}

// The time keys and the highest number of the table's lines.
bool linesOf(RecordFile& file, const std::string& table, std::set<long long>& times, int& highest) {
    Record key(R::def);
    key.setText(R::MESA, table);
    key.setText(R::HORA_RENGLON, "00000000");
    file.start(key, 0, StartCond::NotLess);
    if (file.invalidKey()) return true;
    for (Record line(R::def);;) {
        file.readNext(line);
        if (file.atEnd() || (file.ok() && line.text(R::MESA) != table)) return true;
        if (!file.ok()) return false;
        times.insert(line.num(R::HORA_RENGLON).toInt());
        highest = std::max(highest, int(line.num(R::RENGLON).toInt()));
    }
}

Decimal amount(const Decimal& quantity, const Decimal& price) { return (quantity * price).truncated(2); }

// Writes the moving part of `line` as a new last line of `taker` and reduces
// or deletes `line`; "" or the message of the write that failed.
std::string moveLine(Runtime& rt, RecordFile& file, Record& line, const std::string& taker, bool whole,
                     bool fromOrigin) {
    const char* const writeFailed = fromOrigin ? "Problemas al actualizar pedidos renglones destino!"
                                               : "Problemas al actualizar pedidos renglones origen!";
    const Decimal quantity = line.num(R::CANTIDAD);
    const bool wholeNumber = quantity.truncated(0) == quantity;
    const Decimal one(1000, 3);
    const bool reduce = !whole && wholeNumber && quantity != one;
    const Decimal moved = (!whole && wholeNumber) ? one : quantity;

    std::set<long long> times;
    int highest = 0;
    if (!linesOf(file, taker, times, highest)) return writeFailed;
    Record moving = line;
    moving.setText(R::MESA, taker);
    moving.setText(R::MESA_RENGLON, taker);
    moving.setNum(R::HORA_RENGLON, freeTimeKey(std::stoll(rt.clock().timeHHMMSSCC()), times));
    moving.setNum(R::RENGLON, (highest + 1) % 1000);
    moving.setNum(R::CANTIDAD, moved);
    moving.setNum(R::SUBTOTAL, amount(moved, moving.num(R::PRECIO)));
    file.write(moving);
    if (!file.ok()) return writeFailed;
    if (reduce) {
        line.setNum(R::CANTIDAD, quantity - one);
        line.setNum(R::SUBTOTAL, amount(quantity - one, line.num(R::PRECIO)));
        file.rewrite(line);
    } else {
        file.remove(line);
    }
    return file.ok() ? "" : "Problemas al eliminar renglón!";
}

} // namespace

std::string recomputeBoth(Runtime& rt, const TwoOrders& orders, TwoViews& views) {
    auto work = rt.store().begin();
    std::string problem = passes(rt, orders, views);
    if (problem.empty() && !work->commit()) problem = "Problemas al actualizar Pedidos Titulos!";
    return problem;
}

std::string moveUnit(Runtime& rt, const TwoOrders& o, MoveFrom from, int picked, TwoViews& views) {
    const bool fromOrigin = from == MoveFrom::Origin;
    const std::string& giver = fromOrigin ? o.origin : o.destination;
    const std::string& taker = fromOrigin ? o.destination : o.origin;
    const bool whole = rt.session().regEmpPar.sw(E::OPCION_DIVIDIR) == 1;

    auto work = rt.store().begin();
    auto file = rt.store().connect(R::def);
    file->open(OpenMode::InputOutput);
    Record line(R::def);
    line.setText(R::MESA_RENGLON, giver);
    line.setNum(R::RENGLON, picked % 1000);
    file->read(line, 1);
    if (file->locked()) return "Mesa bloqueada por otra estación!";
    if (!file->ok()) return "Renglón no existe!";
    const Decimal quantity = line.num(R::CANTIDAD);
    // A line of 0,000 has no unit to give: it stays where it is.
    if (!quantity.isZero())
        if (std::string problem = moveLine(rt, *file, line, taker, whole, fromOrigin); !problem.empty())
            return problem;
    file->close();   // the passes rewrite these lines through their own connections

    if (std::string problem = passes(rt, o, views); !problem.empty()) return problem;
    if (!work->commit()) return "Problemas al actualizar pedidos renglones!";
    return "";
}

} // namespace ludramek
