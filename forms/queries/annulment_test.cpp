#include "forms/queries/annulment.h"
#include "forms/common/credit_note.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/impresoras.h"
#include "data/layouts/inventarios.h"
#include "data/layouts/operaciones.h"
#include "data/layouts/productos.h"
#include "forms/queries/document_files.h"
#include "forms/testing/begin_outage.h"
#include "forms/testing/tableops.h"
#include "forms/testing/stand_in_forms.h"
#include "app/calls/fiscal.h"
#include "data/layouts/mesas.h"
#include <gtest/gtest.h>

namespace ludramek {
namespace {

using namespace tabletest;
using testing::Fixture;
using V = std::vector<std::string>;
namespace C = layout::CAJAS;
namespace E = layout::EMPRESAS;
namespace FR = layout::FACTURAS_R;
namespace FT = layout::FACTURAS_T;
namespace IN = layout::INVENTARIOS;
namespace OP = layout::OPERACIONES;
namespace P = layout::PRODUCTOS;

// Ten characters, the full key of the header: 02 for the cash box, then 00000007. The file of an
// owed credit note is named after it too.
const std::string kDoc = "0200000007";

// Paid document 02-00000007 of cash box 02 (printer 007, model `model`) in
// `files`: line 1 0,005 of A (stock -0,01), line 3 1,000 of B (without stock
// control, stock 4,00); recipe movements 1 and 3 of item X (stock -2,500):
// 2,000 and 0,500.
struct Paid : Fixture {
    // The defaults give a document that can be annulled and a printer model that has a credit note
    // form. Tests pass another estado to have the document refused, another model to change the
    // printing, and a connection string to work on a server.
    explicit Paid(const DocumentFiles& files, const std::string& model = "TFHKA", const char* estado = "C",
                  const std::string& server = "")
        : Fixture(server), files(files) {
        loggedIn(session);
        // Stock handling is switched on in the company and in the cash box, since the tests expect
        // both product stock and item stock to come back.
        session.regEmpPar.setNum(E::EXISTENCIA_EN_PRODUCTOS, 1);
        session.regEmpPar.setNum(E::MANEJA_INVENTARIO, 1);
        session.reg07Par.setNum(C::MUEVE_INVENTARIO, 1);
        box.setText(C::CAJA, "02");
        box.setNum(C::IMPRESORA, 7);
        put(*store, box);
        Record printer(layout::IMPRESORAS::def);
        printer.setNum(layout::IMPRESORAS::IMPRESORA, 7);
        printer.setText(layout::IMPRESORAS::MODELO, model);
        put(*store, printer);
        // FACTURAS_T fields are used on whichever header file is under test, so the current and
        // the history header must agree on these fields.
        Record h(files.header);
        h.setText(FT::ESTADO, estado);
        h.setText(FT::DOCUMENTO, kDoc);
        h.setText(FT::MESA, "30");
        h.setNum(FT::TOTAL, Decimal(1852, 2));
        put(*store, h);
        // Lines and movements are numbered 1 and 3 so that a test can put a number 2 between them,
        // with a product or an item that is not on file.
        line(1, "A", 5);
        line(3, "B", 1000);
        product("A", -1, 0);
        product("B", 400, 1);
        Record item(IN::def);
        item.setText(IN::CODIGO, "X");
        item.setNum(IN::EXISTENCIA, Decimal(-2500, 3));
        put(*store, item);
        movement(1, 2000);
        movement(3, 500);
    }
    // The quantity is in thousandths: 5 is 0,005 and 1000 is 1,000.
    void line(int n, const char* code, long long quantity) {
        Record l(files.lines);
        l.setText(FR::DOCUMENTO, kDoc);
        l.setNum(FR::RENGLON, n);
        l.setText(FR::PRODUCTO, code);
        l.setNum(FR::CANTIDAD, Decimal(quantity, 3));
        put(*store, l);
    }
    // The stock is in hundredths: -1 is -0,01 and 400 is 4,00. A noControl of 1 marks a product
    // whose stock the annulment must leave as it is.
    void product(const char* code, long long cents, int noControl) {
        Record p(P::def);
        p.setText(P::CODIGO, code);
        p.setNum(P::EXISTENCIA, Decimal(cents, 2));
        p.setNum(P::SIN_CONTROL_EXISTENCIA, noControl);
        put(*store, p);
    }
    // The quantity is in thousandths, as in line. The item need not exist in the inventory, and no
    // record is made for it here.
    void movement(int n, long long quantity, const char* item = "X") {
        Record mov(OP::def);
        mov.setText(OP::DOCUMENTO, kDoc);
        mov.setNum(OP::SECUENCIA, n);
        mov.setText(OP::INSUMO, item);
        mov.setNum(OP::CANTIDAD, Decimal(quantity, 3));
        put(*store, mov);
    }
    std::string estado() { return std::string(read(files.header, kDoc)->text(FT::ESTADO)); }
    // Gives the field as stored, not as a number, because a comparison of numbers would not tell a
    // negative zero from a positive one. The key is padded to its 20 characters, and the product
    // must be on file.
    std::string stockBytes(const char* code) {
        return std::string(read(P::def, padRight(code, 20))->text(P::EXISTENCIA));
    }
    std::string itemStock() { return read(IN::def, padRight("X", 20))->num(IN::EXISTENCIA).toString(); }
    // The files an annulment writes to, for comparing before and after. The document's lines are
    // not among them.
    std::map<std::string, std::vector<std::string>> records() {
        return snapshot(*this, {&files.header, &P::def, &IN::def, &OP::def});
    }
    // Held by reference, so the DocumentFiles given to the constructor must outlive the fixture.
    const DocumentFiles& files;
    Record box{C::def};
    Record table = [] {   // the table the query's caller chose
        Record t(layout::MESAS::def);
        t.setText(layout::MESAS::CODIGO, "T05");
        return t;
    }();
};

// Runs the annulment on the screen thread with the answers given to its boxes.
bool annul(Paid& f, const DocumentFiles& files, const std::string& doc, const Record* box,
           std::initializer_list<MsgAnswer> answers) {
    // The answers are queued before the start and taken by the boxes in order, Yes for the
    // question and then Ok for each message. There must be enough of them: start also returns
    // while a box is waiting, and done would then still be false.
    for (MsgAnswer a : answers) f.host.answerNext(a);
    bool done = false;
    f.host.start([&] { done = annulDocument(f.rt, files, doc, box, f.table); });
    return done;
}

// The two sets of files that must follow the same rules; the tests loop over them.
const DocumentFiles* const kBoth[] = {&currentDocuments(), &historyDocuments()};

TEST(Annulment, TheDocumentIsMarkedAndItsStockComesBackThenTheCreditNotePrints) {
    for (const DocumentFiles* files : kBoth) {
        SCOPED_TRACE(files->header.name);
        Paid f(*files);
        std::string estadoWhenPrinted;
        // A history document's credit note prints through the form's history twin.
        const std::string creditNote = files->history ? "frmImprimirDT230H" : "frmImprimirDT230";
        testing::StandIns others({{"FRMAUTORIZACION", testing::grantAuthorization},
                                  {creditNote, testing::fiscalPrint([&] { estadoWhenPrinted = f.estado(); })}});
        // Yes answers the question and Ok the closing message.
        EXPECT_TRUE(annul(f, *files, kDoc, &f.box, {MsgAnswer::Yes, MsgAnswer::Ok}));
        EXPECT_EQ(f.estado(), "A");
        // -0,01 + 0,005 gives a positive zero; B has no stock control.
        EXPECT_EQ(f.stockBytes("A"), "000000000000@");
        EXPECT_EQ(f.read(P::def, padRight("B", 20))->num(P::EXISTENCIA).toString(), "4.00");
        // -2,500 + 2,000 + 0,500.
        EXPECT_EQ(f.itemStock(), "0.000");
        // The recipe movements are marked as well as the header.
        for (const Record& m : f.all(OP::def)) EXPECT_EQ(m.text(OP::ESTADO), "A");
        // The order matters here: authorization first, then the credit note, and no other form.
        ASSERT_EQ(others.names(), (V{"FRMAUTORIZACION", creditNote}));
        EXPECT_EQ(others.opened[0].request<AuthorizationCall>().operation, "ANULAR DOCUMENTO");
        const auto& note = others.opened[1].request<FiscalPrintCall>();
        EXPECT_EQ(note.kind, FiscalPrintCall::FiscalKind::CreditNote);
        EXPECT_EQ(note.document, kDoc);
        EXPECT_EQ(note.table->trimmed(layout::MESAS::CODIGO), "T05");   // the query's caller's table
        EXPECT_EQ(estadoWhenPrinted, "A");   // the credit note comes after the commit
        EXPECT_EQ(f.host.messages.back().text, "Documento anulado!");
    }
}

// A movement whose inventory item has gone and a line whose product has
// gone, each between two that come back: both are said with the stop icon
// after the credit note, and the document is annulled with the rest returned.
TEST(Annulment, AnItemOrProductNoLongerOnFileIsSaidAndTheRestComesBack) {
    for (const DocumentFiles* files : kBoth) {
        SCOPED_TRACE(files->header.name);
        Paid f(*files);
        // Neither item Y nor product C is on file, so these two records have nowhere to return
        // their quantity.
        f.movement(2, 1000, "Y");
        f.line(2, "C", 2000);
        const std::string creditNote = files->history ? "frmImprimirDT230H" : "frmImprimirDT230";
        // Counted when the credit note prints, so that the loop below looks only at the boxes
        // shown after it.
        size_t messagesWhenPrinted = 0;
        testing::StandIns others({{"FRMAUTORIZACION", testing::grantAuthorization},
                                  {creditNote, testing::fiscalPrint([&] { messagesWhenPrinted = f.host.messages.size(); })}});
        // Four boxes are answered: the question, the two notices and the closing message.
        EXPECT_TRUE(annul(f, *files, kDoc, &f.box, {MsgAnswer::Yes, MsgAnswer::Ok, MsgAnswer::Ok, MsgAnswer::Ok}));
        EXPECT_EQ(f.estado(), "A");
        EXPECT_EQ(f.itemStock(), "0.000");
        EXPECT_EQ(f.stockBytes("A"), "000000000000@");
        // The movement of the missing item Y is marked too, not skipped.
        for (const Record& m : f.all(OP::def)) EXPECT_EQ(m.text(OP::ESTADO), "A") << m.text(OP::INSUMO);
        // The annulment must not create the missing item in order to return stock to it.
        EXPECT_FALSE(f.read(IN::def, padRight("Y", 20)));
        std::vector<std::pair<std::string, MsgIcon>> after;
        for (size_t i = messagesWhenPrinted; i < f.host.messages.size(); ++i)
            after.emplace_back(f.host.messages[i].text, f.host.messages[i].icon);
        EXPECT_EQ(after, (std::vector<std::pair<std::string, MsgIcon>>{{"Inventario no Existe!", MsgIcon::Stop},
                                                                       {"Producto no Existe!", MsgIcon::Stop},
                                                                       {"Documento anulado!", MsgIcon::Exclamation}}));
    }
}

// Makes the first write fail, then the second, and so on, until a round has no write left to fail.
// After each failure the records must be just as they were, so the annulment is all or nothing.
TEST(Annulment, AFailureAtAnyWriteChangesNothing) {
    for (const DocumentFiles* files : kBoth) {
        int failures = 0;
        for (int n = 1;; ++n) {
            // A new document for each round, since the last round really annuls it.
            Paid f(*files);
            const auto before = f.records();
            FailingRuntime failing(f);
            failing.store.failChange(n);
            const AnnulResult result = annulRecords(failing.rt, *files, kDoc);
            // Fewer writes than n means that the chosen failure was never reached, so this round
            // must succeed and it ends the loop. With six writes, rounds 1 to 6 fail and round 7
            // stops with failures at 6.
            if (failing.store.changes() < n) {
                EXPECT_TRUE(result.annulled);
                break;
            }
            ++failures;
            EXPECT_FALSE(result.annulled);
            EXPECT_EQ(f.records(), before) << "write " << n << " in " << failing.store.failedFile();
        }
        // The header, two movements with their item, one product.
        EXPECT_EQ(failures, 6) << files->header.name;
    }
}

// A document already annulled, one in accounts receivable and one that does not exist. The refusal
// comes from the records step, after authorization and question, so both are granted here.
TEST(Annulment, RefusedDocumentsChangeNothing) {
    struct Case {
        const char* estado;
        const char* document;
        const char* message;
    };
    const Case cases[] = {
        {"A", "0200000007", "Documento ya está anulado!"},
        {"P", "0200000007", "Documento en cuentas por cobrar, no puede ser anulado!"},
        {"C", "0200000099", "Documento no existe!"},
    };
    for (const DocumentFiles* files : kBoth)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.message);
            // The document stored is kDoc in each case; the third case asks for 0200000099, which
            // is not on file.
            Paid f(*files, "TFHKA", c.estado);
            const auto before = f.records();
            testing::StandIns others({{"FRMAUTORIZACION", testing::grantAuthorization},
                                      {"frmImprimirDT230", testing::fiscalPrint()}});
            EXPECT_FALSE(annul(f, *files, c.document, &f.box, {MsgAnswer::Yes, MsgAnswer::Ok}));
            EXPECT_EQ(f.host.messages.back().text, c.message);
            // The credit note was promised by now but must not be printed, so authorization is the
            // only form opened.
            EXPECT_EQ(others.names(), V{"FRMAUTORIZACION"});
            EXPECT_EQ(f.records(), before);
        }
}

// The server lost while "Desea anular documento?" waits and back before the
// failed read's box is answered: the printer of the document's cash box
// could not be read, so nothing may be annulled (a fiscal document annulled
// without its credit note); the step ends there, naming the cause.
TEST(Annulment, AServerLostBeforeThePrinterIsReadAnnulsNothing) {
    std::string why;
    const auto outage = test_support::ServerOutage::prepare(why);
    // Without a server that can be stopped there is nothing to test, so the test is skipped and
    // not failed.
    if (!outage) GTEST_SKIP() << "no server to take away: " << why;
    Paid f(currentDocuments(), "TFHKA", "C", outage->conninfo());
    const auto before = f.records();
    testing::StandIns others({{"FRMAUTORIZACION", testing::grantAuthorization},
                              {"frmImprimirDT230", testing::fiscalPrint()}});
    // Started directly and not through annul, because the question must stay open while the server
    // is taken away.
    f.host.start([&] { annulDocument(f.rt, currentDocuments(), kDoc, &f.box, f.table); });
    ASSERT_TRUE(f.host.pendingMessage());   // the question
    outage->away();
    f.host.answer(MsgAnswer::Yes);
    ASSERT_TRUE(f.host.pendingMessage());
    // Copied now, because answering the box takes it away.
    const std::string told = f.host.pendingMessage()->text;
    outage->back();
    while (f.host.pendingMessage()) f.host.answer(MsgAnswer::Ok);
    EXPECT_EQ(told, testing::serverLostAt("IMPRESORAS"));
    // The read failure is also the last message, so the annulment did not go on once the server
    // was back.
    EXPECT_EQ(f.host.messages.back().text, told);
    EXPECT_EQ(others.names(), V{"FRMAUTORIZACION"});
    EXPECT_EQ(f.records(), before);
}

// A credit note whose form could not print it after the commit (a record it
// reads lost, its file not written; the form tells why): the document stays
// annulled, the note owed for the next start, and no "Documento anulado!".
TEST(Annulment, ACreditNoteThatCannotPrintIsOwedAndSaid) {
    Paid f(currentDocuments());
    testing::StandIns others({{"FRMAUTORIZACION", testing::grantAuthorization},
                              {"frmImprimirDT230", testing::StandIns::answering<FiscalPrintCall>()}});
    // Still true: the result tells that the document was annulled, not that its note was printed.
    EXPECT_TRUE(annul(f, currentDocuments(), kDoc, &f.box, {MsgAnswer::Yes, MsgAnswer::Ok}));
    EXPECT_EQ(f.estado(), "A");
    for (const Message& m : f.host.messages) EXPECT_NE(m.text, "Documento anulado!");
    // The owed note is kept as a file named after the document, here 0200000007.NCR.
    EXPECT_TRUE(std::filesystem::exists(f.dir / "DOCUMENTOS" / "PENDIENTES" / (kDoc + ".NCR")));
}

// First the document is refused because another workstation holds it, then because that
// workstation has annulled it. At no point may the stock be returned twice.
TEST(Annulment, TwoWorkstationsAnnullingOneDocumentReturnTheStockOnce) {
    Paid f(currentDocuments());
    // The other workstation holds the header while it annuls.
    auto other = Store::openFolder(f.store->folder());
    // A second store on the same folder plays the other workstation; reading the header through a
    // file opened for input and output holds the record.
    auto held = other->connect(FT::def);
    held->open(OpenMode::InputOutput);
    Record h(FT::def);
    h.setText(FT::DOCUMENTO, kDoc);
    held->read(h);
    ASSERT_TRUE(held->ok());
    const auto before = f.records();
    EXPECT_EQ(annulRecords(f.rt, currentDocuments(), kDoc).message, "Documento en uso por otra estación!");
    EXPECT_EQ(f.records(), before);
    // The hold must be released before the second workstation annuls, or the header would still be
    // in use.
    held->close();

    // It annulled it; this one is refused afterwards.
    testing::Fixture& first = f;
    // Shares the host and the session with the first runtime but works through the other store.
    Runtime second(f.host, *other, f.session, f.clock, f.paths, f.commands);
    EXPECT_TRUE(annulRecords(second, currentDocuments(), kDoc).annulled);
    const AnnulResult again = annulRecords(first.rt, currentDocuments(), kDoc);
    EXPECT_FALSE(again.annulled);
    EXPECT_EQ(again.message, "Documento ya está anulado!");
    // The stock was -2,500 and the movements return 2,500. Returned twice it would be 2.500 and
    // not 0.000.
    EXPECT_EQ(f.itemStock(), "0.000");
}

// The next document's line and recipe movement, held by another workstation
// working on that document, are neither held nor a failure of the
// annulment, on both stores and in both files.
class AnnulmentBesideAnotherDocument : public ::testing::TestWithParam<store_testing::Backend> {};

// Document 0200000008 comes right after kDoc in key order, so a read that ran past the last line
// or movement of kDoc would meet the held records.
TEST_P(AnnulmentBesideAnotherDocument, TheNextDocumentsRecordsHeldElsewhereAreLeftAlone) {
    for (const DocumentFiles* files : kBoth) {
        SCOPED_TRACE(files->header.name);
        std::string why;
        const auto server = serverFor(GetParam(), why);
        // Only a backend that cannot be had skips the test.
        if (!server) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
        Paid f(*files, "TFHKA", "C", *server);
        auto other = Store::openFolder(f.store->folder());
        auto held = holdDocumentElsewhere(*f.store, *other, "0200000008", files->lines);
        const AnnulResult result = annulRecords(f.rt, *files, kDoc);
        ASSERT_TRUE(result.annulled) << result.message;
        EXPECT_EQ(f.stockBytes("A"), "000000000000@");
        EXPECT_EQ(f.itemStock(), "0.000");
        // The holds of the other workstation must also survive the annulment, not just leave it
        // undisturbed.
        for (auto& h : held) EXPECT_TRUE(h.stillHeld()) << h.file->def().name;
    }
}

// Runs the test above once on each kind of store.
INSTANTIATE_TEST_SUITE_P(Stores, AnnulmentBesideAnotherDocument,
                         ::testing::Values(store_testing::Backend::Embedded, store_testing::Backend::Server),
                         store_testing::backendName);

// Three ways to stop before the records step: authorization refused, the question answered No, and
// a fiscal printer that is not ready. In each one the records must stay the same.
TEST(Annulment, NothingIsWrittenWithoutAuthorizationYesOrAReadyPrinter) {
    struct Case {
        const char* what;
        bool authorized;
        MsgAnswer answer;
        // Null when no box at all may be shown, as after a refused authorization.
        const char* lastMessage;
    };
    const Case cases[] = {
        {"refused", false, MsgAnswer::Yes, nullptr},
        {"answered No", true, MsgAnswer::No, "Desea anular documento?"},
        {"printer not ready", true, MsgAnswer::Yes, "Documento no puede ser impreso, impresora fiscal no está lista!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This model, with the check switched on in the next line, makes the annulment ask for the
        // printer's state.
        Paid f(currentDocuments(), "BIXOLON 350");
        f.session.reg07Par.setNum(C::REVISA_ESTADO_FISCAL, 1);
        const bool authorized = c.authorized;
        // The status form gives its default answer, which counts as a printer that is not ready.
        testing::StandIns others({{"FRMAUTORIZACION", [=](Form& f) { f.answer<AuthorizationCall>().granted = authorized; }},
                                  {"frmStatusFiscal", testing::StandIns::answering<StatusCheckCall>()},
                                  {"frmImprimirBixolon", testing::fiscalPrint()}});
        const auto before = f.records();
        // Answers may be left over: a refused authorization uses none of them and a No uses only
        // the first.
        EXPECT_FALSE(annul(f, currentDocuments(), kDoc, &f.box, {c.answer, MsgAnswer::Ok}));
        EXPECT_EQ(f.records(), before);
        if (c.lastMessage) EXPECT_EQ(f.host.messages.back().text, c.lastMessage);
        else EXPECT_TRUE(f.host.messages.empty());
    }
}

// Having no credit note to print must not block the annulment: the document is marked and
// authorization is the only form opened.
TEST(Annulment, ModelsWithoutACreditNoteFormStillAnnul) {
    for (const char* model : {"<NINGUNA>", "dt 230"}) {
        Paid f(currentDocuments(), model);
        testing::StandIns others({{"FRMAUTORIZACION", testing::grantAuthorization}});
        EXPECT_TRUE(annul(f, currentDocuments(), kDoc, nullptr, {MsgAnswer::Yes, MsgAnswer::Ok}));
        EXPECT_EQ(f.estado(), "A");
        EXPECT_EQ(others.names(), V{"FRMAUTORIZACION"});
    }
}

} // namespace
} // namespace ludramek
