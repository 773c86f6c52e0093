// Credit notes and reprints as their callers ask for them: the reopen of a
// table opens its family's form by name for the issuing cash box's printer,
// and a document of the history prints through the history twin of the form.
#include "forms/fiscal/fiscal_print.h"
#include "forms/fiscal/testing/fiscal.h"
#include "forms/common/credit_note.h"

#include "data/layouts/cajas.h"
#include "data/layouts/historico_r.h"
#include "data/layouts/historico_t.h"
#include "data/layouts/impresoras.h"
#include "data/layouts/mesas.h"

namespace ludramek::fiscaltest {
namespace {

namespace I = layout::IMPRESORAS;
namespace T = layout::FACTURAS_T;

class CreditNotePrint : public FiscalForms {
protected:
    CreditNotePrint() {
        fx.session.reg07Par.setNum(layout::CAJAS::REABRE_SIN_NOTA_CREDITO, 0);
    }

    void model(const std::string& name) {
        printer.setText(I::MODELO, name);
        fx.write(printer);
    }

    // The sample invoice as the Z close leaves it: in HISTORICO-T / -R only.
    void moveToHistory() {
        const PF::FiscalDocument d = PF::testing::sampleDocument();
        fx.write(Record(layout::HISTORICO_T::def, std::string(d.header.bytes())));
        for (const Record& line : d.lines) fx.write(Record(layout::HISTORICO_R::def, std::string(line.bytes())));
        auto headers = fx.rt.store().connect(T::def);
        headers->open(OpenMode::InputOutput);
        headers->remove(d.header);
        headers->close();
        auto lines = fx.rt.store().connect(layout::FACTURAS_R::def);
        lines->open(OpenMode::InputOutput);
        for (const Record& line : d.lines) lines->remove(line);
        lines->close();
    }

    // The sample invoice annulled, as its annulment's commit leaves it.
    void annul(const FileDef& headers = T::def) {
        Record header = *fx.read(headers, "0100000042");
        header.setText(T::ESTADO, "A");
        fx.write(header);
    }

    // The credit note of the sample invoice promised on the form of the
    // issuing cash box's printer, as an annulment promises it before its
    // commit, and left owed (a workstation killed after the commit).
    void owe() {
        fx.host.start([&] {
            const std::optional<Record> printer = lookUpIssuingPrinter(fx.rt, "0100000042");
            ASSERT_TRUE(printer);
            const auto form = creditNoteForm(printer->text(I::MODELO));
            ASSERT_TRUE(form);
            auto note = CreditNote::promise(fx.rt, "0100000042", *form, FiscalSource::Current, table);
            ASSERT_TRUE(note);
        });
        ASSERT_TRUE(messages().empty()) << messages().front();
    }

    std::string owedFile() { return file("DOCUMENTOS\\PENDIENTES\\0100000042.NCR"); }
};

// The whole road of an owed credit note: the issuing cash box's printer, the
// model table, the note left owed, then picked up at the next start through
// the form by name, with the files it writes; once sent it is owed no more.
TEST_F(CreditNotePrint, AnOwedCreditNotePrintsAtTheNextStartOnItsFamilysForm) {
    const struct { const char* model; PF::Family family; const char* golden; } cases[] = {
        {"PP9", PF::Family::PP9, "pp9-credit"},
        {"THHKA", PF::Family::DT230, "dt230-credit"},
        {"TFHKA", PF::Family::DT230, "dt230-credit"},
    };
    annul();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        model(c.model);
        templates("DT", c.family);   // the credit notes' template set
        fx.commands.lines.clear();
        owe();
        EXPECT_NE(owedFile(), "<missing>");
        fx.host.start([&] { sendOwedCreditNotes(fx.rt); });
        ASSERT_TRUE(messages().empty()) << messages().front();
        EXPECT_TRUE(printed("DOCUMENTOS\\01-00000042.NCR", c.golden + std::string(".cmd")));
        EXPECT_TRUE(printed("DOCUMENTOS\\01-00000042.PAG", c.golden + std::string(".pag")));
        EXPECT_EQ(fx.commands.lines,
                  (std::vector<std::string>{"BIXOLON.EXE SendFileCmd(DOCUMENTOS\\01-00000042.NCR) > x.lst",
                                            "BIXOLON.EXE SendFileCmd(DOCUMENTOS\\01-00000042.PAG) > x.lst"}));
        EXPECT_TRUE(fx.host.openForms().empty());
        EXPECT_EQ(owedFile(), "<missing>");
        fx.commands.lines.clear();
        fx.host.start([&] { sendOwedCreditNotes(fx.rt); });
        EXPECT_TRUE(fx.commands.lines.empty());
    }
}

// Where the owed note's document stands decides: not annulled (its
// annulment never committed) drops the note unprinted; annulled and moved
// to the history by a Z close prints it through the history's form; a note
// another workstation holds is left to it; one whose print fails again
// stays owed and says so.
TEST_F(CreditNotePrint, TheStartPrintsAnOwedNoteOnlyWhereItsDocumentIsAnnulled) {
    model("DT 230");
    templates("DT", PF::Family::DT230);

    owe();   // the sample invoice is not annulled
    fx.host.start([&] { sendOwedCreditNotes(fx.rt); });
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(fx.commands.lines.empty());
    EXPECT_EQ(owedFile(), "<missing>");

    moveToHistory();
    annul(layout::HISTORICO_T::def);
    owe();
    {
        const auto held = PF::OwedPrintClaim::claimAll(fx.paths, "DOCUMENTOS\\PENDIENTES");   // another workstation on it
        ASSERT_EQ(held.size(), 1u);
        fx.host.start([&] { sendOwedCreditNotes(fx.rt); });
        EXPECT_TRUE(fx.commands.lines.empty());
        EXPECT_NE(owedFile(), "<missing>");
    }
    std::filesystem::create_directories(*fx.paths.resolve("DOCUMENTOS\\01-00000042.NCR"));   // its file cannot be written
    fx.host.start([&] { sendOwedCreditNotes(fx.rt); });
    while (fx.host.pendingMessage()) fx.host.answer(MsgAnswer::Ok);
    EXPECT_EQ(messages().back(), "No se pudo escribir DOCUMENTOS\\01-00000042.NCR: no es un archivo común! " +
                                     creditNoteOwedWords("0100000042"));
    EXPECT_NE(owedFile(), "<missing>");

    fx.host.messages.clear();
    std::filesystem::remove(*fx.paths.resolve("DOCUMENTOS\\01-00000042.NCR"));
    fx.host.start([&] { sendOwedCreditNotes(fx.rt); });
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(printed("DOCUMENTOS\\01-00000042.NCR", "dt230-credit.cmd"));
    EXPECT_EQ(owedFile(), "<missing>");
}

// A document of the history prints through the history twin, byte for byte
// as it printed before the close; the form of the open period no longer
// finds it.
TEST_F(CreditNotePrint, AHistoryDocumentPrintsThroughTheHistoryForm) {
    model("DT 230");
    templates("DT", PF::Family::DT230);
    moveToHistory();
    EXPECT_EQ(fiscalPrintingForm("frmImprimirDT230", FiscalSource::History), "frmImprimirDT230H");
    EXPECT_EQ(fiscalPrintingForm("frmImprimirDT230", FiscalSource::Current), "frmImprimirDT230");

    print("frmImprimirDT230", "0100000042", "2");
    EXPECT_EQ(messages(), std::vector<std::string>{"Documento no existe!"});
    EXPECT_EQ(file("DOCUMENTOS\\01-00000042.NCR"), "<missing>");
    fx.host.answer(MsgAnswer::Ok);

    fx.host.messages.clear();
    print(fiscalPrintingForm("frmImprimirDT230", FiscalSource::History), "0100000042", "2");
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(printed("DOCUMENTOS\\01-00000042.NCR", "dt230-credit.cmd"));
    EXPECT_TRUE(printed("DOCUMENTOS\\01-00000042.PAG", "dt230-credit.pag"));
    EXPECT_TRUE(fx.host.openForms().empty());
}

// A fiscal reprint of a history invoice stores the printer's numbers in the
// history header it printed from, and creates no header in FACTURAS-T.
TEST_F(CreditNotePrint, AHistoryReprintReadsItsNumbersBackIntoTheHistory) {
    fx.session.reg07Par.setNum(layout::CAJAS::LEE_ESTADO_FISCAL, 1);
    moveToHistory();
    print("frmImprimirBixolonH");
    EXPECT_TRUE(messages().empty());
    const std::optional<Record> history = fx.read(layout::HISTORICO_T::def, "0100000042");
    ASSERT_TRUE(history);
    EXPECT_EQ(history->text(T::NUMERO_FISCAL), "00000123");
    EXPECT_EQ(history->text(T::SERIAL_FISCAL), "Z1B1234567");
    EXPECT_FALSE(fx.read(T::def, "0100000042"));
}

} // namespace
} // namespace ludramek::fiscaltest
