/*
 * Takes a reprint through a chain of checks, each of which ends it with a return, and then passes
 * the document number to a printing form. The printer's model and the cash box parameters in the
 * session decide between two routes. The plain route calls its form without reading the document.
 * The fiscal route first reads the document's header here, because a missing or annulled document
 * has to be refused before the fiscal form starts.
 */
#include "forms/queries/reprint.h"
#include "app/calls/documents.h"
#include "app/calls/fiscal.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/impresoras.h"
#include "data/layouts/usuarios.h"
#include "data/record_read.h"
#include "data/text1252.h"
#include "forms/common/authorization.h"
#include "forms/common/printer_lookup.h"
#include "forms/common/read_problem.h"
#include "forms/queries/document_files.h"
#include "printing/fiscal/fiscal_models.h"

namespace ludramek {

namespace C = layout::CAJAS;
namespace U = layout::USUARIOS;

void reprintDocument(Runtime& rt, const DocumentFiles& files, const std::optional<std::string>& listed,
                     const Record* cajas, const Record& table, Shared<Item<1>>* documentKind) {
    Session& s = rt.session();
    if (!rightOrAuthorization(rt, U::REIMPRIMIR_DOCUMENTO, "REIMPRIMIR DOCUMENTO")) return;
    if (!listed) return;
    const std::string& document = *listed;
    s.referencia07 = document;   // the document last chosen here
    if (documentKind) *documentKind = "1";
    const auto listedPrinter = lookUpListedPrinter(rt, cajas);
    if (!listedPrinter) return;
    const Record& printer = listedPrinter->printer;
    if (!fiscalPrinterReady(rt, printer)) return;
    if (!rightOrAuthorization(rt, U::IMPRIMIR_DOCUMENTO, "IMPRIMIR DOCUMENTO")) return;
    // The designer export reads the open period's files only: a document of
    // the history prints through the history's document form.
    const bool designer = s.reg07Par.sw(C::IMPRESION_DISENADOR) == 1 && !files.history;
    // A model that has no printing form under this setting ends the reprint here.
    const auto form = printing::fiscal::printingFormFor(printer.text(layout::IMPRESORAS::MODELO), designer);
    if (!form) return;
    if (!form->fiscal) {
        // A history document has already turned designer off, so the order of the two choices
        // cannot send it to the designer's program.
        rt.call<DocumentPrintCall>(
            designer ? form->program : files.history ? "FRMIMPRIMIRDOCUMENTOH" : "FRMIMPRIMIRDOCUMENTO",
            {.document = document, .format = DocumentPrintCall::DocumentFormat::OwnBox, .table = table,
             .printer = printer});
        return;
    }
    // The record is built on the header definition of the given pair of files, so the same
    // document number is looked up in the open period's file or in the history's.
    Record header(files.header);
    header.setText(layout::FACTURAS_T::DOCUMENTO, document);
    const ReadResult read = readRecord(rt.store(), header);
    // A failed read is sorted out before found() is asked; otherwise a store fault would be
    // announced as a document that does not exist.
    if (readFailed(rt, read)) return;
    if (!read.found()) {
        rt.message("Documento no existe!");
        return;
    }
    if (header.text(layout::FACTURAS_T::ESTADO) == "A") {
        rt.message("Documento está anulado!");
        return;
    }
    rt.call<FiscalPrintCall>(fiscalPrintingForm(form->program, fiscalSourceOf(files)),
                             {.document = document, .kind = FiscalPrintCall::FiscalKind::Invoice, .table = table});
}

bool fiscalPrinterReady(Runtime& rt, const Record& printer) {
    // True here means that no check is needed; the printer has not been asked.
    if (!printing::fiscal::needsStatusCheck(printer, rt.session().reg07Par)) return true;
    // A check that does not answer is no ready printer.
    if (const auto check = rt.call<StatusCheckCall>(); check && check->ready) return true;
    rt.message("Documento no puede ser impreso, impresora fiscal no está lista!");
    return false;
}

FiscalSource fiscalSourceOf(const DocumentFiles& files) {
    return files.history ? FiscalSource::History : FiscalSource::Current;
}

} // namespace ludramek
