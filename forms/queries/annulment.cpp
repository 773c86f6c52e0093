#include "forms/queries/annulment.h"
#include "app/runtime.h"
#include "app/session.h"
#include "app/session_codes.h"
#include "data/layouts/impresoras.h"
#include "forms/common/authorization.h"
#include "forms/common/printer_lookup.h"
#include "forms/common/station_of.h"
#include "forms/queries/document_files.h"
#include "forms/queries/reprint.h"
#include "printing/fiscal/fiscal_models.h"

namespace ludramek {

AnnulResult annulRecords(Runtime& rt, const DocumentFiles& files, const std::string& document) {
    return annulDocumentRecords(rt.store(), stationOf(rt.session()), files.header, files.lines, document);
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
    for (const std::string& notice : result.notices) rt.message(notice, "Ludramek", MsgIcon::Stop);
    rt.message("Documento anulado!");
    return true;
}

} // namespace ludramek
