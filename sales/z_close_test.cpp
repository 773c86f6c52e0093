// The Z close's data steps: what they write field by field, and that a
// failure anywhere, a record held elsewhere, a moved counter or a document
// paid meanwhile leaves the files as they were (or the document for the next
// close).
#include "sales/z_close.h"
#include "data/testing/failing_store.h"
#include "data/testing/pg_server.h"
#include "data/layouts/cierres.h"
#include "data/layouts/gastos_h.h"
#include "data/layouts/historico_r.h"
#include "data/layouts/historico_t.h"
#include "data/store.h"
#include "data/testing/pg_server.h"
#include "sales/testing/close_day.h"

#include <gtest/gtest.h>
#include <functional>
#include <map>

namespace ludramek {
namespace {

using namespace close_testing;
namespace CI = layout::CIERRES;
namespace GH = layout::GASTOS_H;
namespace CO = layout::CONSECUTIVOS;
namespace HT = layout::HISTORICO_T;
namespace CX = layout::CUENTASPORCOBRAR;

// The key of document `numero` in a headers file (FACTURAS-T, HISTORICO-T).
Record headerKey(const FileDef& def, const std::string& numero) {
    Record k(def);
    k.setText(T::DOCUMENTO, numero);
    return k;
}

// Every record of every file the close touches, by file.
std::map<std::string, std::vector<std::string>> closeFiles(CloseDay& f) {
    std::map<std::string, std::vector<std::string>> out;
    for (const FileDef* def :
         {&T::def, &R::def, &HT::def, &layout::HISTORICO_R::def, &CI::def, &layout::GASTOS::def, &GH::def,
          &layout::CUENTASPORCOBRAR::def, &layout::CONTEODINERO::def, &layout::AUDITORIAS::def, &CO::def})
        for (const Record& r : f.all(*def)) out[def->name].emplace_back(r.bytes());
    return out;
}

// The close of the box of `v`, numbered `numero`.
ZCloseRequest closeRequest(const CloseValues& v, const std::string& numero = "00000012") {
    ZCloseRequest r;
    r.caja = v.caja;
    r.numeroCierre = numero;
    r.fechaCierre = "20240306";
    r.fechaSistema = "20240305";
    r.horaCierre = "01020304";
    r.usuario = "CARMEN PEREZ";
    r.borraAuditorias = true;
    r.movable = &v.movable;
    return r;
}

class ZCloseTest : public ::testing::Test {
protected:
    ZCloseRequest request(const CloseValues& v, const std::string& numero = "00000012") {
        return closeRequest(v, numero);
    }

    std::map<std::string, std::vector<std::string>> snapshot() { return closeFiles(f); }

    CloseDay f;
};

TEST_F(ZCloseTest, MovesTheSettledDocumentsAndWritesTheCloseRecordsFieldByField) {
    document(*f.store, '0', "0100000005", 1000);   // status "0": unpaid as a blank one
    const CloseValues v = f.values();
    const ZCloseResult r = runZClose(*f.store, request(v));
    ASSERT_TRUE(r.done) << r.message;
    EXPECT_EQ(r.documentsMoved, 3);

    // The unpaid documents and box 02 stay; the others are in history with the close number.
    std::vector<std::string> left;
    for (const Record& d : f.all(T::def)) left.emplace_back(d.text(T::DOCUMENTO));
    EXPECT_EQ(left, (std::vector<std::string>{"0100000004", "0100000005", "0200000001"}));
    EXPECT_EQ(f.all(R::def).size(), 6u);
    const auto history = f.all(HT::def);
    ASSERT_EQ(history.size(), 3u);
    for (const Record& h : history) EXPECT_EQ(h.text(T::NUMERO_CIERRE), "00000012");
    EXPECT_EQ(history[1].text(T::ESTADO), "P");
    EXPECT_EQ(history[1].text(T::FECHA), "20240305");
    EXPECT_EQ(f.all(layout::HISTORICO_R::def).size(), 6u);

    const auto closes = f.all(CI::def);
    ASSERT_EQ(closes.size(), 1u);
    const Record& c = closes[0];
    EXPECT_EQ(c.text(CI::ESTATUS), " ");
    EXPECT_EQ(c.text(CI::CAJA), "01");
    EXPECT_EQ(c.text(CI::FECHA), "20240306");
    EXPECT_EQ(c.text(CI::NUMERO_CIERRE), "00000012");
    EXPECT_EQ(c.text(CI::HORA), "01020304");
    EXPECT_EQ(c.text(CI::DOCUMENTO_DESDE), "0100000001");
    EXPECT_EQ(c.text(CI::DOCUMENTO_HASTA), "0100000003");
    EXPECT_EQ(c.trimmed(CI::USUARIO), "CARMEN PEREZ");
    EXPECT_EQ(c.num(CI::MONTO), money(11600));   // only the paid document counts

    const auto expensesMoved = f.all(GH::def);
    ASSERT_EQ(expensesMoved.size(), 2u);
    EXPECT_EQ(expensesMoved[1].text(GH::ESTATUS), "0");
    EXPECT_EQ(expensesMoved[1].text(GH::FECHA), "20240305");
    EXPECT_EQ(expensesMoved[1].text(GH::CAJA), "01");
    EXPECT_EQ(expensesMoved[1].text(GH::HORA), "10300000");
    EXPECT_EQ(expensesMoved[1].trimmed(GH::CONCEPTO), "AJUSTE HIELO");
    EXPECT_EQ(expensesMoved[1].num(GH::MONTO), money(-200));
    EXPECT_EQ(expensesMoved[1].trimmed(GH::USUARIO), "MARIA GONZALEZ");
    ASSERT_EQ(f.all(layout::GASTOS::def).size(), 1u);   // box 02's

    std::vector<std::string> stamps;
    for (const Record& m : f.all(layout::CUENTASPORCOBRAR::def)) stamps.emplace_back(m.text(CX::NUMERO_CIERRE));
    EXPECT_EQ(stamps, (std::vector<std::string>{"00000012", "00000011", "00000000"}));
    EXPECT_EQ(f.all(layout::CONTEODINERO::def).size(), 1u);
    const auto audits = f.all(layout::AUDITORIAS::def);
    ASSERT_EQ(audits.size(), 2u);   // the kept "*" of box 01 and box 02's
    EXPECT_EQ(audits[0].at(0, 1), "*");

    const Record counters = *f.read(countersKey());
    EXPECT_EQ(counters.text(CO::CONTADOR_CIERRE[0]), "00000013");
    EXPECT_EQ(counters.text(CO::CONTADOR_CIERRE[1]), "00000005");
    EXPECT_EQ(counters.text(CO::CONTADOR_COMANDAS[0]), "00000058");
}

// On a server the close moves each batch of documents with a statement per
// step: afterwards it holds, record for record, what the embedded store
// holds after the same close (over more than one batch, one document left).
TEST(ZCloseOnAServer, LeavesTheRecordsTheEmbeddedStoreLeaves) {
    std::string why;
    const std::optional<std::string> server = test_support::freshServerStore(why);
    if (!server) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
    std::vector<std::map<std::string, std::vector<std::string>>> after;
    for (const std::string& on : {std::string(), *server}) {
        CloseDay f(on);
        for (int i = 100; i < 400; ++i) document(*f.store, i % 7 ? 'C' : 'P', "0100000" + std::to_string(i), 1000 + i, i % 4);
        CloseValues v = f.values();
        v.movable.documentos.erase(v.movable.documentos.begin() + 150);
        const ZCloseResult done = runZClose(*f.store, closeRequest(v));
        ASSERT_TRUE(done.done) << done.message;
        EXPECT_EQ(done.documentsMoved, 302);
        after.push_back(closeFiles(f));
    }
    EXPECT_EQ(after[0], after[1]);
}

TEST_F(ZCloseTest, SwitchesWithoutHistoryRestartingCountersAndKeepingAudits) {
    const CloseValues v = f.values();
    ZCloseRequest req = request(v);
    req.sinHistorico = true;
    req.reiniciaConsecutivos = true;
    req.reiniciaComandas = true;
    req.borraAuditorias = false;
    ASSERT_TRUE(runZClose(*f.store, req).done);
    EXPECT_TRUE(f.all(HT::def).empty());
    EXPECT_TRUE(f.all(layout::HISTORICO_R::def).empty());
    EXPECT_EQ(f.all(T::def).size(), 2u);
    EXPECT_EQ(f.all(R::def).size(), 4u);   // the moved documents' lines are gone all the same
    EXPECT_EQ(f.all(layout::AUDITORIAS::def).size(), 3u);
    const Record counters = *f.read(countersKey());
    for (const Field& c : CO::CONTADOR_CIERRE) EXPECT_EQ(counters.text(c), "00000001");
    for (const Field& c : CO::CONTADOR_COMANDAS) EXPECT_EQ(counters.text(c), "00000001");
}

// Every field of the counters record after a close, against the record
// before it with only the named counters changed: the box's close number,
// and under the switches every box's close counter and the kitchen-ticket
// counters of all twenty printers.
TEST_F(ZCloseTest, TheCountersRecordChangesOnlyWhereTheSwitchesSay) {
    for (const bool reinicia : {false, true}) {
        SCOPED_TRACE(reinicia ? "counters restarted" : "counters kept");
        CloseDay g;
        Record start = *g.read(countersKey());
        long long n = 100;
        for (const Field* fld : CO::def.fields)
            if (fld != &CO::CLAVE && fld != &CO::CONTADOR_CIERRE[0]) start.setNum(*fld, n++);
        g.write(start);

        const CloseValues v = g.values();
        ZCloseRequest req = request(v);
        req.reiniciaConsecutivos = req.reiniciaComandas = reinicia;
        ASSERT_TRUE(runZClose(*g.store, req).done);

        Record expected = start;
        expected.setNum(CO::CONTADOR_CIERRE[0], 13);
        if (reinicia) {
            for (const Field& fld : CO::CONTADOR_CIERRE) expected.setNum(fld, 1);
            for (const Field& fld : CO::CONTADOR_COMANDAS) expected.setNum(fld, 1);
            for (const Field& fld : CO::CONTADOR_COMANDAS_ALTAS) expected.setNum(fld, 1);
        }
        const Record after = *g.read(countersKey());
        for (const Field* fld : CO::def.fields) EXPECT_EQ(after.text(*fld), expected.text(*fld)) << fld->name;
        EXPECT_EQ(after.bytes(), expected.bytes());
    }
}

TEST_F(ZCloseTest, FirstDocumentDateDatesEveryHistoryHeaderButNotTheLines) {
    document(*f.store, 'C', "0100000000", 100, 1);
    Record early = *f.read(headerKey(T::def, "0100000000"));
    for (const Field* fld : {&T::FECHA, &T::FECHA_MESONERO, &T::FECHA_MESA, &T::FECHA_CLIENTE})
        early.setText(*fld, "20240304");
    f.write(early);
    const CloseValues v = f.values();
    ZCloseRequest req = request(v);
    req.fechaPrimerDocumento = true;
    ASSERT_TRUE(runZClose(*f.store, req).done);
    for (const Record& h : f.all(HT::def)) {
        EXPECT_EQ(h.text(T::FECHA), "20240304");
        EXPECT_EQ(h.text(T::FECHA_CLIENTE), "20240304");
    }
    EXPECT_EQ(f.all(layout::HISTORICO_R::def).back().text(R::FECHA), "20240305");
}

TEST_F(ZCloseTest, AFailureAtAnyWriteLeavesEveryFileAsItWas) {
    const auto before = snapshot();
    FailingStore failing(*f.store);
    int n = 1;
    for (;; ++n) {
        const CloseValues v = f.values("01", {}, &failing);
        failing.failChange(n);
        const ZCloseResult r = runZClose(failing, request(v));
        if (r.done) {
            // The close's reports are printed from what this commit holds.
            EXPECT_EQ(failing.commitLevels().back(), Durability::Synced);
            break;
        }
        EXPECT_TRUE(r.message.ends_with("No se cambió nada. El cierre no se realizó.")) << r.message;
        ASSERT_EQ(snapshot(), before) << "change " << n << " of " << failing.failedFile();
    }
    EXPECT_GT(n, 10);
    EXPECT_EQ(f.all(CI::def).size(), 1u);
}

TEST_F(ZCloseTest, ARefusedCommitChangesNothing) {
    const auto before = snapshot();
    FailingStore failing(*f.store);
    const CloseValues v = f.values("01", {}, &failing);
    failing.failCommit();
    const ZCloseResult r = runZClose(failing, request(v));
    EXPECT_FALSE(r.done);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ZCloseTest, ADocumentChangedAfterTheBoxWasChosenWaitsForTheNextClose) {
    const CloseValues v = f.values();
    // Another workstation annuls the paid document and pays the unpaid one.
    Record paid = *f.read(headerKey(T::def, "0100000001"));
    paid.setText(T::ESTADO, "A");
    f.write(paid);
    Record unpaid = *f.read(headerKey(T::def, "0100000004"));
    unpaid.setText(T::ESTADO, "C");
    f.write(unpaid);

    const ZCloseResult r = runZClose(*f.store, request(v));
    ASSERT_TRUE(r.done) << r.message;
    EXPECT_EQ(r.documentsLeft, 1);
    EXPECT_TRUE(f.read(headerKey(T::def, "0100000001")));
    EXPECT_TRUE(f.read(headerKey(T::def, "0100000004")));
    EXPECT_EQ(f.all(R::def).size(), 6u);
    EXPECT_FALSE(f.read(headerKey(HT::def, "0100000001")));
    EXPECT_EQ(f.all(CI::def)[0].num(CI::MONTO), money(0));

    // The next close takes them.
    const CloseValues next = f.values();
    ASSERT_TRUE(runZClose(*f.store, request(next, "00000013")).done);
    EXPECT_EQ(f.all(T::def).size(), 1u);
    EXPECT_EQ(f.read(headerKey(HT::def, "0100000001"))->text(T::NUMERO_CIERRE), "00000013");
}

// An expense, a receivable or an audit record that another workstation
// changed after the box was chosen is left for the next close, like a
// document: what the report counted is what moves.
TEST_F(ZCloseTest, AnExpenseReceivableOrAuditChangedMeanwhileStays) {
    namespace G = layout::GASTOS;
    namespace A = layout::AUDITORIAS;
    const CloseValues v = f.values();
    ASSERT_FALSE(v.movable.gastos.empty());
    ASSERT_FALSE(v.movable.cuentas.empty());
    ASSERT_FALSE(v.movable.auditorias.empty());
    Record expense(G::def, v.movable.gastos[0]);
    expense.setText(G::CONCEPTO, "HIELO CORREGIDO");
    Record receivable(CX::def, v.movable.cuentas[0]);
    receivable.setText(CX::DESCRIPCION, "PAGO CORREGIDO");
    Record audit(A::def, v.movable.auditorias[0]);
    audit.setText(A::MESA, "MESA CORREGIDA");
    for (const Record* changed : {&expense, &receivable, &audit}) f.write(*changed);

    const ZCloseResult r = runZClose(*f.store, request(v));
    ASSERT_TRUE(r.done) << r.message;
    EXPECT_EQ(f.all(GH::def).size(), v.movable.gastos.size() - 1);
    auto stillThere = [&](const Record& rec) {
        for (const Record& now : f.all(rec.def()))
            if (now.bytes() == rec.bytes()) return true;
        return false;
    };
    EXPECT_TRUE(stillThere(expense));
    EXPECT_TRUE(stillThere(receivable));   // not stamped with this close
    EXPECT_TRUE(stillThere(audit));
    for (const Record& moved : f.all(GH::def)) EXPECT_NE(moved.trimmed(GH::CONCEPTO), "HIELO CORREGIDO");
}

TEST_F(ZCloseTest, ARecordHeldElsewhereOrAMovedCounterRollsEverythingBack) {
    const auto before = snapshot();
    // Another workstation paying the document holds its header, or one of
    // its lines.
    Record heldHeader(T::def), heldLine(R::def);
    heldHeader.setText(T::DOCUMENTO, "0100000002");
    heldLine.setText(R::DOCUMENTO, "0100000002");
    heldLine.setNum(R::RENGLON, 2);
    for (Record* held : {&heldHeader, &heldLine}) {
        SCOPED_TRACE(held->def().name);
        const CloseValues v = f.values();
        auto other = f.store->connect(held->def());
        other->open(OpenMode::InputOutput);
        other->read(*held);
        ASSERT_TRUE(other->ok());
        const ZCloseResult r = runZClose(*f.store, request(v));
        EXPECT_FALSE(r.done);
        EXPECT_NE(r.message.find("en uso"), std::string::npos) << r.message;
        EXPECT_EQ(snapshot(), before);
    }
    {
        const CloseValues v = f.values();
        counters(*f.store, 13);   // a close of box 01 ran meanwhile elsewhere
        const auto moved = snapshot();
        const ZCloseResult r = runZClose(*f.store, request(v));
        EXPECT_FALSE(r.done);
        EXPECT_NE(r.message.find("00000012"), std::string::npos) << r.message;
        EXPECT_EQ(snapshot(), moved);
    }
}

TEST_F(ZCloseTest, AWrittenCloseIsNeverWrittenOver) {
    const CloseValues v = f.values();
    ASSERT_TRUE(runZClose(*f.store, request(v)).done);
    counters(*f.store, 12);   // the counter set back by hand
    document(*f.store, 'C', "0100000009", 500, 1);
    const auto before = snapshot();
    const CloseValues again = f.values();
    const ZCloseResult r = runZClose(*f.store, request(again));
    EXPECT_FALSE(r.done);
    EXPECT_EQ(snapshot(), before);
}

// A record the close writes as new is there already (an older history copy
// of one of its documents or lines, a close record of the same number): on
// both stores the close stops with the words of that write, and nothing
// changes. On a server the history's write answers at commit: the refusal
// heard by a later step is still the history's.
TEST(ZCloseOnBothStores, ARecordAlreadyWrittenIsToldAsTheWriteThatMetIt) {
    struct Case {
        const char* name;
        std::function<Record()> older;
        const char* told;
    };
    const Case cases[] = {
        {"an older copy of a document", [] { return headerKey(HT::def, "0100000002"); },
         "Problemas al grabar en histórico títulos!"},
        {"an older copy of a line",
         [] {
             Record l(layout::HISTORICO_R::def);
             l.setText(R::DOCUMENTO, "0100000002");
             l.setNum(R::RENGLON, 1);
             return l;
         },
         "Problemas al grabar en histórico renglones!"},
        {"a close record of the number",
         [] {
             Record c(CI::def);
             c.setText(CI::CAJA, "01");
             c.setText(CI::FECHA, "20240306");
             c.setText(CI::NUMERO_CIERRE, "00000012");
             return c;
         },
         "Problemas al grabar cierres!"},
    };
    std::string why;
    bool onAServer = false;
    for (const bool server : {false, true}) {
        SCOPED_TRACE(server ? "on a server" : "one machine");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const std::optional<std::string> on = server ? test_support::freshServerStore(why) : std::string();
            if (!on) continue;
            onAServer = onAServer || server;
            CloseDay f(*on);
            store_testing::writeRecord(*f.store, c.older());
            const CloseValues v = f.values();
            const auto before = closeFiles(f);
            const ZCloseResult r = runZClose(*f.store, closeRequest(v));
            EXPECT_FALSE(r.done);
            EXPECT_EQ(r.message, std::string(c.told) + " No se cambió nada. El cierre no se realizó.");
            EXPECT_EQ(closeFiles(f), before);
        }
    }
    if (!onAServer) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
}

TEST(CloseNumbers, NeverZero) {
    EXPECT_EQ(nextCloseNumber(12), 13);
    EXPECT_EQ(nextCloseNumber(99999999), 1);
    EXPECT_EQ(closeNumberOf(0), 1);
    EXPECT_EQ(closeNumberOf(12), 12);
}

// The data server lost as the close begins its unit of work: the supervisor
// hears so, and nothing changes.
TEST(ZCloseOutage, AServerLostAsTheCloseBeginsIsNamed) {
    std::string why;
    const auto outage = test_support::ServerOutage::prepare(why);
    if (!outage) GTEST_SKIP() << "no server to take away: " << why;
    CloseDay f(outage->conninfo());
    ZCloseRequest req;
    req.caja = "01";
    req.numeroCierre = "00000012";
    const auto losing = outage->awayAtBegin(*f.store);
    const ZCloseResult r = runZClose(*losing, req);
    outage->back();
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.message, "Problemas con la base de datos: sin conexión con el servidor de datos! "
                         "No se cambió nada. El cierre no se realizó.");
    EXPECT_TRUE(f.all(CI::def).empty());
}

// The data server lost while the last question waits, the workstation's
// connections open, or inside the close's work as the documents' copies go
// into the history (a change the close sends without waiting for its
// answer): the supervisor reads the file whose statement met the loss (not
// that of a later statement that first heard of it), never a missing file,
// and nothing changes.
TEST(ZCloseOutage, AServerLostNamesTheFileWhoseStatementMetIt) {
    for (const bool insideTheWork : {false, true}) {
        SCOPED_TRACE(insideTheWork ? "inside the work" : "while the question waits");
        std::string why;
        const auto outage = test_support::ServerOutage::prepare(why);
        if (!outage) GTEST_SKIP() << "no server to take away: " << why;
        CloseDay f(outage->conninfo());
        const CloseValues v = f.values();
        const auto before = closeFiles(f);
        FailingStore watched(*f.store);
        if (insideTheWork) watched.beforeChangeTo("HISTORICO-T", [&] { outage->away(); });
        else outage->away();
        const ZCloseResult r = runZClose(watched, closeRequest(v));
        outage->back();
        EXPECT_FALSE(r.done);
        EXPECT_EQ(r.message, "Problemas con HISTORICO-T: sin conexión con el servidor de datos! "
                             "No se cambió nada. El cierre no se realizó.");
        EXPECT_EQ(closeFiles(f), before);
    }
}

} // namespace
} // namespace ludramek
