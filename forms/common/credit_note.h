// The credit note of an annulled or reopened invoice, printed through the
// printer of the cash box that issued it.
#pragma once
#include "forms/common/printer_lookup.h"
#include <optional>
#include <string>
#include <string_view>

namespace ludramek {

class Record;
class Runtime;

// The printing form of a credit note for a 20-character printer model (the
// whole field compared); nullopt for a model that prints none ("<NINGUNA>"
// among them). The interface models "THHKA" and "TFHKA" print credit notes on
// the DT 230 form.
std::optional<std::string> creditNoteForm(std::string_view model20);

// REVISADONDEIMPRIME for the cash box that issued `document` (its first two
// characters): its printer. nullopt (after a message) when the cash box
// cannot be read or is missing; a printer not found is a lookup not found.
std::optional<PrinterLookup> lookUpIssuingPrinter(Runtime& rt, const std::string& document);

// After a reopen: unless the workstation's cash box reopens without credit
// notes (CAJAS.REABRE-SIN-NOTA-CREDITO 1), the credit note of `document` is
// printed through the printer of the cash box that issued it; `table` is
// the table's MESAS record (MESAS.NO-IMPRIME-DOCUMENTO). The document
// becomes the run's REFERENCIA-07.
void printCreditNote(Runtime& rt, const std::string& document, const Record& table);

} // namespace ludramek
