// The credit note of an annulled or reopened invoice.
//
// A step that annuls an invoice on the fiscal printer's behalf reads all its
// credit note needs from the store before its unit of work commits (the
// printer and its model: lookUpIssuingPrinter, or the listed cash box's
// printer), chooses the note's form and promises the note
// (CreditNote::promise), and only then commits. After the commit only the
// printing remains (CreditNote::print); a note that cannot print then stays
// owed, its printing form says so with the cause (creditNoteOwedWords), and
// the next start of a workstation on the installation sends it
// (sendOwedCreditNotes). A unit that does not commit takes its promise back
// (CreditNote::withdraw).
#pragma once
#include "app/calls/fiscal.h"
#include "data/record.h"
#include "forms/common/fiscal_form_names.h"
#include "forms/common/printer_lookup.h"
#include "printing/fiscal/owed_prints.h"
#include <optional>
#include <string>
#include <string_view>

namespace ludramek {

class Runtime;

// What the printing form of an owed credit note says when it stops, after
// what the step kept: "La nota de crédito del documento 0300000001 no llegó a
// la impresora fiscal: se enviará al entrar de nuevo."
std::string creditNoteOwedWords(std::string_view document);

// The printing form of a credit note for a 20-character printer model (the
// whole field compared); nullopt for a model that prints none ("<NINGUNA>"
// among them). The interface models "THHKA" and "TFHKA" print credit notes on
// the DT 230 form.
std::optional<std::string> creditNoteForm(std::string_view model20);

// The printer of the cash box that issued `document` (its first two
// characters, readInvoicePrinter), read before the step writes anything.
// nullopt when a read failed (told, "No se cambió nada."): the step ends. A
// missing cash box is told ("Caja no existe!") and gives a printer of model
// "<NINGUNA>": no credit note.
std::optional<Record> lookUpIssuingPrinter(Runtime& rt, const std::string& document);

class CreditNote {
public:
    // Promises the credit note of `document` on the family form `form`
    // ("frmImprimirDT230"), printed from the files of `source`, looking at
    // `table` (its MESAS record). nullopt after saying why when it cannot be
    // promised (a full disk): the step then ends with nothing written.
    static std::optional<CreditNote> promise(Runtime& rt, const std::string& document, const std::string& form,
                                             FiscalSource source, const Record& table);
    // The unit of the annulment did not commit: nothing is owed, unless the
    // note was owed before this promise (an earlier annulment whose commit
    // could not be told), or `mayHaveLanded` (this one's could not): the
    // next start then tells by the document's state.
    void withdraw(bool mayHaveLanded);
    // After the commit: the note printed, the document becoming the run's
    // REFERENCIA-07. True when it went to the printer or was refused for good
    // (the printing form said why); false when it stays owed (the printing
    // form said that too).
    bool print(Runtime& rt);

private:
    friend void sendOwedCreditNotes(Runtime& rt);
    CreditNote(printing::fiscal::OwedPrintClaim claim, FiscalSource source, const Record& table);
    printing::fiscal::OwedPrintClaim claim_;
    FiscalSource source_;
    Record table_;
};

// The credit notes owed on this installation that no other workstation is
// printing: each printed when its document is annulled (in the open period's
// files or, after a Z close moved it, in the history's), dropped when it is
// not (its annulment never committed). One that fails again stays owed and
// its printing form tells it. Run once per workstation start, at the first
// log-in that gives it its cash box.
void sendOwedCreditNotes(Runtime& rt);

} // namespace ludramek
