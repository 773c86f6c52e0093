#include "forms/tableops/two_orders.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/clock.h"
#include "data/layouts/cajas.h"
#include "data/layouts/empresas.h"
#include "data/layouts/mesas.h"
#include "data/layouts/pedidos_r.h"
#include "data/layouts/pedidos_t.h"
#include "data/layouts/tasasiva.h"
#include "data/record_read.h"
#include "data/store.h"
#include "sales/order_lines.h"
#include "forms/tableops/time_keys.h"
#include "forms/tableops/two_order_totals.h"
#include <cstdlib>
#include <set>

namespace ludramek {

namespace C = layout::CAJAS;
namespace E = layout::EMPRESAS;
namespace I = layout::TASASIVA;
namespace M = layout::MESAS;
namespace R = layout::PEDIDOS_R;
namespace T = layout::PEDIDOS_T;

namespace {

constexpr const char* kLinesProblem = "Problemas al actualizar pedidos renglones!";
constexpr const char* kHeaderProblem = "Problemas al actualizar Pedidos Titulos!";

// Lists the lines of `table` into `rows`, numbered 1, 2, 3 ..., rewrites
// those whose number changed and sums them; "" or the message of what failed.
std::string listLines(Runtime& rt, const std::string& table, std::vector<OrderRow>& rows, LineSums& sums) {
    TableLines read = readTableLines(rt.store(), table);
    if (const ReadResult r = read.read.missingAsEmpty(); r.failed()) return failedReadMessage(r);
    rows.clear();
    for (const Record& line : read.lines) {
        rows.push_back({int(rows.size()) + 1, line.num(R::CANTIDAD), line.num(R::SUBTOTAL),
                        std::string(line.text(R::DESCRIPCION))});
        sums.add(line.num(R::SUBTOTAL), line.num(R::TASA_IVA));
    }
    auto lines = rt.store().connect(R::def);
    lines->open(OpenMode::InputOutput);
    return renumberLines(*lines, read.lines) ? "" : failureMessage(*lines, kLinesProblem);
}

// Sets the amounts of the header of `table` in `area` (the header area,
// two_orders.h; a new header gets `waiter`) and stores it when its total is
// above zero; "" or the message of what failed.
std::string storeHeader(Runtime& rt, const std::string& table, const LineSums& sums, const ServiceRule& service,
                        const Item<3>& waiter, Record& area) {
    auto headers = rt.store().connect(T::def);
    headers->open(OpenMode::InputOutput);
    Record stored(T::def);
    stored.setText(T::MESA, table);
    const ReadResult found = readRecord(*headers, stored).missingAsEmpty();
    if (found.failed()) return failedReadMessage(found);
    if (found.found()) {
        area = stored;
    } else {
        area.setText(T::MESA, table);
        area.setNum(T::MESONERO,
                    Decimal::integer(std::atoi(std::string(waiter.trimmed()).c_str())));
    }
    setOrderAmounts(area, sums, service, rt.session().regIvaPar.num(I::TASA_1));
    if (area.num(T::TOTAL).isZero()) return "";
    if (found.found()) {
        headers->rewrite(area);
        return headers->ok() ? "" : failureMessage(*headers, kHeaderProblem);
    }
    area.setNum(T::HORA, std::stoll(rt.clock().timeHHMMSSCC()));
    headers->write(area);
    return headers->ok() ? "" : failureMessage(*headers, "Problemas al agregar pedidos titulos!");
}

// One order into `view` inside the caller's unit of work; `view.header`
// comes in as the header area.
std::string listOrder(Runtime& rt, const std::string& table, const ServiceRule& service, const Item<3>& waiter,
                      OrderView& view) {
    LineSums sums;
    if (std::string problem = listLines(rt, table, view.rows, sums); !problem.empty()) return problem;
    return storeHeader(rt, table, sums, service, waiter, view.header);
}

// Both listings inside the caller's unit of work, the origin first; the
// destination's header area is the origin's.
std::string passes(Runtime& rt, const TwoOrders& o, TwoViews& v) {
    const ServiceRule service{
        .applies = o.originTable.sw(M::APLICA_PORCENTAJE) == 1,
        .tablePercent = o.originTable.num(M::PORCENTAJE_SERVICIO),
        .cashBoxPercent = int(rt.session().reg07Par.num(C::PORCENTAJE_SERVICIO).toInt()),
    };
    v.origin.header = Record(T::def);
    if (std::string problem = listOrder(rt, o.origin, service, o.waiter, v.origin); !problem.empty()) return problem;
    v.destination.header = v.origin.header;
    return listOrder(rt, o.destination, service, o.waiter, v.destination);
}

// The time keys and the highest number of the table's lines, walked (and
// held) without a line of the next table.
bool linesOf(RecordFile& file, const std::string& table, std::set<long long>& times, int& highest) {
    const auto [first, last] = keysOfCode(R::def, 0, R::MESA, table);
    file.startWithin(first, last, 0);
    if (file.invalidKey()) return true;
    for (Record line(R::def);;) {
        file.readNext(line);
        if (file.atEnd()) return true;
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
    if (!linesOf(file, taker, times, highest)) return failureMessage(file, writeFailed);
    Record moving = line;
    moving.setText(R::MESA, taker);
    moving.setText(R::MESA_RENGLON, taker);
    moving.setNum(R::HORA_RENGLON, freeTimeKey(std::stoll(rt.clock().timeHHMMSSCC()), times));
    moving.setNum(R::RENGLON, (highest + 1) % 1000);
    moving.setNum(R::CANTIDAD, moved);
    moving.setNum(R::SUBTOTAL, amount(moved, moving.num(R::PRECIO)));
    file.write(moving);
    if (!file.ok()) return failureMessage(file, writeFailed);
    if (reduce) {
        line.setNum(R::CANTIDAD, quantity - one);
        line.setNum(R::SUBTOTAL, amount(quantity - one, line.num(R::PRECIO)));
        file.rewrite(line);
    } else {
        file.remove(line);
    }
    return file.ok() ? "" : failureMessage(file, "Problemas al eliminar renglón!");
}

} // namespace

std::string recomputeBoth(Runtime& rt, const TwoOrders& orders, TwoViews& views) {
    auto [work, failure] = beginWork(rt.store());
    if (!work) return failure;
    std::string problem = passes(rt, orders, views);
    if (problem.empty() && !work->commit()) problem = failureMessage(*work, kHeaderProblem);
    return problem;
}

std::string moveUnit(Runtime& rt, const TwoOrders& o, MoveFrom from, int picked, TwoViews& views) {
    const bool fromOrigin = from == MoveFrom::Origin;
    const std::string& giver = fromOrigin ? o.origin : o.destination;
    const std::string& taker = fromOrigin ? o.destination : o.origin;
    const bool whole = rt.session().regEmpPar.sw(E::OPCION_DIVIDIR) == 1;

    auto [work, failure] = beginWork(rt.store());
    if (!work) return failure;
    auto file = rt.store().connect(R::def);
    file->open(OpenMode::InputOutput);
    Record line(R::def);
    line.setText(R::MESA_RENGLON, giver);
    line.setNum(R::RENGLON, picked % 1000);
    file->read(line, 1);
    if (file->locked()) return "Mesa bloqueada por otra estación!";
    if (!file->ok()) return failureMessage(*file, "Renglón no existe!");
    const Decimal quantity = line.num(R::CANTIDAD);
    // A line of 0,000 has no unit to give: it stays where it is.
    if (!quantity.isZero())
        if (std::string problem = moveLine(rt, *file, line, taker, whole, fromOrigin); !problem.empty())
            return problem;
    file->close();   // the listings rewrite these lines through their own connections

    if (std::string problem = passes(rt, o, views); !problem.empty()) return problem;
    if (!work->commit()) return failureMessage(*work, kLinesProblem);
    return "";
}

} // namespace ludramek
