#include "forms/fiscal/generate_invoice.h"
#include "forms/fiscal/testing/fiscal.h"

#include "data/testing/failing_store.h"
#include "data/layouts/cajas.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/impresoras.h"
#include "app/calls/customers.h"
#include "forms/testing/stand_in_forms.h"

namespace ludramek::fiscaltest {
namespace {

namespace C = layout::CAJAS;
namespace K = layout::CONSECUTIVOS;
namespace R = layout::FACTURAS_R;
namespace T = layout::FACTURAS_T;

// The workstation of cash box 01 generates into cash box 02, whose printer
// is a Bixolon; its counter stands at 7.
class Generation : public FiscalForms {
protected:
    // The series in the session selects cash box 02, which gets a printer of its own, number 2,
    // copied from the fixture's.
    Generation() {
        fx.session.reg07Par.setNum(C::SERIE, 2);
        Record box2 = PF::testing::sampleDocument().cashBox;
        box2.setNum(C::CAJA, 2);
        box2.setNum(C::IMPRESORA, 2);
        fx.write(box2);
        Record printer2 = printer;
        printer2.setNum(layout::IMPRESORAS::IMPRESORA, 2);
        fx.write(printer2);
    }
    // Generates the invoice of document 0100000042 as its callers do.
    testing::CallUnderTest<GenerateInvoiceCall> generate() { return {fx, {.document = "0100000042"}}; }
    // The counters are an array that starts at 0, so cash box 2 is read at index 1.
    long long counter(int cashBox) {
        return fx.read(K::def, "01")->num(K::CONTADOR_DOCUMENTOS[size_t(cashBox - 1)]).toInt();
    }
    size_t documents() { return fx.all(T::def).size(); }
    size_t lines() { return fx.all(R::def).size(); }
};

TEST_F(Generation, CopiesTheDocumentUnderTheFiscalSeriesAndPrintsIt) {
    testing::StandIns forms{{"FRMIMPRIMIRBIXOLON", testing::StandIns::answering<FiscalPrintCall>()},
                            {"FRMDATOSCLIENTE", testing::StandIns::answering<CustomerDialogCall>()}};
    // Taken before generating, as both the copy and the untouched source are compared with it.
    const Record source = invoice();
    const auto call = generate();
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(call.answer().invoice, "0200000007");
    // The counter holds the next number to give: 7 went to this invoice, so 8 is left.
    EXPECT_EQ(counter(2), 8);
    const Record copy = *fx.read(T::def, "0200000007");
    std::string expected(source.bytes());
    // Three stretches of ten bytes may differ, counted from 0: the new number at 1 and again at
    // 19, and the source's number at 670. Comparing whole records also catches a change in a field
    // that nobody thought to check.
    expected.replace(1, 10, "0200000007");
    expected.replace(19, 10, "0200000007");
    expected.replace(670, 10, "0100000042");
    EXPECT_EQ(std::string(copy.bytes()), expected);
    std::vector<std::string> copied;
    for (const Record& line : fx.all(R::def))
        if (line.text(R::DOCUMENTO) == "0200000007") copied.push_back(std::string(line.trimmed(R::DESCRIPCION)));
    // The order counts as well as the content: the lines must follow the source's.
    EXPECT_EQ(copied, (std::vector<std::string>{"PIZZA", "AGUA MINERAL"}));
    EXPECT_EQ(invoice().bytes(), source.bytes());     // the source stays as it was
    ASSERT_EQ(forms.names(), std::vector<std::string>{"FRMIMPRIMIRBIXOLON"});  // it has a customer
    EXPECT_EQ(forms.opened[0].request<FiscalPrintCall>().document, "0200000007");
    EXPECT_EQ(forms.opened[0].request<FiscalPrintCall>().kind, FiscalPrintCall::FiscalKind::Invoice);
}

// The printer's state is checked after the records are stored, so a printer that is not ready
// costs the printing but not the invoice.
TEST_F(Generation, APrinterThatIsNotReadyPrintsNothingAndKeepsTheInvoice) {
    testing::StandIns forms{{"FRMIMPRIMIRBIXOLON", testing::StandIns::answering<FiscalPrintCall>()}};
    fx.session.reg07Par.setNum(C::REVISA_ESTADO_FISCAL, 1);
    answer = Answer::NotReady;
    const auto call = generate();
    ASSERT_NE(fx.host.pendingMessage(), nullptr);
    EXPECT_EQ(fx.host.pendingMessage()->text, "Documento no puede ser impreso, impresora fiscal no está lista!");
    fx.host.answer(MsgAnswer::Ok);
    EXPECT_EQ(call.answer().invoice, "0200000007");   // written, though not printed
    EXPECT_TRUE(forms.names().empty());
    EXPECT_TRUE(fx.read(T::def, "0200000007").has_value());
}

// Series 1 is the document's own cash box, 0 and 10 lie just outside the range, and the last case
// has a good series but no source document.
TEST_F(Generation, RefusedBeforeANumberIsTaken) {
    const struct { int serie; const char* source; const char* message; } cases[] = {
        {1, "0100000042", "Caja del documento es la misma que la caja fiscal!"},
        {0, "0100000042", "Serie fiscal de la caja debe estar entre 01 y 09: no se generó la factura!"},
        {10, "0100000042", "Serie fiscal de la caja debe estar entre 01 y 09: no se generó la factura!"},
        {2, "0100000099", "Documento Original no se encuentra!"},
    };
    for (const auto& c : cases) {
        fx.session.reg07Par.setNum(C::SERIE, c.serie);
        const GeneratedInvoice out = generateInvoiceRecords(*fx.store, fx.session, c.source);
        EXPECT_EQ(out.message, c.message);
        // A refusal must not use up a number, or the series would have a gap.
        EXPECT_EQ(counter(2), 7);
        EXPECT_EQ(documents(), 1u);
    }
}

TEST_F(Generation, AFailureAtAnyWriteLeavesEverythingAsItWas) {
    FailingStore failing(*fx.store);
    // Fails the first write, then the second, and so on, until a run has fewer writes than n. With
    // four writes, runs 1 to 4 fail and run 5 goes through, since 4 < 5.
    for (int n = 1;; ++n) {
        failing.failChange(n);
        const GeneratedInvoice out = generateInvoiceRecords(failing, fx.session, "0100000042");
        if (failing.changes() < n) {   // no change left to fail
            ASSERT_TRUE(out.ok()) << out.message;
            EXPECT_EQ(failing.commitLevels().back(), Durability::Synced);   // it is printed next
            EXPECT_EQ(n, 5);   // the counter, the header and two lines: four writes
            break;
        }
        SCOPED_TRACE(failing.failedFile());
        EXPECT_FALSE(out.ok());
        // Holds even when the counter itself was written before the failure: that write is undone
        // with the rest.
        EXPECT_EQ(counter(2), 7);
        EXPECT_EQ(documents(), 1u);
        EXPECT_EQ(lines(), 2u);
    }
    EXPECT_EQ(counter(2), 8);
    // Writes are counted from 1, so 0 lets them all pass and leaves the commit as the one step
    // that fails.
    failing.failChange(0);
    failing.failCommit();
    const GeneratedInvoice refused = generateInvoiceRecords(failing, fx.session, "0100000042");
    EXPECT_FALSE(refused.ok());
    // The loop's last run took number 7 and added one document; the refused commit adds nothing to
    // that.
    EXPECT_EQ(counter(2), 8);
    EXPECT_EQ(documents(), 2u);
}

// Puts a document under the very number the counter will give next. The generation refuses instead
// of overwriting it or skipping to 8.
TEST_F(Generation, ATakenNumberTakesNothing) {
    Record taken = invoice();
    taken.setText(T::DOCUMENTO, "0200000007");
    fx.write(taken);
    const GeneratedInvoice out = generateInvoiceRecords(*fx.store, fx.session, "0100000042");
    EXPECT_EQ(out.message, "No actualiza documento destino!");
    EXPECT_EQ(counter(2), 7);
}

} // namespace
} // namespace ludramek::fiscaltest
