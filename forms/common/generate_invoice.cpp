/*
 * Copies a document, header and lines, into the invoice files under the next number of the cash
 * box's fiscal series, then sends it to the printer. generateInvoiceRecords does the store part
 * without showing anything: it reads the whole source, then takes the number and writes the copies
 * in one unit of work. generarFactura surrounds it with what the user sees: it reads the printer
 * beforehand, tells a failure, and after the commit asks for customer data, checks the printer and
 * opens the printing form. Once the commit has succeeded it answers true, even when nothing gets
 * printed.
 */
#include "forms/common/generate_invoice.h"

#include "app/calls/customers.h"
#include "app/calls/documents.h"
#include "app/calls/fiscal.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "data/layouts/consecutivos.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/impresoras.h"
#include "data/record_read.h"
#include "data/store.h"
#include "data/text1252.h"
#include "forms/common/printer_lookup.h"
#include "forms/common/read_problem.h"
#include "forms/common/session_invoice.h"
#include "printing/fiscal/fiscal_models.h"
#include "printing/fiscal/fiscal_status.h"

#include <cstdio>

namespace ludramek {

namespace {

namespace C = layout::CAJAS;
namespace K = layout::CONSECUTIVOS;
namespace R = layout::FACTURAS_R;
namespace T = layout::FACTURAS_T;

// A failed result carries no document number; its message is left for the caller to show.
GeneratedInvoice failed(std::string message, MsgIcon icon = MsgIcon::Exclamation) {
    return {"", std::move(message), icon};
}

// The generation's own part of what a store fault that stops it says after
// its cause (what the press that asked for it kept before, a payment, is
// told in place of "No se cambió nada.").
const std::string kNotGenerated = nothingKept("No se generó la factura.");


} // namespace

GeneratedInvoice generateInvoiceRecords(Store& store, const Session& s, std::string_view source,
                                        const FileDef& sourceHeader, const FileDef& sourceLines) {
    const long long serie = s.reg07Par.num(C::SERIE).toInt();
    if (serie == s.reg07Par.num(C::CAJA).toInt())
        return failed("Caja del documento es la misma que la caja fiscal!", MsgIcon::Stop);
    // The range also protects the counter lookup further down, which uses serie - 1 as an index:
    // series 1 takes slot 0, and series 0 would fall before the array.
    if (serie < 1 || serie > K::kCashBoxes)
        return failed("Serie fiscal de la caja debe estar entre 01 y 09: no se generó la factura!", MsgIcon::Stop);

    // The source, whole, before any number is taken.
    Record found(sourceHeader);
    found.setText(T::DOCUMENTO, source);
    // Text that is not a document number is not looked up at all; the empty result stands for a
    // read that found nothing.
    const ReadResult read = printing::fiscal::isDocumentNumber(source) ? readRecord(store, found) : ReadResult{};
    if (read.failed()) return failed(failedReadMessage(read, kNotGenerated), MsgIcon::Stop);
    if (!read.found()) return failed("Documento Original no se encuentra!");
    // The bytes are taken over whole, so the source's header layout has to match FACTURAS_T field
    // for field. The same holds for the lines and FACTURAS_R below.
    Record header(T::def, std::string(found.bytes()));
    // A document of the history keeps the close that moved it there; its
    // invoice belongs to no close yet.
    if (&sourceHeader != &T::def) header.setNum(T::NUMERO_CIERRE, 0);
    std::vector<Record> lines;
    Record from(sourceLines);
    from.setText(R::DOCUMENTO, source);
    from.setNum(R::RENGLON, 0);
    const ReadResult walk = forEach(store, from, 0, StartCond::NotLess, [&](const Record& line) {
        if (line.text(R::DOCUMENTO) != source) return false;
        lines.emplace_back(R::def, std::string(line.bytes()));
        return true;
    });
    if (walk.failed()) return failed(failedReadMessage(walk, kNotGenerated), MsgIcon::Stop);

    // What is written from here on counts only once the commit at the end succeeds; every return
    // before it leaves the work uncommitted, the number taken included.
    auto [work, failure] = beginWork(store, {.durability = Durability::Synced, .ownPart = kNotGenerated});
    if (!work) return failed(failure, MsgIcon::Stop);
    auto counters = store.connect(K::def);
    counters->open(OpenMode::InputOutput);
    Record counter(K::def);
    counter.setText(K::CLAVE, "01");
    // The counter is read through the handle opened for update, so a record held by another
    // workstation comes back as Locked and can be told apart from a missing one.
    const ReadResult held = readRecord(*counters, counter);
    if (!held.found()) {
        if (held.outcome == ReadOutcome::Locked)
            return failed("Tabla consecutivos en uso en otra estación: intente de nuevo!", MsgIcon::Stop);
        return failed(held.failed() ? failedReadMessage(held, kNotGenerated) : "Tabla consecutivos no existe!",
                      MsgIcon::Stop);
    }
    const Field& slot = K::CONTADOR_DOCUMENTOS[size_t(serie - 1)];
    const long long number = counter.num(slot).toInt();
    // The counter holds the number to use now, and the one after it is stored: with 41 held, this
    // invoice gets 41 and 42 is left. The remainder keeps it within eight digits, so 99999999 is
    // followed by 0.
    counter.setNum(slot, (number + 1) % 100000000);
    counters->rewrite(counter);
    if (!counters->ok())
        return failed(failureMessage(*counters, "Problemas al actualizar consecutivos!", kNotGenerated), MsgIcon::Stop);

    char buffer[16];
    // Two digits of series and eight of number: series 3 with number 41 gives "0300000041", the
    // ten characters of a document number.
    std::snprintf(buffer, sizeof buffer, "%02lld%08lld", serie, number);
    const std::string documento = buffer;
    // The copied header still bears the source's number, so both number fields are replaced, and
    // the source stays traceable through DOCUMENTO_ORIGEN.
    header.setText(T::DOCUMENTO, documento);
    header.setText(T::DOCUMENTO_2, documento);
    header.setText(T::DOCUMENTO_ORIGEN, source);
    auto headers = store.connect(T::def);
    headers->open(OpenMode::InputOutput);
    headers->write(header);
    if (!headers->ok()) return failed(failureMessage(*headers, "No actualiza documento destino!", kNotGenerated));
    auto rows = store.connect(R::def);
    rows->open(OpenMode::InputOutput);
    // Each line is a copy that changes only its document, so the line numbers of the source are
    // kept.
    for (Record line : lines) {
        line.setText(R::DOCUMENTO, documento);
        rows->write(line);
        if (!rows->ok()) return failed(failureMessage(*rows, "No actualiza renglones en facturas renglones!", kNotGenerated));
    }
    counters->close();
    headers->close();
    rows->close();
    if (!work->commit())
        return failed(failureMessage(*work, "No se pudo guardar la factura generada: no se tomó ningún número!", kNotGenerated));
    // The header goes back with the number so that the caller can look at the customer without
    // reading the invoice again.
    return {documento, "", MsgIcon::Exclamation, header};
}

bool generarFactura(Runtime& rt, std::string_view document, const TableInUse& table,
                    GenerateInvoiceCall::Answer* moved, const FileDef& sourceHeader, const FileDef& sourceLines) {
    Session& s = rt.session();
    // The cash box and printer the invoice prints on (those of the fiscal
    // series) are read before it is written: one that cannot be read ends
    // the step with nothing generated.
    const InvoicePrinter printerAhead = readInvoicePrinter(rt.store(), s.reg07Par.text(C::SERIE));
    if (readFailed(rt, printerAhead.read, "No se generó la factura.")) return false;
    const GeneratedInvoice out = generateInvoiceRecords(rt.store(), s, document, sourceHeader, sourceLines);
    if (!out.ok()) {
        rt.message(out.message, "Ludramek", out.icon);
        return false;
    }
    // Filled in as soon as the invoice exists, so a caller that passed `moved` has the number even
    // when the printing stops early.
    if (moved) moved->invoice = out.documento;
    rt.keep(invoiceKeptWords(out.documento));
    tellInvoicePrinter(rt, printerAhead);
    if (moved) moved->asksCustomerData = printerAhead.asksCustomerData;
    const Record& printer = printerAhead.lookup.printer;

    // The field is padded with blanks, so it is trimmed before the test for no customer. The
    // dialog's answer is not looked at: the invoice goes on to be printed even if the dialog was
    // left without data.
    if (printerAhead.asksCustomerData && trimRight(out.header.text(T::RIF_CLIENTE)).empty())
        rt.call<CustomerDialogCall>(
            {.mode = CustomerDialogCall::Update::Invoice, .invoice = out.documento, .table = table.code});
    if (printing::fiscal::needsStatusCheck(printer, s.reg07Par)) {
        const auto status = rt.call<StatusCheckCall>();   // a check that does not answer is no ready printer
        if (!status || !status->ready) {
            rt.message("Documento no puede ser impreso, impresora fiscal no está lista!");
            return true;
        }
    }
    const auto form = printing::fiscal::printingFormFor(printer.text(layout::IMPRESORAS::MODELO),
                                                        s.reg07Par.sw(C::IMPRESION_DISENADOR) == 1);
    // A model without a printing form is not a failure: the invoice stays generated and the step
    // ends as done.
    if (!form) return true;
    s.referencia07 = out.documento;
    // Both kinds of form get the document and the table record; the ordinary one is also handed
    // the printer that was read before the invoice was written.
    if (form->fiscal)
        rt.call<FiscalPrintCall>(form->program, {.document = out.documento,
                                                 .kind = FiscalPrintCall::FiscalKind::Invoice,
                                                 .table = table.table});
    else
        rt.call<DocumentPrintCall>(form->program, {.document = out.documento,
                                                   .format = DocumentPrintCall::DocumentFormat::OwnBox,
                                                   .table = table.table,
                                                   .printer = printer});
    return true;
}

} // namespace ludramek
