#include "forms/common/credit_note.h"
#include "app/calls/fiscal.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "data/layouts/impresoras.h"
#include "data/record_read.h"
#include "forms/common/printer_lookup.h"
#include "forms/common/read_problem.h"
#include "printing/fiscal/fiscal_models.h"

namespace ludramek {

namespace C = layout::CAJAS;

std::optional<std::string> creditNoteForm(std::string_view model20) {
    return printing::fiscal::creditNoteFormFor(model20);
}

std::optional<PrinterLookup> lookUpIssuingPrinter(Runtime& rt, const std::string& document) {
    Record box(C::def);
    box.setText(C::CAJA, document.substr(0, 2));
    const ReadResult read = readRecord(rt.store(), box);
    if (readFailed(rt, read)) return std::nullopt;
    if (!read.found()) {
        rt.message("Caja no existe!");
        return std::nullopt;
    }
    return lookUpPrinter(rt, box.text(C::IMPRESORA));
}

void printCreditNote(Runtime& rt, const std::string& document, const Record& table) {
    Session& s = rt.session();
    if (s.reg07Par.sw(C::REABRE_SIN_NOTA_CREDITO) == 1) return;
    const std::optional<PrinterLookup> printer = lookUpIssuingPrinter(rt, document);
    if (!printer || !printer->found()) return;
    const auto form = creditNoteForm(printer->printer.text(layout::IMPRESORAS::MODELO));
    if (!form) return;
    s.referencia07 = document;
    rt.call<FiscalPrintCall>(*form, {.document = document,
                                     .kind = FiscalPrintCall::FiscalKind::CreditNote,
                                     .table = table});
}

} // namespace ludramek
