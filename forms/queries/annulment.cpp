#include "forms/queries/annulment.h"
#include "app/calls/fiscal.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/impresoras.h"
#include "data/layouts/mesas.h"
#include "forms/common/authorization.h"
#include "forms/common/printer_lookup.h"
#include "forms/common/station_of.h"
#include "forms/queries/document_files.h"
#include "forms/queries/reprint.h"
#include "printing/fiscal/fiscal_models.h"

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
    const Record printer = lookUpListedPrinter(rt, cajas).printer;
    if (!fiscalPrinterReady(rt, printer)) return false;
    const AnnulResult result = annulRecords(rt, files, document);
    if (!result.annulled) {
        rt.message(result.message, "Ludramek", MsgIcon::Stop);
        return false;
    }
    if (const auto form = printing::fiscal::creditNoteFormFor(printer.text(layout::IMPRESORAS::MODELO))) {
        rt.session().referencia07 = document;   // the document last chosen here
        rt.call<FiscalPrintCall>(fiscalPrintingForm(*form, fiscalSourceOf(files)),
                                 {.document = document, .kind = FiscalPrintCall::FiscalKind::CreditNote, .table = table});
    }
    for (const std::string& notice : result.notices) rt.message(notice, "Ludramek", MsgIcon::Stop);
    rt.message("Documento anulado!");
    return true;
}

} // namespace ludramek
