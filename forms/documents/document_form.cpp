/*
 * Takes a print request through a chain of checks on the box, the table, the templates, the header
 * and the sizes, and writes the output file once they have passed. Both forms share printDocument,
 * and the row it is given supplies the files, template parameters and field rules. The first check
 * to fail ends the printing, so their order decides which message the user sees. A missing or
 * inactive printer stops the command but not the file.
 */
#include "forms/documents/document_form.h"

#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/historico_r.h"
#include "data/layouts/historico_t.h"
#include "data/layouts/mesas.h"
#include "forms/common/read_problem.h"
#include "forms/documents/print_output.h"
#include "forms/documents/printing_form.h"
#include "printing/templates/document.h"
#include "printing/templates/template_set.h"

namespace ludramek::documents {

namespace C = layout::CAJAS;
namespace M = layout::MESAS;
namespace T = layout::FACTURAS_T;
using namespace printing;

namespace {

// The rows hold references and the forms keep a reference to their row, so rows must live as long
// as the program can open a form.
const DocumentFormRow kCurrent{"frmImprimirDocumento", kDocumentParams, layout::FACTURAS_T::def,
                               layout::FACTURAS_R::def, kCurrentDocumentRules};
const DocumentFormRow kHistory{"frmImprimirDocumentoH", kHistoryParams, layout::HISTORICO_T::def,
                               layout::HISTORICO_R::def, kHistoryDocumentRules};

// The message titles name the document form in both rows.
const std::string kBoxTitle = "Ludramek (frmImprimirDocumento)";
const std::string kPrinterTitle = "Ludramek - frmImprimirDocumento";
const std::string kDocumentTitle = "FrmImprimirDocumento - ImprimirDocumento";
constexpr int kPaymentLines = 5;

// The cash box whose templates, counts and printer print the document:
// format 9 the station's CAJAS.CAJA-FORMATO-9, else the document's own.
// nullopt (after telling) when it is missing, deactivated or unreadable.
std::optional<Record> printingBox(Runtime& rt, std::string_view reference, DocumentPrintCall::DocumentFormat format) {
    Record box(C::def);
    if (format == DocumentPrintCall::DocumentFormat::Format9) box.setNum(C::CAJA, rt.session().reg07Par.num(C::CAJA_FORMATO_9));
    else box.setText(C::CAJA, reference.substr(0, 2));
    // A missing record is turned into an empty result, so that only a real read problem takes the
    // failure path and a missing box gets its own message.
    const ReadResult r = readRecord(rt.store(), box).missingAsEmpty();
    if (readFailed(rt, r)) return std::nullopt;
    if (!r.found() || box.text(C::ESTATUS) == "1") {
        tell(rt, "Caja no existe!", kBoxTitle);
        return std::nullopt;
    }
    return box;
}

} // namespace

void printDocument(Runtime& rt, const DocumentFormRow& row, const DocumentPrintCall::Request& request) {
    Session& s = rt.session();
    const std::string reference = request.document.str();
    const std::optional<Record> box = printingBox(rt, reference, request.format);
    if (!box) return;
    // A box that prints no documents ends the call without a message, before the table is looked
    // at.
    if (box->sw(C::IMPRIME_DOCUMENTOS) == 0) return;
    if (request.table->sw(M::NO_IMPRIME_DOCUMENTO) == 1) return tell(rt, kTableNoPrint);
    const std::optional<TemplateSet> templates = loadTemplatesOrTell(rt, row.params, box->text(C::CAJA));
    if (!templates) return;
    const PrintingPrinter printer = lookUpPrintingPrinter(rt, box->num(C::IMPRESORA), kPrinterTitle);
    // Only a failed read stops here. With a missing or deactivated printer the work goes on to the
    // file.
    if (printer.read.failed()) return;

    Record header(row.headerFile);
    // The FACTURAS_T fields are used on the history header as well, so both layouts must agree on
    // every field read through them.
    header.setText(T::DOCUMENTO, reference);
    const ReadResult read = readRecord(rt.store(), header).missingAsEmpty();
    if (readFailed(rt, read)) return;
    // A header marked "*" is treated as if it did not exist.
    if (!read.found() || header.text(T::ESTADO) == "*") return tell(rt, "Documento no existe!", kDocumentTitle);

    FieldTable fields(row.params);
    fields.clear();
    const DocumentInput input{row.rules, header, row.linesFile, *box, reference};
    const BuiltDocument built = buildDocumentFields(rt.store(), s, input, fields);
    if (readFailed(rt, built.failure)) return;

    // The sizes need the count of items taken, so they can be checked only after the build. A
    // count above the table's capacity is refused here.
    const DocumentSizes sizes = boxSizes(*box, built.items);
    if (!sizesFit(row.params, fields, sizes) || built.paymentSlots > kPaymentLines)
        return tell(rt, row.params.sizeMessage);
    // The copies come from the document's table; a table that no longer
    // exists prints one.
    const int copies = built.tableFound ? int(built.table.num(M::COPIAS).toInt()) : 1;
    if (copies == 0) return tell(rt, kNoCopies);

    const std::optional<std::string> name = outputFileName(reference.substr(0, 2), reference.substr(2, 8), ".TXT");
    if (!name) return tell(rt, "Documento no existe!", kDocumentTitle);
    const ComposedDocument doc =
        composeDocument({row.params, *templates, fields, printer.sequences, sizes, copies, 0});
    if (!writePrintFile(rt, *name, doc.text)) return;
    // The command comes after a successful write because it is given the name of that file.
    if (printer.active) runPrinterCommand(rt, printer.printer, *name, true);
}

std::unique_ptr<Form> makeDocumentForm(const DocumentFormRow& row) {
    return makePrintingForm<DocumentPrintCall>(
        row.program, "Impresión de Documentos", [](const DocumentPrintCall::Request& r) { return r.document.str(); },
        [&row](Runtime& rt, const DocumentPrintCall::Request& r) { printDocument(rt, row, r); });
}

void registerDocumentForms(FormRegistry& r) {
    // The lambda copies the pointer, which stays good after the loop, whereas a reference to the
    // loop variable would not.
    for (const DocumentFormRow* row : {&kCurrent, &kHistory})
        r.add(row->program, [row] { return makeDocumentForm(*row); });
}

} // namespace ludramek::documents
