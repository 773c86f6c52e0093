/*
 * Reads a document's lines, then its header, then the customer whose fiscal id the header holds. A
 * missing record counts as empty, but a failed read of the lines or the header returns at once,
 * with `cliente` still untouched. `detail` is cleared first and can be partly filled when a read
 * fails.
 */
#include "forms/queries/document_detail.h"
#include "data/layouts/clientes.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/facturas_t.h"
#include "data/text1252.h"
#include "forms/queries/document_files.h"
#include "forms/queries/list_cells.h"

namespace ludramek {

namespace CL = layout::CLIENTES;
namespace FR = layout::FACTURAS_R;
namespace FT = layout::FACTURAS_T;

ReadResult readDocumentDetail(Store& store, const DocumentFiles& files, const std::string& document,
                              DocumentDetail& detail, Record& cliente) {
    detail = {};
    const std::string_view lineMask = "ZZZ.ZZZ.ZZ9,99";
    Record from(files.lines);
    from.setText(FR::DOCUMENTO, document);
    from.setNum(FR::RENGLON, 0);
    const ReadResult lines = forEach(store, from, 0, StartCond::NotLess, [&](const Record& l) {
        // The scan runs in key order, so the first line of another document ends it.
        if (l.text(FR::DOCUMENTO) != document) return false;
        detail.lines.push_back({std::to_string(l.num(FR::RENGLON).toInt()), amountCell(l.num(FR::CANTIDAD), "ZZ.ZZ9,999"),
                                cp1252ToUtf8(trimRight(l.text(FR::DESCRIPCION))),
                                amountCell(l.num(FR::SUBTOTAL), lineMask)});
        return true;
    });
    if (lines.missingAsEmpty().failed()) return lines;

    Record header(files.header);
    header.setText(FT::DOCUMENTO, document);
    const ReadResult read = readRecord(store, header);
    if (read.missingAsEmpty().failed()) return read;
    detail.headerFound = read.found();
    detail.subtotal = header.num(FT::SUBTOTAL);
    detail.iva = header.num(FT::MONTO_IVA);
    detail.porcentaje = header.num(FT::MONTO_PORCENTAJE);
    detail.total = header.num(FT::TOTAL);
    if (!detail.headerFound) detail.subtotal = detail.iva = detail.porcentaje = detail.total = Decimal(0, 2);

    cliente.setText(CL::RIF, detail.headerFound ? header.text(FT::RIF_CLIENTE) : "");
    // Reading into a copy keeps the fiscal id in `cliente` when the customer is not found.
    Record found = cliente;
    const ReadResult customer = readRecord(store, found);
    if (customer.found()) cliente = found;
    else {
        cliente.setText(CL::NOMBRE, "");
        cliente.setText(CL::DIRECCION, "");
    }
    return customer.missingAsEmpty().failed() ? customer : ReadResult{};
}

} // namespace ludramek
