/*
 * Annuls a paid document in stages, and a stage that fails ends it with false before the next one
 * starts. What can fail without trace comes first: authorization, question, printer and the
 * promise of the credit note. Once annulRecords reports success the result is true, even if the
 * note does not print.
 */
#include "forms/queries/annulment.h"
#include "app/runtime.h"
#include "data/layouts/impresoras.h"
#include "data/layouts/mesas.h"
#include "forms/common/authorization.h"
#include "forms/common/credit_note.h"
#include "forms/common/printer_lookup.h"
#include "forms/common/read_problem.h"
#include "forms/common/station_of.h"
#include "forms/queries/document_files.h"
#include "forms/queries/reprint.h"

namespace ludramek {

// The annulment works on no table: the station has a blank one.
AnnulResult annulRecords(Runtime& rt, const DocumentFiles& files, const std::string& document) {
    const Record noTable(layout::MESAS::def);
    return annulDocumentRecords(rt.store(), stationOf(rt.session(), noTable, ""), files.header, files.lines,
                                document);
}

bool annulDocument(Runtime& rt, const DocumentFiles& files, const std::string& document, const Record* cajas,
                   const Record& table) {
    if (!askAuthorization(rt, "ANULAR DOCUMENTO")) return false;
    if (!rt.ask("Desea anular documento?", "Ludramek", false)) return false;
    // All the credit note needs is read, and the note promised, before
    // anything is written.
    const auto printer = lookUpListedPrinter(rt, cajas);
    if (!printer || !fiscalPrinterReady(rt, printer->printer)) return false;
    std::optional<CreditNote> note;
    // A model without a credit note form leaves note empty, and the annulment goes on without one.
    if (const auto form = creditNoteForm(printer->printer.text(layout::IMPRESORAS::MODELO))) {
        note = CreditNote::promise(rt, document, *form, fiscalSourceOf(files), table);
        if (!note) return false;
    }
    const AnnulResult result = annulRecords(rt, files, document);
    if (!result.annulled) {
        // The note was promised before the records were tried, so a refusal must take it back;
        // withdraw is told whether the writes may have landed all the same.
        if (note) note->withdraw(result.mayHaveLanded);
        rt.message(result.message, "Ludramek", MsgIcon::Stop);
        return false;
    }
    rt.keep("El documento " + document + " quedó anulado.");
    // With no note to print this counts as gone, so the closing message still comes.
    const bool noteWent = !note || note->print(rt);
    for (const std::string& notice : result.notices) rt.message(notice, "Ludramek", MsgIcon::Stop);
    if (noteWent) rt.message("Documento anulado!");
    return true;
}

} // namespace ludramek
