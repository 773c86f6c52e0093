/*
 * Carries a credit note from a promise recorded ahead of the annulment's commit to its printing
 * afterwards, and picks up at a later start the notes left owed. Each CreditNote holds one claim
 * together with the source and table record its printing needs; promise makes the claim, then
 * withdraw or print decides what becomes of it. Settling a claim ends the debt, while an unsettled
 * one is left for sendOwedCreditNotes, which looks up the document's state in the store before it
 * prints or drops anything.
 */
#include "forms/common/credit_note.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/historico_t.h"
#include "data/layouts/mesas.h"
#include "data/record_read.h"
#include "forms/common/read_problem.h"
#include "printing/fiscal/fiscal_models.h"

namespace ludramek {

namespace T = layout::FACTURAS_T;
using printing::fiscal::OwedPrint;
using printing::fiscal::OwedPrintClaim;

namespace {

// Where the installation keeps the credit notes it owes.
constexpr const char* kOwedFolder = "DOCUMENTOS\\PENDIENTES";

// What the start tells when it cannot look at an owed note.
constexpr const char* kStillOwed = "Las notas de crédito pendientes se enviarán al entrar de nuevo.";

// The header of `document` in `def`; nullopt after telling a failed read.
std::optional<Record> readHeader(Runtime& rt, const FileDef& def, const std::string& document, bool& found) {
    // `found` is set only when the read did not fail, so a caller must test the returned record
    // before trusting it.
    Record header(def);
    header.setText(T::DOCUMENTO, document);
    const ReadResult read = readRecord(rt.store(), header);
    if (readFailed(rt, read.missingAsEmpty(), kStillOwed)) return std::nullopt;
    found = read.found();
    return header;
}

// Where the annulled `document` is now: the open period's files or, after a
// Z close moved it, the history's. nullopt after a failed read; a source
// with `annulled` false when it is not annulled in either.
struct AnnulledAt {
    FiscalSource source = FiscalSource::Current;
    bool annulled = false;
};
std::optional<AnnulledAt> annulledAt(Runtime& rt, const std::string& document) {
    bool found = false;
    auto header = readHeader(rt, T::def, document, found);
    if (!header) return std::nullopt;
    // A document present in the open period is judged there alone: any state but "A" answers not
    // annulled, without a look at the history.
    if (found) return AnnulledAt{FiscalSource::Current, header->text(T::ESTADO) == "A"};
    header = readHeader(rt, layout::HISTORICO_T::def, document, found);
    if (!header) return std::nullopt;
    // The second read has overwritten `found`. A document in neither place comes out as not
    // annulled, which makes sendOwedCreditNotes drop its note.
    return AnnulledAt{FiscalSource::History, found && header->text(T::ESTADO) == "A"};
}

// The MESAS record of `code`, blank when there is none; nullopt after a
// failed read.
std::optional<Record> tableRecord(Runtime& rt, const std::string& code) {
    Record table(layout::MESAS::def);
    if (code.find_first_not_of(' ') == std::string::npos) return table;
    table.setText(layout::MESAS::CODIGO, code);
    const ReadResult read = readRecord(rt.store(), table);
    if (readFailed(rt, read.missingAsEmpty(), kStillOwed)) return std::nullopt;
    // A fresh record is returned because `table` still carries the code that was looked for.
    if (!read.found()) return Record(layout::MESAS::def);
    return table;
}

} // namespace

std::string creditNoteOwedWords(std::string_view document) {
    return "La nota de crédito del documento " + std::string(document) +
           " no llegó a la impresora fiscal: se enviará al entrar de nuevo.";
}

std::optional<std::string> creditNoteForm(std::string_view model20) {
    return printing::fiscal::creditNoteFormFor(model20);
}

std::optional<Record> lookUpIssuingPrinter(Runtime& rt, const std::string& document) {
    const InvoicePrinter issuing = readInvoicePrinter(rt.store(), document);
    if (readFailed(rt, issuing.read)) return std::nullopt;
    if (issuing.cashBoxFound) return issuing.lookup.printer;
    rt.message("Caja no existe!");
    Record none(layout::IMPRESORAS::def);
    none.setText(layout::IMPRESORAS::MODELO, kNoPrinterModel);
    return none;
}

std::optional<CreditNote> CreditNote::promise(Runtime& rt, const std::string& document, const std::string& form,
                                              FiscalSource source, const Record& table) {
    std::string why;
    // The owed print keeps the document, form and table code but not `source`: a Z close may move
    // the document before a later start, which finds its place again through annulledAt and
    // rereads the table by its code.
    auto claim = OwedPrintClaim::promise(rt.paths(), kOwedFolder,
                                         OwedPrint{document, form, std::string(table.text(layout::MESAS::CODIGO))}, why);
    if (!claim) {
        rt.message("No se puede anotar la nota de crédito del documento: " + why + "! " + kNothingChanged, "Ludramek",
                   MsgIcon::Stop);
        return std::nullopt;
    }
    return CreditNote(std::move(*claim), source, table);
}

CreditNote::CreditNote(OwedPrintClaim claim, FiscalSource source, const Record& table)
    : claim_(std::move(claim)), source_(source), table_(table) {}

// Releasing leaves the note owed, settling drops it. A new promise whose commit plainly failed has
// both conditions false and is settled; a commit of unknown outcome is released, since dropping it
// could lose the note of an invoice that was annulled after all.
void CreditNote::withdraw(bool mayHaveLanded) {
    if (mayHaveLanded || claim_.inherited())
        claim_.release();
    else
        claim_.settle();
}

bool CreditNote::print(Runtime& rt) {
    const OwedPrint& owed = claim_.print();
    rt.session().referencia07 = owed.document;
    const auto answer = rt.call<FiscalPrintCall>(
        fiscalPrintingForm(owed.form, source_),
        {.document = owed.document, .kind = FiscalPrintCall::FiscalKind::CreditNote, .table = table_, .owed = true});
    // No answer at all counts like NotNow and leaves the claim unsettled. Any other outcome, a
    // refusal for good included, settles it so that it is not sent again.
    if (!answer || answer->outcome == FiscalPrintCall::Outcome::NotNow) return false;
    claim_.settle();
    return true;
}

void sendOwedCreditNotes(Runtime& rt) {
    for (OwedPrintClaim& claim : OwedPrintClaim::claimAll(rt.paths(), kOwedFolder)) {
        const std::string document = claim.print().document;
        const auto at = annulledAt(rt, document);
        // A failed read ends the whole run, not just this note: the problem has been told once,
        // and neither this claim nor the later ones are settled.
        if (!at) return;
        if (!at->annulled) {   // its annulment never committed
            claim.settle();
            continue;
        }
        const auto table = tableRecord(rt, claim.print().table);
        if (!table) return;
        CreditNote note(std::move(claim), at->source, *table);
        // The result is not needed: print settles the claim or leaves it owed by itself, and the
        // loop goes on to the next note either way.
        note.print(rt);
    }
}

} // namespace ludramek
