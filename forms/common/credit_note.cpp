#include "forms/common/credit_note.h"
#include "app/runtime.h"
#include "app/session.h"
#include "app/session_codes.h"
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

bool issuingPrinter(Runtime& rt, const std::string& document) {
    Record box(C::def);
    box.setText(C::CAJA, document.substr(0, 2));
    const ReadResult read = readRecord(rt.store(), box);
    if (readFailed(rt, read)) return false;
    if (!read.found()) {
        rt.message("Caja no existe!");
        return false;
    }
    return revisaDondeImprime(rt, box.text(C::IMPRESORA));
}

void printCreditNote(Runtime& rt, const std::string& document) {
    Session& s = rt.session();
    if (s.reg07Par.sw(C::REABRE_SIN_NOTA_CREDITO) == 1) return;
    if (!issuingPrinter(rt, document)) return;
    const auto form = creditNoteForm(s.impresoras.text(layout::IMPRESORAS::MODELO));
    if (!form) return;
    s.tipoFiscal = tipo_fiscal::kCreditNote;
    s.referencia07 = document;
    rt.openForm(*form);
}

} // namespace ludramek
