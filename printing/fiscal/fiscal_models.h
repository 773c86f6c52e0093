// The one table from a printer's model (IMPRESORAS.MODELO, 20 characters) to
// the form that prints a document on it. Every dispatcher uses it: the
// invoice button, the payment screen, invoice generation, reopening a table,
// the document queries. The interface models are written "THHKA" in some
// records and "TFHKA" in others: both go to the Bixolon form for a sale and
// to the DT 230 form for a credit note.
#pragma once
#include "data/record.h"
#include <optional>
#include <string>
#include <string_view>

namespace ludramek::printing::fiscal {

struct PrintingForm {
    std::string program;   // "frmImprimirBixolon"
    bool fiscal;           // true: set TIPO-FISCAL; false: TIPO-FACTURA (the plain document)
};

// The form for a 20-character model field (the whole field compared, case
// and blanks included); nullopt when the model matches none.
// `designer`: CAJAS.IMPRESION-DISENADOR is 1 (the plain printer's export).
std::optional<PrintingForm> printingFormFor(std::string_view model20, bool designer);

// The form that prints a credit note on a printer of this 20-character
// model; nullopt for a model that prints none ("<NINGUNA>" among them).
std::optional<std::string> creditNoteFormFor(std::string_view model20);

// True when a document for this printer waits for the status check
// (frmStatusFiscal) first: a "BIXOLON 270" or "BIXOLON 350" printer at a
// workstation whose cash box (REG-07-PAR) has CAJAS.REVISA-ESTADO-FISCAL 1.
bool needsStatusCheck(const Record& printer, const Record& stationCashBox);

} // namespace ludramek::printing::fiscal
