/*
 * Annuls a sales document: marks its header "A" and returns its stock within one unit of store
 * work. The work is begun first, the header is read, judged and rewritten, the stock switches then
 * decide which returns run, and the commit comes last. Refusals and busy records arrive as
 * exceptions and become the message of a failed result. Stock notices gathered on the way are
 * handed over only when the commit succeeds.
 */
#include "sales/annulment.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/productos.h"
#include "data/record_read.h"
#include "data/store.h"
#include "sales/station.h"
#include "sales/stock_movements.h"
#include "sales/stock_return.h"

namespace ludramek {

namespace FR = layout::FACTURAS_R;
namespace FT = layout::FACTURAS_T;

namespace {

// Header states that refuse an annulment.
struct Refusal {
    const char* estado;
    const char* message;
};
constexpr Refusal kRefused[] = {
    {"A", "Documento ya está anulado!"},
    {"P", "Documento en cuentas por cobrar, no puede ser anulado!"},
};

std::unique_ptr<RecordFile> openForChange(Store& store, const FileDef& def) {
    auto f = store.connect(def);
    f->open(OpenMode::InputOutput);
    checked(*f, "Problemas al abrir " + def.name + "!");
    return f;
}

void returnLines(Store& store, const FileDef& linesDef, const std::string& document, StockNotices& notices) {
    auto lines = openForChange(store, linesDef);
    auto products = openForChange(store, layout::PRODUCTOS::def);
    // The document's lines, held without a line of the next document.
    const auto [first, last] = keysOfCode(linesDef, 0, layout::FACTURAS_R::DOCUMENTO, document);
    // Positions on the first line within the document's own key range. An invalid key means the
    // document has no lines, which is not an error.
    lines->startWithin(first, last, 0);
    if (lines->invalidKey()) return;
    checked(*lines, "Problemas al leer renglones del documento!");
    for (Record line(linesDef);;) {
        lines->readNext(line);
        if (lines->atEnd()) return;
        checked(*lines, "Problemas al leer renglones del documento!");
        returnLineToProduct(*products, line, MissingProduct::Told, notices);
    }
}

void changeRecords(Store& store, const Station& station, const FileDef& headerDef, const FileDef& linesDef,
                   const std::string& document, StockNotices& notices) {
    auto headers = openForChange(store, headerDef);
    Record header(headerDef);
    header.setText(FT::DOCUMENTO, document);
    headers->read(header);
    // The final true lets an absent header come back as false, so it gets its own message.
    if (!checked(*headers, "Problemas al leer factura títulos!", true)) throw InvoiceFailure("Documento no existe!");
    // Runs before anything is written, so a refused document keeps its header and stock as they
    // were. The "A" entry also keeps a second annulment from returning the same stock twice.
    for (const Refusal& r : kRefused)
        if (header.text(FT::ESTADO) == r.estado) throw InvoiceFailure(r.message);
    header.setText(FT::ESTADO, "A");
    headers->rewrite(header);
    checked(*headers, "Problemas al actualizar factura títulos!");
    // The switches are independent: a station may return movements, product lines, both or
    // neither.
    const StockSwitches stock = StockSwitches::of(station);
    if (stock.recipes) returnMovements(store, document, notices);
    if (stock.productStock) returnLines(store, linesDef, document, notices);
}

} // namespace

AnnulResult annulDocumentRecords(Store& store, const Station& station, const FileDef& header, const FileDef& lines,
                                 const std::string& document) {
    StockNotices notices;
    try {
        // work belongs to the try block, so an exception from changeRecords destroys it before a
        // handler runs, with commit never called.
        auto [work, failure] = beginWork(store, {.durability = Durability::Synced});
        if (!work) return {false, failure};
        changeRecords(store, station, header, lines, document, notices);
        if (!work->commit())
            return {false, failureMessage(*work, "Problemas al actualizar factura títulos!"), {},
                    work->fault() == StoreFault::NoServer};
    } catch (const InvoiceFailure& f) {
        return {false, f.what()};
    } catch (const RecordsBusy&) {
        return {false, "Documento en uso por otra estación!"};
    }
    return {true, "", std::move(notices)};
}

} // namespace ludramek
