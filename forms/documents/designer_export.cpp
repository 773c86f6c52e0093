/*
 * Writes a document's data as a text file of named variables and starts the printer's command on
 * it. exportForDesigner first checks the box, the table, the document header and the copies, then
 * has variablesOf build the whole text in memory. Only a text built without a read failure is
 * written, and the command is started last. Problems end the export early, most with a message to
 * the user.
 */
#include "forms/documents/designer_export.h"

#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "data/layouts/clientes.h"
#include "data/layouts/empresas.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/impresoras.h"
#include "data/layouts/mesas.h"
#include "data/layouts/usuarios.h"
#include "data/picture.h"
#include "forms/common/read_problem.h"
#include "forms/common/used_length.h"
#include "forms/documents/field_edit.h"
#include "sales/print_lookups.h"
#include "forms/documents/print_output.h"
#include "forms/documents/printing_form.h"
#include "forms/documents/variable_file.h"

namespace ludramek::documents {

namespace C = layout::CAJAS;
namespace CL = layout::CLIENTES;
namespace E = layout::EMPRESAS;
namespace M = layout::MESAS;
namespace P = layout::IMPRESORAS;
namespace R = layout::FACTURAS_R;
namespace T = layout::FACTURAS_T;
namespace U = layout::USUARIOS;

namespace {

const std::string kBoxTitle = "Ludramek (frmImprimirDisenador)";
const std::string kDocumentTitle = "FrmImprimirDisenador - ImprimirDisenador";

// 18 characters, no sign: ZZZ,ZZZ,ZZZ,ZZ9.99.
std::string amount(const Decimal& v) {
    // The sign is dropped and leading zeros become blanks: -1234.5 gives 1,234.50 after ten
    // blanks.
    return editNumber(v.abs().fitted(11, 2), "ZZZ,ZZZ,ZZZ,ZZ9.99", DecimalMark::Point);
}
// 14 characters, no sign: ZZZ,ZZZ,ZZ9.99.
std::string shortNumber(const Decimal& v) {
    // 16 gives 16.00 after nine blanks.
    return editNumber(v.abs().fitted(9, 2), "ZZZ,ZZZ,ZZ9.99", DecimalMark::Point);
}

// Chooses the box whose settings govern the printing. Two formats take it from the session's own
// box record and one is fixed at 9; OwnBox leaves the switch and uses the document's first two
// digits, so 0100000007 gives box 1.
Decimal boxCode(const Session& s, std::string_view reference, DocumentPrintCall::DocumentFormat format) {
    using F = DocumentPrintCall::DocumentFormat;
    switch (format) {
    case F::Format9: return s.reg07Par.num(C::CAJA_FORMATO_9);
    case F::FormatP: return s.reg07Par.num(C::CAJA_FORMATO_P);
    case F::CashBox09: return Decimal::integer(9);
    case F::OwnBox: break;
    }
    return readZoned(reference.substr(0, 2), 0, false);
}

// The file's text; a look-up that cannot be read fails it.
struct Variables {
    ReadResult failure;
    std::string text;
};

// Reads the table, waiter and customer before adding any text, so a failure there returns an empty
// text. A failure while reading the items can leave part of the text behind; the caller must look
// at `failure` before using it.
Variables variablesOf(Runtime& rt, const Record& h, std::string_view reference) {
    Session& s = rt.session();
    const Record& emp = s.regEmpPar;
    Variables out;
    const TableLookup table = lookUpTable(rt.store(), h.text(T::MESA));
    const WaiterLookup waiter = lookUpWaiter(rt.store(), h.num(T::MESONERO));
    for (const ReadResult& r : {table.read, waiter.read})
        if (r.failed()) return {r, {}};
    const Decimal inCurrency =
        convertedAmount(h.num(T::TOTAL), {.divisor = h.num(T::FACTOR_CAMBIO_1), .adjustment = emp.num(E::AJUSTE_REFERENCIAL)});
    const CustomerLookup customer = lookUpCustomer(rt.store(), h.text(T::RIF_CLIENTE));
    if (customer.read.failed()) return {customer.read, {}};
    // Without a customer, each of these variables is still written, as blanks of the field's full
    // width.
    auto ofCustomer = [&](const Field& f) {
        return customer.found ? std::string(customer.customer.text(f)) : std::string(size_t(f.length), ' ');
    };
    const std::string box(reference.substr(0, 2));
    const std::pair<const char*, std::string> header[] = {
        {"VAR-042", std::string(emp.text(E::RIF))},
        {"EMPRESA", std::string(emp.text(E::NOMBRE))},
        {"CODIGO", ofCustomer(CL::RIF)},
        {"NOMBRE", ofCustomer(CL::NOMBRE)},
        {"CEDULA", ofCustomer(customer::CEDULA)},
        {"DIRECCION", ofCustomer(customer::DIRECCION)},
        {"DOCUMENTO", box + "-" + std::string(reference.substr(2, 8))},
        {"FECHA", showDate(h.text(T::FECHA), '-')},
        {"DISFIELD2", "00" + std::string(emp.text(E::CODIGO))},
        {"SUBTOTAL", amount(h.num(T::SUBTOTAL))},
        {"MESONERO", amount(h.num(T::MONTO_PORCENTAJE))},
        {"PORDESCUENTO", shortNumber(h.num(T::PORCENTAJE_SERVICIO))},
        {"IVA", amount(h.num(T::MONTO_IVA))},
        {"TOTAL", amount(h.num(T::TOTAL))},
        {"DISFIELD1", std::string(s.regUsrPar.text(U::NOMBRE))},
        {"VAR-005", std::string(h.text(T::MESA))},
        {"VAR-006", table.description},
        {"VAR-007", std::string(h.text(T::MESONERO))},
        {"VAR-008", waiter.name},
        {"VAR-009", box},
        {"DISFIELD3", amount(h.num(T::TOTAL))},
        {"VAR049", amount(inCurrency)},
    };
    // The records go out in the order of the table above, ahead of the include directive and the
    // items.
    for (const auto& [name, value] : header) out.text += variableRecord(name, value);
    out.text += directiveRecord("<INCLUDE 'DocumentoNoFiscal.def'>");

    // With the option at 0, items that carry the group mark and have a zero price are left out; a
    // marked item with a price is still listed.
    const bool dropMarked = s.reg07Par.sw(C::OPCION_163) == 0;
    const std::string document(h.text(T::DOCUMENTO));
    Record from(R::def);
    from.setText(R::DOCUMENTO, document);
    from.setNum(R::RENGLON, 0);
    out.failure = forEach(rt.store(), from, 0, StartCond::NotLess, [&](const Record& line) {
        // Returning false ends the reading at the first line of another document. The skip below
        // returns true, so that the lines after it are still read.
        if (line.text(R::DOCUMENTO) != document) return false;
        if (dropMarked && line.sw(R::MARCA_GRUPO) == 1 && line.num(R::PRECIO).isZero()) return true;
        out.text += variableRecord("REFERENCIA", line.text(R::PRODUCTO));
        out.text += variableRecord("DESCRIPCION", line.text(R::DESCRIPCION));
        out.text += variableRecord("PRECIO", amount(line.num(R::PRECIO)));
        out.text += variableRecord("MONTO", amount(line.num(R::SUBTOTAL)));
        // Quantities lose decimals beyond the second without rounding: 1.259 is written as 1.25.
        out.text += variableRecord("CANTIDAD", shortNumber(line.num(R::CANTIDAD).truncated(2)));
        out.text += directiveRecord("<PRINT 'DETALLE'>");
        return true;
    });
    return out;
}

} // namespace

// The order of the checks decides which message the user sees when several things are wrong.
// Nothing is written until all of them, and the reading of the data, have passed.
void exportForDesigner(Runtime& rt, const DocumentPrintCall::Request& request) {
    Session& s = rt.session();
    const std::string reference = request.document.str();
    Record box(C::def);
    box.setNum(C::CAJA, boxCode(s, reference, request.format));
    const ReadResult boxRead = readRecord(rt.store(), box).missingAsEmpty();
    if (readFailed(rt, boxRead)) return;
    // A box with status 1 gets the same answer as one that is not on file.
    if (!boxRead.found() || box.text(C::ESTATUS) == "1") return tell(rt, "Caja no existe!", kBoxTitle);
    // A box set not to print documents ends the export without a message; this is a setting, not
    // an error.
    if (box.sw(C::IMPRIME_DOCUMENTOS) == 0) return;
    // The request must carry its table record, which is read here directly.
    if (request.table->sw(M::NO_IMPRIME_DOCUMENTO) == 1) return tell(rt, kTableNoPrint);
    Record header(T::def);
    header.setText(T::DOCUMENTO, reference);
    const ReadResult read = readRecord(rt.store(), header).missingAsEmpty();
    if (readFailed(rt, read)) return;
    if (!read.found() || header.text(T::ESTADO) == "*") return tell(rt, "Documento no existe!", kDocumentTitle);
    // The number of copies only decides whether to go on; the file is written once, whatever the
    // count.
    if (box.num(C::COPIAS).isZero()) return tell(rt, kNoCopies);

    // 0100000007 is split into box 01 and number 00000007 to make the file name.
    const std::optional<std::string> name = outputFileName(reference.substr(0, 2), reference.substr(2, 8), ".VRB");
    if (!name) return tell(rt, "Documento no existe!", kDocumentTitle);
    const Variables file = variablesOf(rt, header, reference);
    // Must come before the writing, since the text may stop halfway through the items.
    if (readFailed(rt, file.failure)) return;
    if (!writePrintFile(rt, *name, file.text)) return;
    const Record& printer = request.printer;
    // Built after the file is written, so a command that cannot be formed gives a message but
    // leaves the file in place.
    const auto command = printCommand(printer.text(P::COMANDO), *name, printer.text(P::COMANDO_FINAL));
    if (!command) return tell(rt, kBadPrinterCommand, "Ludramek Club");
    startPrintCommand(rt, *command, *name);
}

void registerDesignerForm(FormRegistry& r) {
    r.add("frmImprimirDisenador", [] {
        // The printing form supplies the window; the first function gives it the document number
        // as text, and exportForDesigner does the work.
        return makePrintingForm<DocumentPrintCall>(
            "frmImprimirDisenador", "Impresión de Documentos",
            [](const DocumentPrintCall::Request& r) { return r.document.str(); }, exportForDesigner);
    });
}

} // namespace ludramek::documents
