/*
 * Moves a whole order between two tables inside one unit of work, and prices single lines for the
 * table they land on. A WholeMove serves one call: run() takes the hold on the destination, begins
 * the unit, lets moveRecords() rewrite lines and headers, has the totals recomputed and commits.
 * The two methods share header_, which moveRecords() leaves holding the destination's new header
 * for the recomputation. A failure in any step before the commit returns its message at once, so
 * commit() is not reached.
 */
#include "forms/tableops/order_move.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/bloqueo.h"
#include "data/layouts/mesas.h"
#include "data/layouts/pedidos_r.h"
#include "data/layouts/pedidos_t.h"
#include "data/record_read.h"
#include "data/store.h"
#include "sales/line_pricing.h"
#include "forms/common/station_of.h"
#include "forms/tableops/time_keys.h"
#include "sales/order_recompute.h"
#include "sales/table_lock.h"
#include <map>
#include <vector>

namespace ludramek {

namespace M = layout::MESAS;
namespace R = layout::PEDIDOS_R;
namespace T = layout::PEDIDOS_T;
namespace B = layout::BLOQUEO;

// The discount is applied first and the symbolic price second, so a table with both ends with the
// symbolic one. With 12,34 % off, a price of 3,00 becomes 2,62 (2,6298 cut) and two units amount
// to 5,24; with the symbolic price the same line costs 0,01 and amounts to 0,02.
void priceForTable(Record& line, const Record& table) {
    const Decimal discount = table.num(M::DESCUENTO);
    const bool symbolic = table.sw(M::PRECIO_SIMBOLICO) == 1;
    // Without this return the amount would be computed again even for a line whose price stays,
    // and a stored amount that differs from quantity x price would be lost.
    if (!(discount > Decimal()) && !symbolic) return;
    if (discount > Decimal()) {
        line.setNum(R::PRECIO, *discounted(line.num(R::PRECIO), discount));
        line.setNum(R::PRECIO_IVA, *discounted(line.num(R::PRECIO_IVA), discount));
    }
    if (symbolic) {
        line.setNum(R::PRECIO, Decimal(1, 2));
        line.setNum(R::PRECIO_IVA, symbolicWithVat(line.num(R::TASA_IVA)));
    }
    line.setNum(R::SUBTOTAL, (line.num(R::CANTIDAD) * line.num(R::PRECIO)).truncated(2));
}

namespace {

constexpr const char* kDestinationProblem = "No actualiza pedido con mesa destino!";
constexpr const char* kLinesProblem = "No actualiza renglones mesa tabla original!";

// The lines of `table` along the primary key (time-key order), held
// without a line of the next table.
bool tableLines(RecordFile& file, const std::string& table, std::vector<Record>& out) {
    const auto [first, last] = keysOfCode(R::def, 0, R::MESA, table);
    file.startWithin(first, last, 0);
    // No line in the table's key range is a good answer that adds nothing to `out`; any other
    // failed start returns false, with the file's status left for the caller's message.
    if (file.invalidKey()) return true;
    if (!file.ok()) return false;
    for (Record line(R::def);;) {
        file.readNext(line);
        if (file.atEnd()) return true;
        if (!file.ok()) return false;
        out.push_back(line);
    }
}

class WholeMove {
public:
    WholeMove(Runtime& rt, const WholeOrderMove& move)
        : rt_(rt), origin_(move.origin), destTable_(move.destination), dest_(move.destination.text(M::CODIGO)),
          waiter_(move.waiter) {}

    OrderMoveResult run() {
        if (dest_ == origin_) return fail("Mesa origen es la misma mesa destino!");
        // The destination's lock record, held until the move has landed.
        if (const ReadResult made = ensureLockRecord(rt_.store(), dest_); made.failed())
            return fail(failedReadMessage(made));
        // Declared before the unit of work, so when run() returns the unit is destroyed first and
        // this connection, with its hold on the destination, after it.
        auto lock = rt_.store().connect(B::def);
        lock->open(OpenMode::InputOutput);
        const ReadResult held = lock->ok() ? readTableLockRecord(*lock, dest_, rt_.store().workstation()) : readResultOf(*lock);
        if (held.outcome == ReadOutcome::Locked) return fail(kTableHeldElsewhere);
        // Without a lock file no workstation holds any table.
        if (held.failed() && held.outcome != ReadOutcome::FileMissing) return fail(failedReadMessage(held));
        // The move lands only while the destination is still held here.
        const auto stand = held.found() ? rt_.store().standOn(*lock, tableLockKey(dest_), kTableHeldElsewhere) : nullptr;

        // From here on a return without commit() drops the unit, and with it the lines and headers
        // already written.
        auto [work, failure] = beginWork(rt_.store());
        if (!work) return fail(failure);
        if (const std::string m = moveRecords(); !m.empty()) return fail(m);
        // The destination's totals from all its lines, at its own prices.
        const Session& s = rt_.session();
        const OrderRecomputation r = recomputeOrder(rt_.store(), stationOf(s, destTable_, dest_), rt_.clock(),
                                                    {.pass = RecomputeFor::AnotherTable,
                                                     .vatRates = s.regIvaPar,
                                                     .decreeRate = s.ivaDecreto2602,
                                                     .waiter = waiter_.trimmed(),
                                                     .headerArea = header_});
        if (!r.ok()) return fail(r.messages.front());
        if (!work->commit()) return fail(failureMessage(*work, kDestinationProblem));
        return {true, ""};
    }

private:
    static OrderMoveResult fail(const std::string& message) { return {false, message}; }

    // Everything but the recomputation; "" when it all was written.
    std::string moveRecords() {
        auto headers = rt_.store().connect(T::def);
        auto lines = rt_.store().connect(R::def);
        headers->open(OpenMode::InputOutput);
        lines->open(OpenMode::InputOutput);
        header_ = Record(T::def);
        header_.setText(T::MESA, origin_);
        headers->read(header_);
        if (!headers->ok()) return failureMessage(*headers, "Mesa origen no se encuentra!");
        Record destHeader(T::def);
        destHeader.setText(T::MESA, dest_);
        headers->read(destHeader);
        // Three outcomes are kept apart: a record read means the destination has an order, an
        // invalid key means it is free, and anything else is a failure that must not be taken for
        // a free table.
        const bool destHasOrder = headers->ok();
        if (!destHasOrder && !headers->invalidKey()) return failureMessage(*headers, kDestinationProblem);

        std::vector<Record> moving, staying;
        if (!tableLines(*lines, origin_, moving) || !tableLines(*lines, dest_, staying))
            return failureMessage(*lines, kLinesProblem);
        std::set<long long> taken;
        int number = 0;
        for (const Record& l : staying) {
            taken.insert(l.num(R::HORA_RENGLON).toInt());
            number = std::max(number, int(l.num(R::RENGLON).toInt()));
        }

        for (const Record& line : moving) {
            lines->remove(line);
            if (!lines->ok()) return failureMessage(*lines, "No elimina renglones de pedidos!");
        }
        // New time keys first, so that side dishes can follow their main line.
        std::map<long long, long long> newKey;
        for (const Record& line : moving) {
            const long long old = line.num(R::HORA_RENGLON).toInt();
            // The keys handed out so far count as taken too: with 10000000 in use at the
            // destination, a line at 10000000 gets 10000001, and a moved line that had 10000001
            // goes on to 10000002.
            newKey[old] = freeTimeKey(old, taken);
        }
        for (Record line : moving) {
            line.setText(R::MESA, dest_);
            line.setText(R::MESA_RENGLON, dest_);
            line.setNum(R::HORA_RENGLON, newKey[line.num(R::HORA_RENGLON).toInt()]);
            const long long main = line.num(R::HORA_PRINCIPAL).toInt();
            // A zero means the line follows no other. A main line that is not among the moved ones
            // has no entry, and the reference then stays as it was; newKey[main] alone would
            // insert a 0 and write that.
            if (main != 0 && newKey.count(main)) line.setNum(R::HORA_PRINCIPAL, newKey[main]);
            // Keeps the number within three digits: 999 is followed by 0.
            number = (number + 1) % 1000;
            line.setNum(R::RENGLON, number);
            priceForTable(line, destTable_);
            lines->write(line);
            if (!lines->ok()) return failureMessage(*lines, kLinesProblem);
        }

        // A copy, because header_ must still carry the origin's key for the remove() below; it
        // takes the destination's key after that, ready for the recomputation.
        Record moved = header_;
        moved.setText(T::MESA, dest_);
        if (destHasOrder)
            headers->rewrite(moved);
        else
            headers->write(moved);
        if (!headers->ok()) return failureMessage(*headers, kDestinationProblem);
        headers->remove(header_);
        if (!headers->ok()) return failureMessage(*headers, "No elimina pedido con mesa origen!");
        header_ = moved;
        // The recomputation rewrites these records through its own connections.
        headers->close();
        lines->close();
        return "";
    }

    Runtime& rt_;
    std::string origin_;
    const Record& destTable_;
    std::string dest_;
    Item<3> waiter_;
    Record header_{T::def};
};

} // namespace

OrderMoveResult moveWholeOrder(Runtime& rt, const WholeOrderMove& move) {
    return WholeMove(rt, move).run();
}

} // namespace ludramek
