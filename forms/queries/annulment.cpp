#include "forms/queries/annulment.h"
#include "app/runtime.h"
#include "app/session.h"
#include "app/session_codes.h"
#include "data/layouts/cajas.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/impresoras.h"
#include "data/layouts/productos.h"
#include "data/store.h"
#include "data/text1252.h"
#include "forms/common/authorization.h"
#include "forms/common/printer_lookup.h"
#include "sales/stock_movements.h"
#include "sales/stock_return.h"
#include "forms/queries/document_files.h"
#include "forms/queries/reprint.h"
#include "printing/fiscal/fiscal_models.h"
#include "forms/common/station_of.h"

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

void returnLines(Store& store, const DocumentFiles& files, const std::string& document) {
    auto lines = openForChange(store, files.lines);
    auto products = openForChange(store, layout::PRODUCTOS::def);
    Record from(files.lines);
    from.setText(FR::DOCUMENTO, document);
    from.setText(FR::RENGLON, "000");
    lines->start(from, 0, StartCond::NotLess);
    if (lines->invalidKey()) return;
    checked(*lines, "Problemas al leer renglones del documento!");
    for (Record line(files.lines);;) {
        lines->readNext(line);
        if (lines->atEnd() || (lines->ok() && line.text(FR::DOCUMENTO) != document)) return;
        checked(*lines, "Problemas al leer renglones del documento!");
        returnLineToProduct(*products, line);
    }
}

void changeRecords(Runtime& rt, const DocumentFiles& files, const std::string& document) {
    Store& store = rt.store();
    auto headers = openForChange(store, files.header);
    Record header(files.header);
    header.setText(FT::DOCUMENTO, document);
    headers->read(header);
    if (!checked(*headers, "Problemas al leer factura títulos!", true)) throw InvoiceFailure("Documento no existe!");
    for (const Refusal& r : kRefused)
        if (header.text(FT::ESTADO) == r.estado) throw InvoiceFailure(r.message);
    header.setText(FT::ESTADO, "A");
    headers->rewrite(header);
    checked(*headers, "Problemas al actualizar factura títulos!");
    const StockSwitches stock = StockSwitches::of(stationOf(rt.session()));
    if (stock.recipes) returnMovements(store, document);
    if (stock.productStock) returnLines(store, files, document);
}

} // namespace

AnnulResult annulRecords(Runtime& rt, const DocumentFiles& files, const std::string& document) {
    try {
        auto work = rt.store().begin(Durability::Synced);
        changeRecords(rt, files, document);
        if (!work->commit()) return {false, "Problemas al actualizar factura títulos!"};
    } catch (const InvoiceFailure& f) {
        return {false, f.what()};
    } catch (const RecordsBusy&) {
        return {false, "Documento en uso por otra estación!"};
    }
    return {true, ""};
}

bool annulDocument(Runtime& rt, const DocumentFiles& files, const std::string& document, const Record* cajas) {
    Session& s = rt.session();
    if (!askAuthorization(rt, "ANULAR DOCUMENTO")) return false;
    if (!rt.ask("Desea anular documento?", "Ludramek", false)) return false;
    revisaDondeImprimeCajaListada(rt, cajas);
    if (!fiscalPrinterReady(rt)) return false;
    const AnnulResult result = annulRecords(rt, files, document);
    if (!result.annulled) {
        rt.message(result.message, "Ludramek", MsgIcon::Stop);
        return false;
    }
    if (const auto form = printing::fiscal::creditNoteFormFor(s.impresoras.text(layout::IMPRESORAS::MODELO))) {
        s.tipoFiscal = tipo_fiscal::kCreditNote;
        s.referencia07 = document;
        rt.openForm(fiscalPrintingForm(*form, fiscalSourceOf(files)));
    }
    rt.message("Documento anulado!");
    return true;
}

} // namespace ludramek
