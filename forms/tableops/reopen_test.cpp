#include "forms/tableops/reopen.h"
#include "app/calls/fiscal.h"
#include "app/calls/tableops.h"
#include "data/layouts/bloqueo.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/impresoras.h"
#include "data/layouts/inventarios.h"
#include "data/layouts/operaciones.h"
#include "data/layouts/productos.h"
#include "forms/testing/begin_outage.h"
#include "forms/testing/calls.h"
#include "forms/testing/tableops.h"
#include "forms/testing/stand_in_forms.h"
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

// Two digits for the cash box, 02, and eight for the invoice's number. The reopen screen looks up
// the issuing printer from this document: box 02 names printer 7.
const std::string kDoc = "0200000005";

// Table 30 with the unpaid invoice 02-00000005 of cash box 02 (printer 007,
// model `model`): 1,255 of A (stock 10,00) sent to the kitchen, 0,505 of B
// (stock -3,00); one recipe movement of 0,250 of item X (stock 5,000).
struct Unpaid : Fixture {
    explicit Unpaid(const std::string& model = "THHKA", const std::string& server = "") : Fixture(server) {
        loggedIn(session);
        // Stock handling is switched on here because the tests expect both the products' stock and
        // the inventory item's stock to come back.
        session.regEmpPar.setNum(E::EXISTENCIA_EN_PRODUCTOS, 1);
        session.regEmpPar.setNum(E::MANEJA_INVENTARIO, 1);
        session.reg07Par.setNum(C::MUEVE_INVENTARIO, 1);
        floortest::addArea(*store, "1", "SALON");
        addTable(*store, "30");
        Record box(C::def);
        box.setText(C::CAJA, "02");
        box.setNum(C::IMPRESORA, 7);
        put(*store, box);
        Record printer(layout::IMPRESORAS::def);
        printer.setNum(layout::IMPRESORAS::IMPRESORA, 7);
        printer.setText(layout::IMPRESORAS::MODELO, model);
        put(*store, printer);
        floortest::addInvoice(*store, kDoc, "30", "20240305");
        Record h = *read(FT::def, kDoc);
        h.setText(FT::MESONERO, "004");
        // 18,52 is not the sum of the two lines, 12,55 + 5,05 = 17,60, so finding it on the
        // reopened order shows the invoice's total carried over as it was.
        h.setNum(FT::TOTAL, Decimal(1852, 2));
        h.setNum(FT::NUMERO_PEDIDO, 88);
        put(*store, h);
        invoiceLine(1, "A", 1255, 11000000, 1);
        invoiceLine(2, "B", 505, 11000001, 0);
        product("A", 1000);
        product("B", -300);
        Record item(IN::def);
        item.setText(IN::CODIGO, "X");
        item.setNum(IN::EXISTENCIA, Decimal(5000, 3));
        put(*store, item);
        movement(1, "X", 250);
    }
    // `quantity` is in thousandths, so 250 is 0,250. The blank status marks a movement still in
    // force; the reopen turns it to A.
    void movement(int n, const char* item, long long quantity) {
        Record mov(OP::def);
        mov.setText(OP::ESTADO, " ");
        mov.setText(OP::DOCUMENTO, kDoc);
        mov.setNum(OP::SECUENCIA, n);
        mov.setText(OP::INSUMO, item);
        mov.setNum(OP::CANTIDAD, Decimal(quantity, 3));
        put(*store, mov);
    }
    // `quantity` is in thousandths and `time` becomes the line's time key on the order. The price
    // is fixed at 10,00, so 1255 gives an amount of 12,55. `printed` tells whether the line was
    // sent to the kitchen, a mark the reopened order must keep.
    void invoiceLine(int n, const char* product, long long quantity, long long time, int printed) {
        Record l(FR::def);
        l.setText(FR::DOCUMENTO, kDoc);
        l.setNum(FR::RENGLON, n);
        l.setText(FR::MESA, "30");
        l.setText(FR::PRODUCTO, product);
        l.setText(FR::DESCRIPCION, std::string("PRODUCTO ") + product);
        l.setNum(FR::CANTIDAD, Decimal(quantity, 3));
        l.setNum(FR::PRECIO, Decimal(1000, 2));
        l.setNum(FR::SUBTOTAL, (Decimal(quantity, 3) * Decimal(1000, 2)).truncated(2));
        l.setNum(FR::TASA_IVA, Decimal(1600, 2));
        l.setNum(FR::COMANDA_1_IMPRESA, printed);
        l.setNum(FR::HORA_RENGLON, time);
        put(*store, l);
    }
    // Stock is given in hundredths, so -300 is -3,00. It has one decimal less than the quantities
    // returned to it, which is why a return can lose its third decimal.
    void product(const char* code, long long cents) {
        Record p(P::def);
        p.setText(P::CODIGO, code);
        p.setNum(P::EXISTENCIA, Decimal(cents, 2));
        put(*store, p);
    }
    // Gives the stored characters rather than the number, so that the tests also pin how the stock
    // is written: the last character carries both the final digit and the sign, E for the 5 of
    // 11,25 and Y for the 9 of -2,49.
    std::string stockBytes(const char* code) {
        return std::string(read(P::def, padRight(code, 20))->text(P::EXISTENCIA));
    }
};

TEST(Reopen, TheInvoiceGoesBackToAnOrderWithItsStockAndIsAnnulled) {
    Unpaid f;
    const ReopenResult result = reopenInvoice(f.rt, {.code = padRight("30", 20)}, kDoc);
    ASSERT_TRUE(result.reopened) << result.message;
    EXPECT_EQ(f.read(FT::def, kDoc)->text(FT::ESTADO), "A");
    EXPECT_EQ(linesOf(f, "30"), (V{"1 A 1.255 10.00 12.55 11000000", "2 B 0.505 10.00 5.05 11000001"}));
    const auto lines = f.all(R::def);
    EXPECT_EQ(lines[0].num(R::COMANDA_1_IMPRESA).toInt(), 1);
    EXPECT_EQ(lines[1].num(R::COMANDA_1_IMPRESA).toInt(), 0);
    const auto h = f.read(T::def, padRight("30", 20));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->text(T::MESONERO), "004");
    EXPECT_EQ(h->num(T::TOTAL).toString(), "18.52");
    EXPECT_EQ(h->num(T::NUMERO_PEDIDO).toInt(), 88);
    // 10,00 + 1,255 gives 11,25; -3,00 + 0,505 gives -2,49 (the third decimal cut toward zero).
    EXPECT_EQ(f.stockBytes("A"), "000000000112E");
    EXPECT_EQ(f.stockBytes("B"), "000000000024Y");
    EXPECT_EQ(f.read(IN::def, padRight("X", 20))->num(IN::EXISTENCIA).toString(), "5.250");
    EXPECT_EQ(f.all(OP::def)[0].text(OP::ESTADO), "A");
}

TEST(Reopen, AFailureAtAnyWriteChangesNothing) {
    const std::vector<const FileDef*> files = {&T::def, &R::def, &FT::def, &P::def, &IN::def, &OP::def};
    int failures = 0;
    for (int n = 1;; ++n) {
        Unpaid f;
        const auto before = snapshot(f, files);
        FailingRuntime failing(f);
        failing.store.failChange(n);
        const ReopenResult result = reopenInvoice(failing.rt, {.code = padRight("30", 20)}, kDoc);
        if (failing.store.changes() < n) {
            EXPECT_TRUE(result.reopened);
            break;
        }
        ++failures;
        EXPECT_FALSE(result.reopened);
        EXPECT_EQ(snapshot(f, files), before) << "write " << n << " in " << failing.store.failedFile();
    }
    // The records that change add up to eight: the order's header and two lines, the stock of two
    // products and one item, one movement and the invoice.
    EXPECT_GE(failures, 8);
}

TEST(Reopen, RefusedWhenTheTableHasAnOrderTheInvoiceWasPaidOrTheTableIsHeld) {
    struct Case {
        const char* message;
        std::function<void(Unpaid&)> arrange;
    };
    // Declared outside the cases, since the hold on the table set up by the last one has to
    // outlive its arrange function and last through reopenInvoice().
    std::unique_ptr<Store> other;
    std::unique_ptr<RecordFile> lock;
    const std::vector<Case> cases = {
        {"Mesa tiene un pedido abierto!", [](Unpaid& f) { addHeader(*f.store, "30"); }},
        {"Mesa no tiene una factura pendiente!",
         [](Unpaid& f) {
             Record h = *f.read(FT::def, kDoc);
             h.setText(FT::ESTADO, "C");
             put(*f.store, h);
         }},
        {"Mesa bloqueada por otra estación!",
         [&](Unpaid& f) {
             other = Store::openFolder(f.store->folder());
             // A throw ends the test, where an ASSERT would leave just this lambda and let the
             // case run on without a hold.
             if (!other->create(layout::BLOQUEO::def)) throw std::runtime_error("lock file");
             lock = other->connect(layout::BLOQUEO::def);
             lock->open(OpenMode::InputOutput);
             Record rec(layout::BLOQUEO::def);
             rec.setText(layout::BLOQUEO::MESA, "30");
             lock->write(rec);
             lock->read(rec);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Unpaid f;
        c.arrange(f);
        const auto before = snapshot(f, {&R::def, &FT::def, &P::def});
        const ReopenResult result = reopenInvoice(f.rt, {.code = padRight("30", 20)}, kDoc);
        EXPECT_FALSE(result.reopened);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(snapshot(f, {&R::def, &FT::def, &P::def}), before);
        // The connection goes before the store it came from, and both before the next case builds
        // its own table.
        lock.reset();
        other.reset();
    }
}

// The next invoice's line and recipe movement, held by another workstation
// working on that invoice, are neither held nor a failure of the reopening,
// on both stores.
class ReopenBesideAnotherInvoice : public ::testing::TestWithParam<store_testing::Backend> {};

TEST_P(ReopenBesideAnotherInvoice, TheNextInvoicesRecordsHeldElsewhereAreLeftAlone) {
    std::string why;
    const auto server = serverFor(GetParam(), why);
    if (!server) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
    Unpaid f("THHKA", *server);
    auto other = Store::openFolder(f.store->folder());
    // 0200000006 follows kDoc in key order, so a reading that runs one record past the invoice's
    // own lines or movements would meet a held record.
    auto held = holdDocumentElsewhere(*f.store, *other, "0200000006");
    const ReopenResult result = reopenInvoice(f.rt, {.code = padRight("30", 20)}, kDoc);
    ASSERT_TRUE(result.reopened) << result.message;
    EXPECT_EQ(f.stockBytes("A"), "000000000112E");
    EXPECT_EQ(f.read(IN::def, padRight("X", 20))->num(IN::EXISTENCIA).toString(), "5.250");
    for (auto& h : held) EXPECT_TRUE(h.stillHeld()) << h.file->def().name;
}

INSTANTIATE_TEST_SUITE_P(Stores, ReopenBesideAnotherInvoice,
                         ::testing::Values(store_testing::Backend::Embedded, store_testing::Backend::Server),
                         store_testing::backendName);

TEST(Reopen, CreditNoteFormsByModel) {
    const std::pair<const char*, const char*> cases[] = {
        {"BIXOLON 350", "frmImprimirBixolon"}, {"DT 230", "frmImprimirDT230"}, {"THHKA", "frmImprimirDT230"},
        {"TFHKA", "frmImprimirDT230"},         {"BEMATECH", "frmImprimirBematech"}, {"EPSON", "frmImprimirEpson"},
        {"<NINGUNA>", ""}, {"dt 230", ""}, {" DT 230", ""},
    };
    // The model is padded to 20 characters, as the printer record holds it. Trailing blanks are
    // passed over, but another letter case or a leading space finds no form, and a missing form is
    // compared here as an empty text.
    for (const auto& [model, form] : cases)
        EXPECT_EQ(creditNoteForm(padRight(model, 20)).value_or(""), form) << model;
}

TEST(ReopenScreen, ATouchedTableIsReopenedAndItsCreditNotePrintedOnTheIssuingCashBoxsPrinter) {
    Unpaid f;
    testing::StandIns printing({{"frmImprimirDT230", testing::fiscalPrint()}});
    f.host.start("FRMREABRIRMESA");
    // Only the unpaid table shows, red, on its place.
    ASSERT_TRUE(f.host.top()->c("mesa", 1).visible);
    f.host.answerNext(MsgAnswer::Yes);
    f.host.click("mesa", 1);
    EXPECT_EQ(f.host.messages.back().text, "Desea reabrir la mesa?");
    EXPECT_TRUE(f.host.openForms().empty());
    ASSERT_EQ(printing.names(), V{"frmImprimirDT230"});
    EXPECT_EQ(printing.opened[0].request<FiscalPrintCall>().kind, FiscalPrintCall::FiscalKind::CreditNote);
    EXPECT_EQ(printing.opened[0].referencia07, kDoc);
    EXPECT_EQ(f.read(FT::def, kDoc)->text(FT::ESTADO), "A");
}

// A movement whose inventory item has gone is said with the stop icon after
// the credit note; a line whose product has gone is passed over in silence.
// The table is reopened with the rest of the stock back.
TEST(ReopenScreen, AnItemNoLongerOnFileIsSaidAProductPassedOverAndTheRestReturned) {
    Unpaid f;
    // No item Y is on file, so this movement has nowhere to return its 1,000. The second movement
    // of X brings its stock to 5,000 + 0,250 + 0,100 = 5,350, which shows that the fault with Y in
    // between does not stop the rest.
    f.movement(2, "Y", 1000);
    f.movement(3, "X", 100);
    // Product C has no record; its line still goes onto the order, which ends with three lines.
    f.invoiceLine(3, "C", 2000, 11000002, 0);
    size_t messagesWhenPrinted = 0;
    // Counts the messages at the moment of printing: 1 means the question had been asked and the
    // notice about Y was still to come.
    testing::StandIns printing({{"frmImprimirDT230", testing::fiscalPrint([&] { messagesWhenPrinted = f.host.messages.size(); })}});
    f.host.start("FRMREABRIRMESA");
    f.host.answerNext(MsgAnswer::Yes);
    f.host.answerNext(MsgAnswer::Ok);
    f.host.click("mesa", 1);
    EXPECT_TRUE(f.host.openForms().empty());
    EXPECT_EQ(f.read(FT::def, kDoc)->text(FT::ESTADO), "A");
    EXPECT_EQ(linesOf(f, "30").size(), 3u);
    ASSERT_TRUE(f.read(T::def, padRight("30", 20)));
    EXPECT_EQ(f.stockBytes("A"), "000000000112E");
    EXPECT_EQ(f.read(IN::def, padRight("X", 20))->num(IN::EXISTENCIA).toString(), "5.350");
    for (const Record& m : f.all(OP::def)) EXPECT_EQ(m.text(OP::ESTADO), "A") << m.text(OP::INSUMO);
    ASSERT_EQ(messagesWhenPrinted, 1u);   // the question
    ASSERT_EQ(f.host.messages.size(), 2u);
    EXPECT_EQ(f.host.messages[1].text, "Inventario no Existe!");
    EXPECT_EQ(f.host.messages[1].icon, MsgIcon::Stop);
}

// The server lost once the reopen has committed, as the credit note's form
// reads the invoice's cash box: the table stays reopened and its invoice
// annulled, the note is owed and said so, and the next start sends it.
TEST(ReopenScreen, ACreditNoteThatCannotPrintAfterTheCommitIsOwedAndSentAtTheNextStart) {
    std::string why;
    const auto outage = test_support::ServerOutage::prepare(why);
    if (!outage) GTEST_SKIP() << "no server to take away: " << why;
    Unpaid f("THHKA", outage->conninfo());
    {
        // The screen runs on a second runtime over the store that will lose its server, while f
        // keeps its own store for the checks afterwards.
        const auto losing = outage->awayAtConnect(*f.store, "CAJAS", /*inUnit=*/true);
        Runtime rt(f.host, *losing, f.session, f.clock, f.paths, f.commands);
        f.host.attach(rt);
        f.host.start("FRMREABRIRMESA");
        f.host.answerNext(MsgAnswer::Yes);
        f.host.type("txtMesa", "30");
        f.host.key(keys::Enter);
        while (f.host.pendingMessage()) f.host.answer(MsgAnswer::Ok);
        f.host.stop();
        // The host leaves rt before the block ends, because rt and the losing store are destroyed
        // there.
        f.host.attach(f.rt);
        outage->back();
    }
    V told;
    for (const Message& m : f.host.messages) told.push_back(m.text);
    // One message covers both facts: the reopen that was kept and the credit note still owed. A
    // second message, or a connection error without these words, would fail here.
    EXPECT_EQ(told, (V{"Desea reabrir la mesa?",
                       testing::serverLostAt("CAJAS", "La mesa 30 quedó reabierta y su factura anulada. " +
                                                          creditNoteOwedWords(kDoc))}));
    EXPECT_EQ(f.read(FT::def, kDoc)->text(FT::ESTADO), "A");
    EXPECT_EQ(linesOf(f, "30").size(), 2u);

    testing::StandIns printing({{"frmImprimirDT230", testing::fiscalPrint()}});
    // The note was promised before the reopen, with the document and the table's record, so the
    // next start can print it although the screen has closed.
    f.host.start([&] { sendOwedCreditNotes(f.rt); });
    ASSERT_EQ(printing.names(), V{"frmImprimirDT230"});
    EXPECT_EQ(printing.opened[0].request<FiscalPrintCall>().kind, FiscalPrintCall::FiscalKind::CreditNote);
    EXPECT_EQ(printing.opened[0].request<FiscalPrintCall>().document, kDoc);
    EXPECT_EQ(printing.opened[0].request<FiscalPrintCall>().table->trimmed(layout::MESAS::CODIGO), "30");
    f.host.start([&] { sendOwedCreditNotes(f.rt); });   // sent once only
    EXPECT_EQ(printing.names(), V{"frmImprimirDT230"});
}

TEST(ReopenScreen, NoNotReadyOrWithoutCreditNotes) {
    struct Case {
        const char* what;
        const char* model;
        std::function<void(Unpaid&)> arrange;
        MsgAnswer answer;
        bool reopened;
        std::vector<std::string> opened;   // the status check, the credit note's printing
    };
    const auto checks = [](Unpaid& f) { f.session.reg07Par.setNum(C::REVISA_ESTADO_FISCAL, 1); };
    // The last case opens nothing: without credit notes and without the check,
    // readyForCreditNote() returns before it looks up a printer. In the fourth the check is on,
    // but this printer does not ask for it.
    const std::vector<Case> cases = {
        {"answered No", "THHKA", [](Unpaid&) {}, MsgAnswer::No, false, {}},
        {"printer not ready", "BIXOLON 350", checks, MsgAnswer::Yes, false, {"frmStatusFiscal"}},
        {"printer ready", "BIXOLON 350", checks, MsgAnswer::Yes, true, {"frmStatusFiscal", "frmImprimirBixolon"}},
        {"a printer without the check", "THHKA", checks, MsgAnswer::Yes, true, {"frmImprimirDT230"}},
        {"no credit notes", "THHKA", [](Unpaid& f) { f.session.reg07Par.setNum(C::REABRE_SIN_NOTA_CREDITO, 1); },
         MsgAnswer::Yes, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Unpaid f(c.model);
        c.arrange(f);
        // The status form answers ready just when the case expects a reopen; after a No it is not
        // opened, so its answer does not matter there.
        const bool ready = c.reopened;
        testing::StandIns others({{"frmImprimirDT230", testing::fiscalPrint()},
                                  {"frmImprimirBixolon", testing::fiscalPrint()},
                                  {"frmStatusFiscal", testing::StandIns::answering<StatusCheckCall>(
                                                          [ready](StatusCheckCall::Answer& a) { a.ready = ready; })}});
        f.host.start("FRMREABRIRMESA");
        f.host.answerNext(c.answer);
        f.host.answerNext(MsgAnswer::Ok);
        f.host.type("txtMesa", "30");
        f.host.key(keys::Enter);
        EXPECT_TRUE(f.host.openForms().empty());
        EXPECT_EQ(f.read(FT::def, kDoc)->text(FT::ESTADO), c.reopened ? "A" : " ");
        EXPECT_EQ(others.names(), c.opened);
    }
}

// The screen opens on the first area and answers the area it showed last,
// which the table screen draws next.
TEST(ReopenScreen, AnswersTheAreaShownLast) {
    // 0 means that no area is touched, so the answer is the first area, 1; with area 2 touched it
    // is 2.
    for (const int touched : {0, 2}) {
        SCOPED_TRACE(touched);
        Unpaid f;
        floortest::addArea(*f.store, "2", "TERRAZA");
        // The caller passes area 3, yet the screen must open on area 1, shown by its cyan button,
        // and the answer must not be the 3 passed in.
        testing::CallUnderTest<ReopenCall> call(f, {.area = 3});
        ASSERT_TRUE(f.host.top()->c("Ambiente", 1).back == colors::Cyan);
        if (touched) f.host.click("Ambiente", touched);
        f.host.click("btnSalir");
        ASSERT_TRUE(call.done());
        EXPECT_EQ(call.answer().area, touched ? touched : 1);
    }
}

} // namespace
} // namespace ludramek
