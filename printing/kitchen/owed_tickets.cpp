/*
 * Finds the invoices and open orders that still have unsent kitchen lines, reading the store
 * without changing it. Both searches work in two steps: a walk over the lines collects each owner
 * with an owed line once, then each owner's header is read to drop those that get no tickets. The
 * walk finishes before the first header is read, and a failed read ends the search at once.
 */
#include "printing/kitchen/owed_tickets.h"

#include "data/calendar.h"
#include "data/layouts/empresas.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/pedidos_t.h"
#include "data/text1252.h"
#include "printing/kitchen/ticket_records.h"

#include <algorithm>
#include <functional>
#include <set>

namespace ludramek::kitchen {

namespace E = layout::EMPRESAS;
namespace FR = layout::FACTURAS_R;
namespace FT = layout::FACTURAS_T;
namespace PT = layout::PEDIDOS_T;

namespace {

constexpr int kDateKey = 4;  // FACTURAS-R: FECHA-2 + PRODUCTO-3

// One pending slot is enough. A pending flag whose printer number lies outside 1 to
// kLastKitchenPrinter doesn't count, as no ticket could ever clear it.
bool owedLine(const LineLayout& l, const Record& line) {
    for (int slot = 1; slot <= kSlots; ++slot) {
        const int printer = slotPrinter(l, line, slot);
        if (pendingInSlot(l, line, slot) && printer >= 1 && printer <= kLastKitchenPrinter) return true;
    }
    return false;
}

// Adds the owner of each owed line `walk` hands out to `owners`, once each:
// an owner's lines need not lie together along the key walked.
ReadResult collectOwing(const LineLayout& l, std::vector<std::string>& owners,
                        const std::function<ReadResult(const RecordVisitor&)>& walk) {
    std::set<std::string> seen;
    return walk([&](const Record& line) {
               std::string owner(line.text(*l.owner));
               // An owner enters the set only on an owed line, so a settled line met first doesn't
               // hide an owed one met later.
               if (!seen.contains(owner) && owedLine(l, line)) {
                   seen.insert(owner);
                   owners.push_back(std::move(owner));
               }
               return true;
           })
        .missingAsEmpty();
}

} // namespace

InvoiceDays pickUpDays(std::string_view today) {
    const long day = dayNumber(today);
    // A date that gives no day number narrows the range to that one value instead of counting back
    // from it.
    if (day <= 0) return {std::string(today), std::string(today)};
    return {dateText(dateOfDayNumber(day - 1)), std::string(today)};
}

ReadResult findOwedInvoices(Store& store, const InvoiceDays& days, std::vector<OwedInvoice>& out) {
    out.clear();
    Record first(FR::def), last(FR::def);
    first.setText(FR::FECHA_2, days.first);
    last.setText(FR::FECHA_2, days.last);
    // The key goes on with the product, so the upper bound carries the highest bytes there;
    // otherwise lines of the last day with a higher product code would fall outside the walk.
    last.setText(FR::PRODUCTO_3, std::string(size_t(FR::PRODUCTO_3.length), '\xFF'));
    std::vector<std::string> documents;
    ReadResult r = collectOwing(kInvoiceSource.lines, documents, [&](const RecordVisitor& each) {
        return forEachWithin(store, first, last, kDateKey, each);
    });
    if (r.failed()) return r;
    // The walk meets documents by date and product, so document order has to be made here.
    std::sort(documents.begin(), documents.end());
    for (const std::string& documento : documents) {
        Record header(FT::def);
        header.setText(FT::DOCUMENTO, documento);
        r = readRecord(store, header).missingAsEmpty();
        // Invoices accepted so far stay in the list on a failure, so the result must be checked
        // before the list is used.
        if (r.failed()) return r;
        if (!r.found() || header.text(FT::ESTADO) == "*" || header.num(FT::TOTAL).isZero()) continue;
        out.push_back({documento, std::string(header.text(FT::MESA))});
    }
    return {};
}

ReadResult findOwedOrders(Store& store, std::vector<std::string>& out) {
    out.clear();
    const LineLayout& l = kOrderSource.lines;
    std::vector<std::string> tables;
    ReadResult r = collectOwing(l, tables, [&](const RecordVisitor& each) {
        // This walk has no date bounds: it starts from a fresh record on key 0, and the tables
        // keep the order in which it meets them.
        return forEach(store, Record(*l.def), 0, StartCond::NotLess, each);
    });
    if (r.failed()) return r;
    for (const std::string& mesa : tables) {
        Record header(PT::def);
        header.setText(PT::MESA, mesa);
        r = readRecord(store, header).missingAsEmpty();
        if (r.failed()) return r;
        // Lines whose order header is missing are passed over without an error, like those of a
        // zero total.
        if (r.found() && !header.num(PT::TOTAL).isZero()) out.push_back(mesa);
    }
    return {};
}

bool secondTicketFormRuns(const Record& empresa) {
    // The name is padded to the field's length so that the comparison covers the whole field.
    const bool firm = empresa.text(E::NOMBRE) == padRight("LA VELA MORENA, C.A.", size_t(E::NOMBRE.length));
    return !firm && empresa.sw(E::COMANDA_CUATRO_IMPRESORAS) != 1;
}

} // namespace ludramek::kitchen
