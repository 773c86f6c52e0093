/*
 * Prints the pre-bill of one table and marks its order once the print command has started. The
 * checks run first, each with its own message: the format box, the table, the templates, the
 * order, the sizes, the copies and the file name. Only then is the document composed, written and
 * sent, so a refusal among these checks leaves no file behind. The printer is the exception: a
 * missing one is told but does not stop the file from being written. Marking comes last and cannot
 * undo the printing.
 */
#include "forms/documents/prebill_form.h"
#include "app/calls/documents.h"

#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "data/layouts/impresoras.h"
#include "data/layouts/mesas.h"
#include "data/layouts/pedidos_t.h"
#include "data/text1252.h"
#include "forms/common/read_problem.h"
#include "forms/documents/prebill_fields.h"
#include "forms/documents/print_output.h"
#include "forms/documents/printing_form.h"

#include <array>

namespace ludramek::documents {

namespace C = layout::CAJAS;
namespace M = layout::MESAS;
namespace P = layout::IMPRESORAS;
namespace T = layout::PEDIDOS_T;
using namespace printing;

namespace {

// The fiscal printers whose interface program prints the pre-bill file.
constexpr std::array<std::string_view, 4> kFiscalModels{"BIXOLON 270", "BIXOLON 350", "DT 230", "PP9"};

// Sends the written file to the active printer. True when its command
// started.
bool sendPreBill(Runtime& rt, const Record& printer, const std::string& file) {
    const std::string model(printer.text(P::MODELO));
    for (std::string_view fiscal : kFiscalModels) {
        // The model field is compared at its full 20 characters, case included: "BIXOLON 350"
        // matches when nine blanks follow it, "bixolon 350" does not and goes to the ordinary
        // command below.
        if (padRight(fiscal, 20) != model) continue;
        const CommandSpec command{"BIXOLON.EXE", {"SendFileCmd(" + file + ")"}, "x.lst"};
        return startPrintCommand(rt, command, file);
    }
    return runPrinterCommand(rt, printer, file, false);
}

// PEDIDOS-T.PRECUENTA-IMPRESA := "S" on the table's order header.
void markPreBilled(Runtime& rt, std::string_view table) {
    // The order is read again through a connection open for update, so the rewrite starts from the
    // record as it is stored now, not from the copy that was printed.
    auto file = rt.store().connect(T::def);
    file->open(OpenMode::InputOutput);
    Record order(T::def);
    order.setText(T::MESA, table);
    bool done = readRecord(*file, order).found();
    if (done) {
        order.setText(T::PRECUENTA_IMPRESA, "S");
        file->rewrite(order);
        // A status other than "00" counts as not marked, and so does an order that was not found.
        done = file->status() == "00";
    }
    file->close();
    if (!done)
        tell(rt, "Problemas al actualizar pedido marcando precuenta impresa!", "Ludramek - FRMIMPRIMIRPRECUENTA");
}

} // namespace

void printPreBill(Runtime& rt, const TableInUse& where) {
    Session& s = rt.session();
    const std::string table = where.code.str();
    Record box(C::def);
    box.setText(C::CAJA, s.reg07Par.text(C::FORMATO));
    const ReadResult boxRead = readRecord(rt.store(), box).missingAsEmpty();
    if (readFailed(rt, boxRead)) return;
    if (!boxRead.found() || box.text(C::ESTATUS) == "1") return tell(rt, "Caja formato no existe!");
    // The table record is dereferenced without a check, so the caller must supply one.
    if (where.table->sw(M::NO_IMPRIME_DOCUMENTO) == 1) return tell(rt, kTableNoPrint);
    const std::optional<TemplateSet> templates = loadTemplatesOrTell(rt, kPreBillParams, box.text(C::CAJA));
    if (!templates) return;
    const PrintingPrinter printer = lookUpPrintingPrinter(rt, box.num(C::IMPRESORA), "Ludramek - fmrImprimirPrecuenta");
    // Only a failed read stops here. With a missing or inactive printer the user has been told,
    // and the work goes on to write the file.
    if (printer.read.failed()) return;

    Record order(T::def);
    order.setText(T::MESA, table);
    const ReadResult orderRead = readRecord(rt.store(), order).missingAsEmpty();
    if (readFailed(rt, orderRead)) return;
    if (!orderRead.found() || order.text(T::ESTADO) == "*") return tell(rt, "Mesa no existe!");

    FieldTable fields(kPreBillParams);
    fields.clear();
    const BuiltPreBill built = buildPreBillFields(rt.store(), s, order, box, fields);
    if (readFailed(rt, built.failure)) return;
    const DocumentSizes sizes = boxSizes(box, built.items);
    // The item count may exceed what the field table holds, so this check has to come before
    // composing.
    if (!sizesFit(kPreBillParams, fields, sizes)) return tell(rt, kPreBillParams.sizeMessage);
    const int copies = static_cast<int>(box.num(C::COPIAS).toInt());
    if (copies == 0) return tell(rt, kNoCopies);

    // Table "M1" opened at 20153099 gives DOCUMENTOS\M1-20153099.PRE. Only the first two
    // characters of the code count, so two tables that share them differ in the file name by the
    // time alone.
    const std::optional<std::string> name =
        outputFileName(order.text(T::MESA).substr(0, 2), order.text(T::HORA), ".PRE");
    if (!name) return tell(rt, "Código de mesa inválido para el nombre de la precuenta: " +
                               cp1252ToUtf8(trimRight(order.text(T::MESA))) + "!");
    const ComposedDocument doc =
        composeDocument({kPreBillParams, *templates, fields, printer.sequences, sizes, copies, 0});
    if (!writePrintFile(rt, *name, doc.text)) return;
    // The order of the conditions matters: nothing is sent without an active printer, and nothing
    // is marked unless the command started.
    if (printer.active && sendPreBill(rt, printer.printer, *name)) markPreBilled(rt, table);
}

void registerPreBillForm(FormRegistry& r) {
    r.add("frmImprimirPrecuenta", [] {
        // The first function gives the form the table code as text, the second does the printing
        // for the same request.
        return makePrintingForm<PreBillCall>(
            "frmImprimirPrecuenta", "Impresión de Documentos Fiscales Bixolon Precuenta",
            [](const PreBillCall::Request& r) { return r.table.code.str(); },
            [](Runtime& rt, const PreBillCall::Request& r) { printPreBill(rt, r.table); });
    });
}

} // namespace ludramek::documents
