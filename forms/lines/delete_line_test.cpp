#include "data/testing/failing_store.h"
#include "data/layouts/auditorias.h"
#include "data/layouts/cajas.h"
#include "data/layouts/empresas.h"
#include "data/layouts/usuarios.h"
#include "data/text1252.h"
#include "forms/testing/order_lines.h"
#include "forms/testing/stand_in_forms.h"
#include "app/calls/kitchen.h"
#include "app/calls/lines.h"
#include <gtest/gtest.h>

namespace ludramek {
namespace {

using namespace linestest;
using testing::Fixture;
using testing::StandIns;
namespace A = layout::AUDITORIAS;
namespace C = layout::CAJAS;
namespace E = layout::EMPRESAS;
namespace U = layout::USUARIOS;

// A cashier at cash box 01 working on table 10.
struct DeleteFixture : Fixture {
    // With ELIMINAR_RENGLON at 1 authorized() lets every line through unasked; the tests that need
    // a supervisor set it to 0. The date goes into the audit key.
    DeleteFixture() {
        session.reg07Par.setText(C::CAJA, "01");
        session.regUsrPar.setText(U::NOMBRE, "CAJERA");
        session.regUsrPar.setNum(U::ELIMINAR_RENGLON, 1);
        session.fechaSistema = "20240305";
    }
    // Opens the dialog on table 10 as the order screen of cash box 01 does,
    // through `runtime` (the fixture's own unless a test puts another).
    void open() {
        host.start([this] { runtime->call<DeleteLineCall>({.table = {.code = "10"}, .cashBox = "01"}); });
    }
    // Opens the dialog, types the line and the reason and accepts; messages
    // are answered with OK.
    void remove(const std::string& line, const std::string& reason = "") {
        open();
        host.type("txtRenglon", line);
        if (!reason.empty()) host.type("txtMotivo", reason);
        // The dialog accepts on Enter in txtRenglon, so the focus goes back there after the reason
        // is typed.
        host.focus("txtRenglon");
        host.key(keys::Enter);
        while (host.pendingMessage()) host.answer(MsgAnswer::Ok);
    }
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (const auto& m : host.messages) out.push_back(m.text);
        return out;
    }
    // A removal that ends before land() never reaches ensureFile(), so the file may be missing;
    // that counts as no records.
    std::vector<Record> audits() { return store->exists("AUDITORIAS") ? all(A::def) : std::vector<Record>{}; }
    Runtime* runtime = &rt;
};

std::vector<LineSpec> fiveLines() { return {{.number = 1}, {.number = 2}, {.number = 3}, {.number = 4}, {.number = 5}}; }

// What one accept does to one order. messages is compared in full, so a case that leaves it out
// also proves that the dialog said nothing, as for a dependent line typed alone.
struct RemovalCase {
    const char* name;
    std::vector<LineSpec> lines;
    const char* typed;
    bool combos = false;       // CAJAS.OPCION-297
    bool dependents = false;   // EMPRESAS.OPCION-RENGLON
    std::vector<std::string> left;
    std::vector<std::string> announced;   // products handed to the tickets
    std::vector<std::string> messages = {};
    // A user without the right at a cash box that asks here, and a
    // supervisor who refuses, for every line already sent to the kitchen.
    bool refused = false;
};

class DeleteLine : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(DeleteLine, RemovesWhatTheSwitchesSayAndNumbersTheRestFromOne) {
    const RemovalCase& c = GetParam();
    DeleteFixture f;
    writeOrder(f, "10", c.lines);
    writeOrder(f, "11", {{.number = 1, .product = "OTRA"}}, false);
    f.session.reg07Par.setNum(C::OPCION_297, c.combos ? 1 : 0);
    f.session.regEmpPar.setNum(E::OPCION_RENGLON, c.dependents ? 1 : 0);
    if (c.refused) {
        f.session.regUsrPar.setNum(U::ELIMINAR_RENGLON, 0);
        f.session.reg07Par.setNum(C::AUTORIZA_ELIMINAR, 1);
    }
    StandIns supervisor({{"FRMAUTORIZACION", nullptr}});
    StandIns tickets({{"FRMIMPRIMIRANULACION", StandIns::answering<KitchenTicketsCall>()},
                      {"FRMIMPRIMIRANULACION2", StandIns::answering<KitchenTicketsCall>()}});
    f.remove(c.typed);
    std::vector<std::string> announced;
    // Each removed line opens both ticket forms. Taking the products from one of them lists each
    // line once, and the count below expects two forms per line.
    for (const auto& o : tickets.opened)
        if (o.form == "FRMIMPRIMIRANULACION")
            announced.push_back(std::string(o.request<KitchenTicketsCall>().removedLine->trimmed(PR::PRODUCTO)));
    EXPECT_TRUE(f.host.openForms().empty());
    EXPECT_EQ(numbered(f, "10"), c.left);
    EXPECT_EQ(numbered(f, "11"), std::vector<std::string>{"OTRA:1"});
    EXPECT_EQ(announced, c.announced);
    EXPECT_EQ(tickets.opened.size(), 2 * c.announced.size());
    EXPECT_EQ(f.audits().size(), c.announced.size());
    EXPECT_EQ(f.shown(), c.messages);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeleteLine,
    ::testing::Values(
        RemovalCase{"SecondOfFive", fiveLines(), "2", false, false, {"P1:1", "P3:2", "P4:3", "P5:4"}, {"P2"}},
        RemovalCase{"NoSuchLine", fiveLines(), "0", false, false,
                    {"P1:1", "P2:2", "P3:3", "P4:4", "P5:5"}, {}, {"Renglón no existe!"}},
        RemovalCase{"ComboByAComponent",
                    {{.number = 1}, {.number = 2}, {.number = 3, .group = 12300000}, {.number = 4, .group = 12300000},
                     {.number = 5, .group = 12300000}, {.number = 6}},
                    "5", true, false, {"P1:1", "P2:2", "P6:3"}, {"P3", "P4", "P5"}},
        RemovalCase{"ComboSwitchOff",
                    {{.number = 1}, {.number = 2, .group = 5}, {.number = 3, .group = 5}},
                    "3", false, false, {"P1:1", "P2:2"}, {"P3"}},
        RemovalCase{"DependentLinesGoWithTheLineBefore",
                    {{.number = 1}, {.number = 2, .dependent = 1}, {.number = 3, .dependent = 1}, {.number = 4}},
                    "1", false, true, {"P4:1"}, {"P1", "P2", "P3"}},
        RemovalCase{"ADependentLineAloneIsKept",
                    {{.number = 1}, {.number = 2, .dependent = 1}, {.number = 3, .dependent = 1}, {.number = 4}},
                    "2", false, true, {"P1:1", "P2:2", "P3:3", "P4:4"}, {}},
        // A refusal keeps a combo whole, and keeps a dependent line with
        // those after it while the lines before it go.
        RemovalCase{"RefusedComponentKeepsTheCombo",
                    {{.number = 1}, {.number = 2, .group = 7}, {.number = 3, .sent = 1, .group = 7}, {.number = 4}},
                    "2", true, false, {"P1:1", "P2:2", "P3:3", "P4:4"}, {}, {}, true},
        RemovalCase{"RefusedDependentLineStaysWithTheRest",
                    {{.number = 1}, {.number = 2, .dependent = 1}, {.number = 3, .sent = 1, .dependent = 1},
                     {.number = 4, .dependent = 1}, {.number = 5}},
                    "1", false, true, {"P3:1", "P4:2", "P5:3"}, {"P1", "P2"}, {}, true}),
    [](const auto& info) { return info.param.name; });

TEST(DeleteLineAudit, RecordBytesReasonAndTheTicketsCopy) {
    DeleteFixture f;
    writeOrder(f, "10", {{.number = 1, .quantity = "1.505", .price = "2.00", .sent = 1}});
    // The cashier has the right, so nobody is asked and the name already in the session is what
    // gets recorded.
    f.session.usuarioQueAutoriza = "SUPERVISORA";
    StandIns tickets({{"FRMIMPRIMIRANULACION", StandIns::answering<KitchenTicketsCall>()},
                      {"FRMIMPRIMIRANULACION2", StandIns::answering<KitchenTicketsCall>()}});
    f.remove("1", "Cliente se fue");
    ASSERT_FALSE(tickets.opened.empty());
    const std::string motivo(tickets.opened[0].request<KitchenTicketsCall>().removedLine->text(PR::MOTIVO));
    ASSERT_EQ(f.audits().size(), 1u);
    const Record a = f.audits()[0];
    // Cash box 01, date 20240305, time 12000000 and the '1' that land() passes to auditRecord().
    EXPECT_EQ(a.key(), "0120240305120000001");
    // The quantity 1.505 is stored cut to 1.50, but the amount comes from the full one: 1.505 x
    // 2.00 = 3.01, where 1.50 x 2.00 would give 3.00.
    EXPECT_EQ(a.text(A::CANTIDAD), "0000150");
    EXPECT_EQ(a.text(A::PRECIO), "0000000000200");
    EXPECT_EQ(a.text(A::MONTO), "0000000000301");
    EXPECT_EQ(a.trimmed(A::USUARIO), "CAJERA");
    EXPECT_EQ(a.trimmed(A::AUTORIZADO_POR), "SUPERVISORA");
    EXPECT_EQ(a.trimmed(A::MOTIVO), "Cliente se fue");
    EXPECT_EQ(a.text(A::HORA_RENGLON), "12000001");
    EXPECT_EQ(a.trimmed(A::PRODUCTO), "P1");
    EXPECT_EQ(a.text(A::DOCUMENTO), std::string(10, ' '));
    EXPECT_EQ(a.bytes().substr(343), std::string(842, ' '));
    EXPECT_EQ(a.text(A::ESTATUS), " ");
    EXPECT_EQ(motivo, padRight("Cliente se fue", 120));
}

// The test clock gives one reading throughout, so the records of P1 and P3 start from the same
// time. The second gets the next hundredth, 12000001 after 12000000, and neither is lost.
TEST(DeleteLineAudit, TwoInOneHundredthBothLandAndUnsentLinesFollowTheSwitch) {
    DeleteFixture f;
    writeOrder(f, "10", {{.number = 1, .sent = 1}, {.number = 2}, {.number = 3, .sent = 1}});
    f.session.reg07Par.setNum(C::IMPRIME_ANULACION_RENGLON, 1);   // only lines sent to the kitchen
    StandIns tickets({{"FRMIMPRIMIRANULACION", nullptr}, {"FRMIMPRIMIRANULACION2", nullptr}});
    f.remove("1");
    f.remove("1");   // the unsent line, now line 1: deleted without a record
    f.remove("1");   // same clock reading as the first
    const auto audits = f.audits();
    ASSERT_EQ(audits.size(), 2u);
    EXPECT_EQ(audits[0].text(A::HORA), "12000000");
    EXPECT_EQ(audits[1].text(A::HORA), "12000001");
    EXPECT_EQ(audits[1].trimmed(A::PRODUCTO), "P3");
    EXPECT_TRUE(tableLines(f, "10").empty());
    // Tickets don't follow the audit switch here: three lines, the unsent P2 included, times two
    // forms.
    EXPECT_EQ(tickets.opened.size(), 6u);
}

// The supervisor's key typed into the real authorization dialog, for a line
// already sent to the kitchen, by a user without the right.
struct AuthorizationCase {
    const char* key;
    bool deleted;
};

class DeleteLineAuthorization : public ::testing::TestWithParam<AuthorizationCase> {};

TEST_P(DeleteLineAuthorization, AskedInsideTheDialogForSentLines) {
    DeleteFixture f;
    // Of these three, SUPERVISORA alone can allow the removal: MESONERA lacks the right, and
    // RETIRADA has it but carries ESTATUS 1. The key 9999 belongs to none of them.
    f.load(R"({"USUARIOS": [
        {"CLAVE": "1111", "NOMBRE": "SUPERVISORA", "CLAVE-PERMISOS": "000000000000", "ELIMINAR-RENGLON": 1},
        {"CLAVE": "2222", "NOMBRE": "MESONERA", "CLAVE-PERMISOS": "000000000000", "ELIMINAR-RENGLON": 0},
        {"CLAVE": "3333", "NOMBRE": "RETIRADA", "ESTATUS": "1", "CLAVE-PERMISOS": "000000000000",
         "ELIMINAR-RENGLON": 1}]})");
    writeOrder(f, "10", {{.number = 1}, {.number = 2, .sent = 1}});
    f.session.regUsrPar.setNum(U::ELIMINAR_RENGLON, 0);
    f.session.reg07Par.setNum(C::AUTORIZA_ELIMINAR, 1);
    StandIns tickets({{"FRMIMPRIMIRANULACION", nullptr}, {"FRMIMPRIMIRANULACION2", nullptr}});

    f.remove("1");   // not sent: no key asked, no authorizer recorded
    ASSERT_EQ(f.audits().size(), 1u);
    EXPECT_TRUE(f.audits()[0].trimmed(A::AUTORIZADO_POR).empty());

    f.open();
    // The sent line was number 2; the first removal renumbered it to 1.
    f.host.type("txtRenglon", "1");
    f.host.click("btnAceptar");
    ASSERT_EQ(f.host.openForms(), (std::vector<std::string>{"FRMELIMINARRENGLON", "FRMAUTORIZACION"}));
    f.host.type("txtClave", GetParam().key);
    f.host.key(keys::Enter);
    while (f.host.pendingMessage()) f.host.answer(MsgAnswer::Ok);
    // accept() closes the dialog after a refusal too, so no form is left open either way.
    EXPECT_TRUE(f.host.openForms().empty());
    EXPECT_EQ(tableLines(f, "10").empty(), GetParam().deleted);
    EXPECT_EQ(f.audits().size(), GetParam().deleted ? 2u : 1u);
    if (GetParam().deleted) {
        ASSERT_EQ(f.audits().size(), 2u);
        EXPECT_EQ(f.audits()[1].trimmed(A::AUTORIZADO_POR), "SUPERVISORA");
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, DeleteLineAuthorization,
                         ::testing::Values(AuthorizationCase{"1111", true}, AuthorizationCase{"2222", false},
                                           AuthorizationCase{"9999", false}, AuthorizationCase{"3333", false}));

// A failure at any change (the two deletes of a combo, their audits, the
// second of which first meets the first's hundredth, the renumbering
// rewrite) or at the commit leaves the order and the audit file as they
// were, with no ticket.
TEST(DeleteLineUnitOfWork, AFailureAnywhereChangesNothing) {
    constexpr int kChanges = 6;
    // Passes 1 to 6 fail the change of that number and 7 the commit; 8 waits for a change that
    // never comes, so everything lands.
    for (int failAt = 1; failAt <= kChanges + 2; ++failAt) {   // + the commit, + none failing
        SCOPED_TRACE(failAt);
        DeleteFixture f;
        writeOrder(f, "10", {{.number = 1}, {.number = 2, .group = 7}, {.number = 3, .group = 7}, {.number = 4}});
        f.session.reg07Par.setNum(C::OPCION_297, 1);
        (void)f.store->create(A::def);
        // Wrapped after the order and the audit file are made, so those writes don't count towards
        // failAt; the checks below read the store underneath.
        FailingStore faulty(*f.store);
        if (failAt == kChanges + 1) faulty.failCommit();
        else faulty.failChange(failAt);
        Runtime rt(f.host, faulty, f.session, f.clock, f.paths, f.commands);
        StandIns tickets({{"FRMIMPRIMIRANULACION", nullptr}, {"FRMIMPRIMIRANULACION2", nullptr}});
        // Host and fixture both switch to the runtime over the failing store, so that the dialog's
        // changes go through it.
        f.host.attach(rt);
        f.runtime = &rt;
        f.remove("2");
        // The local runtime is destroyed before the fixture at the end of each pass, so the host
        // goes back to the fixture's own first.
        f.host.attach(f.rt);
        if (failAt == kChanges + 2) {
            EXPECT_EQ(faulty.changes(), kChanges);
            EXPECT_EQ(numbered(f, "10"), (std::vector<std::string>{"P1:1", "P4:2"}));
            EXPECT_EQ(f.audits().size(), 2u);
            continue;
        }
        EXPECT_EQ(numbered(f, "10"), (std::vector<std::string>{"P1:1", "P2:2", "P3:3", "P4:4"}));
        EXPECT_TRUE(f.audits().empty());
        EXPECT_TRUE(tickets.opened.empty());
        EXPECT_EQ(f.shown().size(), 1u);
    }
}

} // namespace
} // namespace ludramek
