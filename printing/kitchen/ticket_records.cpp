/*
 * Maps orders and invoices onto one set of field pointers and walks a document's lines to count or
 * collect those for each printer. sourceFor chooses the pair of layouts, and the walking functions
 * then need not know which document they read. Both countPending and pendingLines go through
 * forEachLine, which keeps to one owner's lines. Nothing is written here: a line counts as sent
 * once its slot's switch in the record is 1.
 */
#include "printing/kitchen/ticket_records.h"

#include "data/layouts/facturas_r.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/pedidos_r.h"
#include "data/layouts/pedidos_t.h"

namespace ludramek::kitchen {
namespace {

namespace PT = layout::PEDIDOS_T;
namespace PR = layout::PEDIDOS_R;
namespace FT = layout::FACTURAS_T;
namespace FR = layout::FACTURAS_R;

// Filled by position, so the entries must keep the order of HeaderLayout's members. An order is
// keyed by its table, hence MESA twice, and has no date field, hence the final nullptr.
const HeaderLayout kOrderHeader{&PT::def,          &PT::MESA,         &PT::ESTADO,       &PT::MESA,
                                &PT::MESONERO,     &PT::SUBTOTAL,     &PT::MONTO_PORCENTAJE,
                                &PT::MONTO_IVA,    &PT::TOTAL,        &PT::MONTO_EXENTO, &PT::PORCENTAJE_SERVICIO,
                                &PT::RIF_CLIENTE,  &PT::NUMERO_PEDIDO, &PT::FACTOR_CAMBIO_1, nullptr};
const HeaderLayout kInvoiceHeader{&FT::def,         &FT::DOCUMENTO,     &FT::ESTADO,       &FT::MESA,
                                  &FT::MESONERO,    &FT::SUBTOTAL,      &FT::MONTO_PORCENTAJE,
                                  &FT::MONTO_IVA,   &FT::TOTAL,         &FT::MONTO_EXENTO, &FT::PORCENTAJE_SERVICIO,
                                  &FT::RIF_CLIENTE, &FT::NUMERO_PEDIDO, &FT::FACTOR_CAMBIO_1, &FT::FECHA};

// The two inner lists go together by position: entry n of the sent switches belongs to entry n of
// the printers.
const LineLayout kOrderLines{&PR::def,       &PR::MESA,       &PR::HORA_RENGLON, &PR::RENGLON,
                             &PR::PRODUCTO,  &PR::DESCRIPCION, &PR::CANTIDAD,   &PR::PRECIO,
                             &PR::SUBTOTAL,  &PR::TASA_IVA,   &PR::PRECIO_IVA,   &PR::IMPRIME_COMANDA,
                             &PR::MARCA_GRUPO,
                             {&PR::COMANDA_1_IMPRESA, &PR::COMANDA_2_IMPRESA, &PR::COMANDA_3_IMPRESA,
                              &PR::COMANDA_4_IMPRESA},
                             {&PR::IMPRESORA_1, &PR::IMPRESORA_2, &PR::IMPRESORA_3, &PR::IMPRESORA_4}};
const LineLayout kInvoiceLines{&FR::def,       &FR::DOCUMENTO,   &FR::RENGLON,  &FR::RENGLON_2,
                               &FR::PRODUCTO,  &FR::DESCRIPCION, &FR::CANTIDAD, &FR::PRECIO,
                               &FR::SUBTOTAL,  &FR::TASA_IVA,    &FR::PRECIO_IVA, &FR::IMPRIME_COMANDA,
                               &FR::MARCA_GRUPO,
                               {&FR::COMANDA_1_IMPRESA, &FR::COMANDA_2_IMPRESA, &FR::COMANDA_3_IMPRESA,
                                &FR::COMANDA_4_IMPRESA},
                               {&FR::IMPRESORA_1, &FR::IMPRESORA_2, &FR::IMPRESORA_3, &FR::IMPRESORA_4}};

} // namespace

const TicketSource kOrderSource{kOrderHeader, kOrderLines, false};
const TicketSource kInvoiceSource{kInvoiceHeader, kInvoiceLines, true};

// Only the exact text "3" selects invoices; every other value is treated as an order.
const TicketSource& sourceFor(std::string_view tipoFactura) {
    return tipoFactura == "3" ? kInvoiceSource : kOrderSource;
}

// Slots count from 1 and the index is not checked, so `slot` must be 1 to 4.
int slotPrinter(const LineLayout& l, const Record& line, int slot) {
    return int(line.num(*l.impresora[size_t(slot - 1)]).toInt());
}

bool slotSent(const LineLayout& l, const Record& line, int slot) { return line.sw(*l.impresa[size_t(slot - 1)]) == 1; }

bool pendingInSlot(const LineLayout& l, const Record& line, int slot) {
    return line.sw(*l.imprimeComanda) == 1 && !slotSent(l, line, slot);
}

std::vector<int> SlotCounts::outOfRange() const {
    std::vector<int> out;
    // Lists only printers that have lines; those above kCountedPrinters are held as a bare count
    // in `beyond` and do not appear.
    for (int p = kLastKitchenPrinter + 1; p <= kCountedPrinters; ++p)
        if (perPrinter[size_t(p)] > 0) out.push_back(p);
    return out;
}

ReadResult forEachLine(Store& store, const LineLayout& l, std::string_view owner, const RecordVisitor& each) {
    Record from(*l.def);
    from.setText(*l.owner, owner);
    from.setNum(*l.sequence, 0);
    // The owner is read back from the record so that it is compared in the form the field gives
    // it, not as the caller wrote it.
    const std::string ownerKey(from.text(*l.owner));
    return forEach(store, from, 0, StartCond::NotLess, [&](const Record& line) {
        // The scan starts at the owner's first possible line and would run on into the next
        // owner's, so the first different owner ends it. `each` can end it sooner by returning
        // false.
        if (line.text(*l.owner) != ownerKey) return false;
        return each(line);
    }).missingAsEmpty();
}

// out[i] answers for slots[i]. One line may add to several slots, and with SentLines::Counted
// lines already sent are included.
ReadResult countPending(Store& store, const TicketSource& src, std::string_view owner, const std::vector<int>& slots,
                        std::vector<SlotCounts>& out, SentLines sent) {
    out.assign(slots.size(), SlotCounts{});
    const LineLayout& l = src.lines;
    return forEachLine(store, l, owner, [&](const Record& line) {
        for (size_t i = 0; i < slots.size(); ++i) {
            const int slot = slots[i];
            const bool counts =
                sent == SentLines::Counted ? line.sw(*l.imprimeComanda) == 1 : pendingInSlot(l, line, slot);
            if (!counts) continue;
            const int p = slotPrinter(l, line, slot);
            // A printer of 0 or less means no count at all for that slot.
            if (p >= 1 && p <= kCountedPrinters) ++out[i].perPrinter[size_t(p)];
            else if (p > kCountedPrinters) ++out[i].beyond;
        }
        return true;
    });
}

ReadResult pendingLines(Store& store, const TicketSource& src, std::string_view owner, int slot, int printer,
                        int most, std::vector<Record>& out) {
    out.clear();
    const LineLayout& l = src.lines;
    return forEachLine(store, l, owner, [&](const Record& line) {
        if (slotPrinter(l, line, slot) == printer && !slotSent(l, line, slot)) out.push_back(line);
        // Tested after the line is added, so `most` should be at least 1; with 3, the walk ends at
        // the third match.
        return int(out.size()) < most;
    });
}

} // namespace ludramek::kitchen
