// Reprinting the document of a query screen's listed row on the printer of
// its cash box: the user's reprint right (or a supervisor's), asked before
// the row is looked at, a selected row, a ready
// Bixolon printer where the workstation checks it, the print right, then the
// printing form of the printer's model. A plain printer prints through the
// document form or the designer (a history document through the history's
// document form: the designer export reads the open period's files only);
// a fiscal printer reprints through its fiscal form, refused for an annulled
// document ("Documento está anulado!": it would print a new fiscal sale).
#pragma once
#include "app/shared_member.h"
#include "forms/common/fiscal_form_names.h"
#include <optional>
#include <string>
#include <string_view>

namespace ludramek {

class Record;
class Runtime;
struct DocumentFiles;

// `printer` (its IMPRESORAS record) is ready, or needs no check: a Bixolon
// printer at a workstation whose cash box checks it is asked through
// frmStatusFiscal; not ready: the message, false.
bool fiscalPrinterReady(Runtime& rt, const Record& printer);

// The fiscal printing forms' source for a pair of document files: a
// document of the history prints through the forms' history twins.
FiscalSource fiscalSourceOf(const DocumentFiles& files);

// `document`: the listed row's, nullopt when no row is selected.
// `cajas`: the CAJAS record of the document's cash box, nullptr when missing.
// `table`: the MESAS record the printing forms look at (NO-IMPRIME-DOCUMENTO).
// `documentKind`: where the screen keeps the kind of document it prints
// (TIPO-FACTURA), "1" from the moment the document is known, before the
// printer is asked and the print right; nullptr: the printing form's call
// alone sets it.
void reprintDocument(Runtime& rt, const DocumentFiles& files, const std::optional<std::string>& document,
                     const Record* cajas, const Record& table, Shared<Item<1>>* documentKind);

} // namespace ludramek
