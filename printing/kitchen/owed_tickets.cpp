#include "printing/kitchen/owed_tickets.h"

#include "data/layouts/empresas.h"
#include "data/layouts/facturas_t.h"
#include "data/text1252.h"
#include "printing/kitchen/ticket_records.h"

#include <set>

namespace ludramek::kitchen {

namespace E = layout::EMPRESAS;
namespace FT = layout::FACTURAS_T;

namespace {

bool owedLine(const LineLayout& l, const Record& line) {
    for (int slot = 1; slot <= kSlots; ++slot) {
        const int printer = slotPrinter(l, line, slot);
        if (pendingInSlot(l, line, slot) && printer >= 1 && printer <= kLastKitchenPrinter) return true;
    }
    return false;
}

} // namespace

ReadResult findOwedInvoices(Store& store, std::vector<OwedInvoice>& out) {
    out.clear();
    const LineLayout& l = kInvoiceSource.lines;
    std::vector<std::string> documents;
    std::set<std::string> seen;  // a document's lines need not lie together in key order
    Record from(*l.def);
    ReadResult r = forEach(store, from, 0, StartCond::NotLess, [&](const Record& line) {
        const std::string documento(line.text(*l.owner));
        if (!seen.contains(documento) && owedLine(l, line)) {
            seen.insert(documento);
            documents.push_back(documento);
        }
        return true;
    }).missingAsEmpty();
    if (r.failed()) return r;
    for (const std::string& documento : documents) {
        Record header(FT::def);
        header.setText(FT::DOCUMENTO, documento);
        r = readRecord(store, header).missingAsEmpty();
        if (r.failed()) return r;
        if (!r.found() || header.text(FT::ESTADO) == "*" || header.num(FT::TOTAL).isZero()) continue;
        out.push_back({documento, std::string(header.text(FT::MESA))});
    }
    return {};
}

bool secondTicketFormRuns(const Record& empresa) {
    const bool firm = empresa.text(E::NOMBRE) == padRight("LA VELA MORENA, C.A.", size_t(E::NOMBRE.length));
    return !firm && empresa.sw(E::COMANDA_CUATRO_IMPRESORAS) != 1;
}

} // namespace ludramek::kitchen
