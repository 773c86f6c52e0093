#include "forms/tables/choose_table.h"
#include "app/calls/common.h"
#include "app/calls/orders.h"
#include "app/calls/payment.h"
#include "app/calls/tables.h"
#include "data/layouts/bloqueo.h"
#include "data/layouts/empresas.h"
#include "data/layouts/usuarios.h"
#include "data/testing/store.h"
#include "forms/testing/begin_outage.h"
#include "forms/testing/floor_records.h"
#include "forms/testing/fixture.h"
#include "forms/testing/stand_in_forms.h"
#include "forms/testing/store_faults.h"
#include <gtest/gtest.h>

namespace ludramek {
namespace {

using namespace floortest;
using testing::StandIns;
using testing::OpenedScreen;
using testing::acceptWaiterKey;
using testing::grantAuthorization;
using testing::Fixture;
namespace B = layout::BLOQUEO;
namespace E = layout::EMPRESAS;
namespace U = layout::USUARIOS;

// The forms a choice can lead to, those of the authorization and the waiter's key included. A
// screen newly opened by chooseTable has to be added here for answers() to cover it.
const std::vector<std::string> kScreens = {"FRMPEDIDOS", "FRMCANCELACION", "FRMESCOGERMESONERO",
                                           "FRMAUTORIZACION", "FRMAUTORIZACIONMESONERO"};

// Completes a case's answers so that every screen in kScreens has an entry. A null entry stands
// for a screen closed without accepting: the roads below count on it for a refused key and a
// refused authorization.
std::map<std::string, StandIns::Answer> answers(std::map<std::string, StandIns::Answer> given = {}) {
    // try_emplace leaves an entry the case gave as it is; plain assignment would wipe the case's
    // own answer.
    for (const std::string& name : kScreens) given.try_emplace(name, nullptr);
    return given;
}

// Runs the choice of `code` on the screen thread, the map showing `area`;
// `moved` gets what it moved.
TableChosen choose(Fixture& f, const std::string& code, int area = 1, ChosenTableItems* moved = nullptr) {
    TableChosen chosen;
    ChosenTableItems items;
    // The lambda writes its result through references to locals of this function, so `chosen` is
    // good to return only because the choice has finished when start comes back.
    f.host.start([&] { chosen = chooseTable(f.rt, {.table = code, .area = area}, moved ? *moved : items); });
    return chosen;
}

// One way through chooseTable: `setup` changes the logged-in fixture with table 01 already in it,
// and `opened` lists the expected screens in order. `waiter` and `document` are compared only when
// a screen that takes them opens, so a road without such a screen leaves them out.
struct Road {
    const char* name;
    std::function<void(Fixture&)> setup;
    std::map<std::string, StandIns::Answer> given;
    std::vector<std::string> opened;
    std::string message;         // the one message shown, "" for none
    std::string waiter = "";     // the waiter the order screen or the waiter's key is called with
    std::string document = "";   // the document the payment screen is called with
};

// Every road on both stores.
class ChooseTableRoads : public ::testing::TestWithParam<store_testing::Backend> {};

// Each road gets its own server and fixture, since a setup changes both the store and the user's
// rights and would otherwise leak into the next road.
TEST_P(ChooseTableRoads, EveryRoadFromTheChosenTable) {
    const std::string missing = "Mesa no existe o está desactivada!";
    const std::vector<Road> roads = {
        {"new order takes the cash box's waiter", [](Fixture&) {}, {}, {"FRMPEDIDOS"}, "", "005"},
        {"zero total counts as a new order", [](Fixture& f) { addOrder(*f.store, "01", 0, "007"); }, {},
         {"FRMPEDIDOS"}, "", "005"},
        {"new order on a table that asks for its waiter",
         [](Fixture& f) { addTable(*f.store, "01", "MESA 1", "1", [](Record& r) { r.setNum(M::PIDE_MESONERO, 1); }); },
         {}, {"FRMESCOGERMESONERO"}, ""},
        {"existing order keeps its waiter", [](Fixture& f) { addOrder(*f.store, "01", 2500, "007"); }, {},
         {"FRMPEDIDOS"}, "", "007"},
        {"pool table in use with a zero total keeps its waiter",
         [](Fixture& f) {
             // The same zero-total order as in the second road, which counts as new and takes
             // waiter 005. The entry-time line added next makes the table a pool table in use, so
             // the order counts as existing and 007 stays.
             addOrder(*f.store, "01", 0, "007");
             addLine(*f.store, "01", "12000000", "HORA ENTRADA 12:00");
         },
         {}, {"FRMPEDIDOS"}, "", "007"},
        {"waiter's key accepted",
         [](Fixture& f) {
             // A total above zero makes this an existing order, the only kind for which the
             // waiter's key is asked. With the key accepted the order screen follows, called with
             // the same waiter 007.
             addOrder(*f.store, "01", 2500, "007");
             f.session.regUsrPar.setNum(U::PIDE_CLAVE_MESONERO, 1);
         },
         {{"FRMAUTORIZACIONMESONERO", acceptWaiterKey}}, {"FRMAUTORIZACIONMESONERO", "FRMPEDIDOS"}, "", "007"},
        {"waiter's key refused",
         [](Fixture& f) {
             // Same records as the road before, but no answer is given for the key screen, so the
             // choice ends there and the order screen must not open.
             addOrder(*f.store, "01", 2500, "007");
             f.session.regUsrPar.setNum(U::PIDE_CLAVE_MESONERO, 1);
         },
         {}, {"FRMAUTORIZACIONMESONERO"}, "", "007"},
        {"unpaid document goes to payment, the later one",
         [](Fixture& f) {
             // The date decides, not the number: 0100000003 of March 5 wins over 0100000009 of
             // March 4. 0100000004 is later still, but its "C" keeps it out. The order of 2500
             // shows that an unpaid document is dealt with before any order.
             addOrder(*f.store, "01", 2500, "007");
             addInvoice(*f.store, "0100000009", "01", "20240304");
             addInvoice(*f.store, "0100000003", "01", "20240305");
             addInvoice(*f.store, "0100000004", "01", "20240306", "C");
         },
         {}, {"FRMCANCELACION"}, "", "", "0100000003"},
        {"unpaid document after a supervisor's authorization",
         [](Fixture& f) {
             // The document's first two digits, 01, match the user's cash box, so the choice gets
             // past the issuer check and reaches the missing right, which brings up the
             // authorization screen.
             addInvoice(*f.store, "0100000003", "01", "20240305");
             f.session.regUsrPar.setNum(U::CANCELAR_DOCUMENTOS, 0);
         },
         {{"FRMAUTORIZACION", grantAuthorization}}, {"FRMAUTORIZACION", "FRMCANCELACION"}, "", "", "0100000003"},
        {"unpaid document, authorization refused",
         [](Fixture& f) {
             // With the authorization refused the payment screen must stay shut, and no message is
             // expected from the choice itself.
             addInvoice(*f.store, "0100000003", "01", "20240305");
             f.session.regUsrPar.setNum(U::CANCELAR_DOCUMENTOS, 0);
         },
         {}, {"FRMAUTORIZACION"}, ""},
        {"unpaid document, user may not take payment",
         [](Fixture& f) {
             // The document is of cash box 02, which would be refused as well. Expecting the
             // message about the user's right proves that this check comes before the one on the
             // issuing box.
             addInvoice(*f.store, "0200000003", "01", "20240305");
             f.session.regUsrPar.setNum(U::NO_COBRA_MESAS, 1);
         },
         {}, {}, "Usuario no tiene autorización para cancelar mesas!"},
        {"unpaid document of another cash box",
         [](Fixture& f) { addInvoice(*f.store, "0200000003", "01", "20240305"); }, {}, {},
         "Documento debe ser cancelado por la caja que lo emitió!"},
        {"deactivated table",
         [](Fixture& f) { addTable(*f.store, "01", "MESA 1", "1", [](Record& r) { r.setNum(M::ESTADO, 1); }); },
         {}, {}, missing},
        {"table in a restricted area",
         [](Fixture& f) { f.session.regUsrPar.setText(U::AMBIENTES_RESTRINGIDOS, "31"); }, {}, {},
         "Mesa está en un ambienre restringido!"},
        {"blank restriction slots restrict nothing",
         [](Fixture& f) {
             // The area is blank, and so are the slots after the "3". Without the test for a blank
             // slot in inRestrictedArea the two would match and the table would be refused.
             addTable(*f.store, "01", "MESA 1", " ");   // a table of no area
             f.session.regUsrPar.setText(U::AMBIENTES_RESTRINGIDOS, "3");
         },
         {}, {"FRMPEDIDOS"}, "", "005"},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        std::string why;
        const auto server = store_testing::serverFor(GetParam(), why);
        // GTEST_SKIP returns from the whole test, so without a server none of the remaining roads
        // run for that store.
        if (!server) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
        Fixture f(*server);
        loggedIn(f.session);
        // The lock file has to exist before the choice: the check at the end of the loop reads
        // back the record that the choice puts there.
        ASSERT_TRUE(f.store->create(B::def));
        addTable(*f.store, "01", "MESA 1");
        // Runs after the login and the plain table, so that a road can override either, for
        // example by adding table 01 again with other switches.
        road.setup(f);
        StandIns screens(answers(road.given));
        choose(f, "01");
        EXPECT_EQ(screens.names(), road.opened);
        if (road.message.empty()) {
            // The streamed text is evaluated only when the expectation fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(f.host.messages.empty()) << f.host.messages.front().text;
        } else {
            // Stops the test here if the count is wrong, since the next lines index the first
            // message.
            ASSERT_EQ(f.host.messages.size(), 1u);
            EXPECT_EQ(f.host.messages[0].text, road.message);
            EXPECT_EQ(f.host.messages[0].title, "Ludramek");
        }
        for (const OpenedScreen& o : screens.opened) {
            if (o.form == "FRMPEDIDOS") {
                const OrderCall::Request& r = o.request<OrderCall>();
                // Codes travel at their full width of 20 characters, so "01" is compared with its
                // trailing blanks.
                EXPECT_EQ(r.table.code.str(), padRight("01", 20));
                EXPECT_EQ(r.table.table->text(M::CODIGO), padRight("01", 20));   // the table's record
                EXPECT_EQ(r.waiter.str(), road.waiter);
            }
            if (o.form == "FRMESCOGERMESONERO") {
                EXPECT_EQ(o.request<WaiterChoiceCall>().table.code.str(), padRight("01", 20));
                EXPECT_EQ(o.request<WaiterChoiceCall>().table.table->sw(M::PIDE_MESONERO), 1);
            }
            if (o.form == "FRMAUTORIZACIONMESONERO") {
                EXPECT_EQ(o.request<WaiterKeyCall>().waiter.str(), road.waiter);
            }
            if (o.form == "FRMCANCELACION") {
                // The hold in this request was a local of takePayment and is gone by now. The
                // pointer may be compared with null but must not be followed.
                const PaymentCall::Request& r = o.request<PaymentCall>();
                EXPECT_EQ(r.origin, PaymentCall::Origin::ChooseTable);
                EXPECT_EQ(r.document.str(), road.document);
                EXPECT_EQ(r.table.code.str(), padRight("01", 20));
                EXPECT_EQ(r.table.table->text(M::CODIGO), padRight("01", 20));
                // The map holds the table for the payment.
                EXPECT_NE(r.hold, nullptr);
            }
            if (o.form == "FRMAUTORIZACION") {
                EXPECT_EQ(o.request<AuthorizationCall>().operation.str(), padRight("CANCELAR DOCUMENTOS", 60));
            }
        }
        // Every choice leaves the table's lock record behind.
        EXPECT_TRUE(f.read(B::def, padRight("01", 20)).has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, ChooseTableRoads,
                         ::testing::Values(store_testing::Backend::Embedded, store_testing::Backend::Server),
                         store_testing::backendName);

// The map shows what the screens it opened left: the dining area passes to
// the order screen and the waiter choice and comes back from them; the
// change of the last payment (MONTO-VUELTO-LEC, 9,99 before) is what the
// payment screen answered, else as it was.
TEST(ChooseTable, AreaAndChangeGoThroughTheScreensItOpens) {
    using OA = OrderCall::Answer;
    using WA = WaiterChoiceCall::Answer;
    using PA = PaymentCall::Answer;
    // `change` is the text expected in MONTO-VUELTO-LEC after the choice, and `area` the one
    // expected in TableChosen, where 0 means the map stays on its area.
    struct Case {
        const char* name;
        std::function<void(Fixture&)> setup;
        std::map<std::string, StandIns::Answer> given;
        const char* change;
        int area;
    };
    const std::vector<Case> cases = {
        {"order screen, area unchanged", [](Fixture&) {}, {{"FRMPEDIDOS", StandIns::answering<OrderCall>()}}, "9.99",
         0},
        {"order screen moved the map", [](Fixture&) {},
         {{"FRMPEDIDOS", StandIns::answering<OrderCall>([](OA& a) { a.area = 2; })}}, "9.99", 2},
        {"waiter choice",
         [](Fixture& f) { addTable(*f.store, "01", "MESA 1", "1", [](Record& r) { r.setNum(M::PIDE_MESONERO, 1); }); },
         {{"FRMESCOGERMESONERO", StandIns::answering<WaiterChoiceCall>([](WA& a) { a.area = 4; })}}, "9.99", 4},
        {"payment of the unpaid document", [](Fixture& f) { addInvoice(*f.store, "0100000003", "01", "20240305"); },
         {{"FRMCANCELACION", StandIns::answering<PaymentCall>([](PA& a) { a.change = money(300); })}}, "3.00", 0},
        {"payment left without an answer", [](Fixture& f) { addInvoice(*f.store, "0100000003", "01", "20240305"); },
         {{"FRMCANCELACION", StandIns::answering<PaymentCall>()}}, "9.99", 0},
    };
    const SharedItem& change = *sharedItem("MONTO-VUELTO-LEC");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        loggedIn(f.session);
        ASSERT_TRUE(f.store->create(B::def));
        addTable(*f.store, "01", "MESA 1");
        c.setup(f);
        // Written after the setup and before the choice, so a value of 9.99 at the end means
        // nobody touched it, while the payment answering 300 cents must turn it into 3.00.
        writeValue(f.session, change, "9.99");
        StandIns screens(answers(c.given));
        ChosenTableItems moved;
        // Area 3 differs from the default 1 and from the answers 2 and 4, so a request or a result
        // that took its area from the wrong place shows up.
        const TableChosen chosen = choose(f, "01", 3, &moved);
        ASSERT_EQ(screens.opened.size(), 1u);
        const OpenedScreen& o = screens.opened[0];
        if (o.form == "FRMPEDIDOS") {
            EXPECT_EQ(o.request<OrderCall>().area, 3);
        }
        if (o.form == "FRMESCOGERMESONERO") {
            EXPECT_EQ(o.request<WaiterChoiceCall>().area, 3);
        }
        // The change comes back through the shared item and not through TableChosen, which carries
        // the area alone.
        EXPECT_EQ(valueOf(f.session, change), c.change);
        // An area is copied only from an answer of the order screen or the waiter choice; the
        // payment road leaves it at 0.
        EXPECT_EQ(chosen.area, c.area);
        EXPECT_EQ(moved.table.code.str(), padRight("01", 20));
        // The table's record must still be in `moved` after the opened screen has closed.
        EXPECT_EQ(moved.table.table->text(M::DESCRIPCION).substr(0, 6), "MESA 1");
    }
}

// The lock record is made before the table is looked up, so even a code without a table, here 99,
// leaves one behind along with the refusal.
TEST(ChooseTable, CodeOfNoTableStillGetsItsLockRecord) {
    Fixture f;
    loggedIn(f.session);
    ASSERT_TRUE(f.store->create(B::def));
    StandIns screens(answers());
    f.host.answerNext(MsgAnswer::Ok);
    choose(f, "99");
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0].text, "Mesa no existe o está desactivada!");
    EXPECT_TRUE(f.read(B::def, padRight("99", 20)).has_value());
    // Choosing it again finds the record there and says nothing more about it.
    f.host.answerNext(MsgAnswer::Ok);
    choose(f, "99");
    // The list keeps the first choice's message, so two means one refusal for each choice. The
    // single lock record checked next shows that the second choice did not add another.
    EXPECT_EQ(f.host.messages.size(), 2u);
    EXPECT_EQ(f.all(B::def).size(), 1u);
    EXPECT_TRUE(screens.opened.empty());
}

// Without a BLOQUEO file the choice goes on silently to the order screen, and it must not create
// the file on its own.
TEST(ChooseTable, MissingLockFileIsLeftToTheOrderScreen) {
    Fixture f;
    loggedIn(f.session);
    addTable(*f.store, "01", "MESA 1");
    StandIns screens(answers());
    choose(f, "01");
    EXPECT_TRUE(f.host.messages.empty());
    EXPECT_EQ(screens.names(), std::vector<std::string>{"FRMPEDIDOS"});
    EXPECT_FALSE(f.store->exists("BLOQUEO"));
}

// Whatever the cashier answers, the choice ends with the question: after a Yes the table has to be
// chosen again, so no screen opens in either case.
TEST(ChooseTable, TimeLockIsOnlyOfferedToBeLifted) {
    struct Case {
        const char* name;
        MsgAnswer answer;
        int lockAfter;
    };
    for (const Case& c : {Case{"lifted", MsgAnswer::Yes, 0}, Case{"kept", MsgAnswer::No, 1}}) {
        SCOPED_TRACE(c.name);
        Fixture f;
        loggedIn(f.session);
        ASSERT_TRUE(f.store->create(B::def));
        // The question needs both this company switch and the table's own BLOQUEADA flag.
        f.session.regEmpPar.setNum(E::BLOQUEO_MESAS, 1);
        // Deactivated as well: the question comes before every other check.
        addTable(*f.store, "01", "MESA 1", "1", [](Record& r) {
            r.setNum(M::BLOQUEADA, 1);
            r.setNum(M::ESTADO, 1);
            r.setText(M::FECHA_BLOQUEO, "20240305");
            r.setText(M::HORA_BLOQUEO, "14000000");
        });
        StandIns screens(answers());
        f.host.answerNext(c.answer);
        choose(f, "01");
        ASSERT_EQ(f.host.messages.size(), 1u);
        EXPECT_EQ(f.host.messages[0].text, "Desea Desbloquear?");
        EXPECT_EQ(f.host.messages[0].buttons, MsgButtons::YesNo);
        // No is the preset answer, so a hasty Enter leaves the table locked.
        EXPECT_EQ(f.host.messages[0].defaultAnswer, MsgAnswer::No);
        EXPECT_TRUE(screens.opened.empty());
        const auto table = f.read(M::def, padRight("01", 20));
        EXPECT_EQ(table->sw(M::BLOQUEADA), c.lockAfter);
        EXPECT_EQ(table->text(M::FECHA_BLOQUEO), "20240305");   // the rest as it was
    }
}

// Lifting the time lock meets a store fault at the table's rewrite: the
// cashier reads its cause, and the table stays locked.
TEST(ChooseTable, AnUnlockThatFailsSaysWhyAndKeepsTheLock) {
    // Kept outside the lambdas because the setup returns only a reference; each fault replaces the
    // fixture with a new one, and the last stays alive until the test ends.
    std::unique_ptr<Fixture> f;
    StandIns screens(answers());
    // A full disk and a lost server have messages of their own, which name the file. Other damage
    // falls back to the text that offerUnlock passes to failureMessage.
    testing::expectEachTellsItsFault(
        {{StoreFault::DiskFull, "Problemas con MESAS: el disco está lleno! No se cambió nada."},
         {StoreFault::NoServer, "Problemas con MESAS: sin conexión con el servidor de datos! No se cambió nada."},
         {StoreFault::Damaged, "Problemas al desbloquear!"}},
        1,   // no lock file: the table's rewrite is the first change
        [&]() -> Fixture& {
            f = std::make_unique<Fixture>();
            loggedIn(f->session);
            f->session.regEmpPar.setNum(E::BLOQUEO_MESAS, 1);
            addTable(*f->store, "01", "MESA 1", "1", [](Record& r) { r.setNum(M::BLOQUEADA, 1); });
            return *f;
        },
        [](Fixture& f, Runtime& rt) {
            // Only a Yes reaches the rewrite where the fault waits; a No would return before any
            // change to the table.
            f.host.answerNext(MsgAnswer::Yes);
            f.host.start([&rt] {
                ChosenTableItems moved;
                chooseTable(rt, {.table = "01", .area = 1}, moved);
            });
        },
        [](Fixture& f) { EXPECT_EQ(f.read(M::def, padRight("01", 20))->sw(M::BLOQUEADA), 1); },
        {"Desea Desbloquear?"});
}

// Choosing a table with the data server gone while the workstation sat
// idle: the cashier reads the lost server and that nothing changed.
TEST(IdleOutage, ChoosingATableNamesTheLostServer) {
    using Case = testing::OutageCase<Fixture>;
    // Stores an order of 2500 cents, which the check after the outage must find unchanged as
    // 25.00.
    const auto tableAndOrder = [](Runtime&, Fixture& f) {
        ASSERT_TRUE(f.store->create(B::def));
        addTable(*f.store, "01", "MESA 1");
        addOrder(*f.store, "01", 2500, "007");
    };
    const std::vector<Case> cases = {
        {"choosing a table", "",
         [](Runtime& rt, Fixture& f) {
             StandIns screens(answers());
             return testing::onScreen(f, [&] {
                 ChosenTableItems moved;
                 chooseTable(rt, {.table = "01", .area = 1}, moved);
             });
         },
         testing::serverLostAt("BLOQUEO"), tableAndOrder,   // the table's lock record first
         [](Fixture& f) {
             EXPECT_EQ(f.read(layout::PEDIDOS_T::def, padRight("01", 20))->num(layout::PEDIDOS_T::TOTAL),
                       Decimal(2500, 2));
         }},
    };
    testing::expectEachNamesTheLostServer(cases, testing::formFixtures([](Fixture& f) { loggedIn(f.session); }),
                                          testing::LostServer::WhileIdle);
}

// A held record ends the choice at once with a message, before the table's state, its documents or
// its orders are looked at.
TEST(ChooseTable, TableRecordHeldElsewhereIsRefused) {
    Fixture f;
    loggedIn(f.session);
    addTable(*f.store, "01", "MESA 1");
    // Another workstation holds the table's record (it is asking whether to
    // lift the table's time lock).
    auto other = f.store->connect(M::def);
    // Reading through an input-output connection is what holds the record, so this one stays open
    // until the choice has been checked.
    other->open(OpenMode::InputOutput);
    Record held = table("01", "");
    other->read(held);
    // If this read had failed nothing would be held, and the refusal below would not be put to the
    // test.
    ASSERT_TRUE(other->ok());
    StandIns screens(answers());
    choose(f, "01");
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0].text, "Mesa bloqueada por otra estación!");
    EXPECT_TRUE(screens.opened.empty());
    other->close();
}

// The counterpart of the time-lock question: the table is flagged as blocked, but the company's
// BLOQUEO_MESAS switch is not set, so the flag counts for nothing and the order screen opens
// without a question.
TEST(ChooseTable, TimeLockIgnoredWhenTheCompanyDoesNotUseIt) {
    Fixture f;
    loggedIn(f.session);
    addTable(*f.store, "01", "MESA 1", "1", [](Record& r) { r.setNum(M::BLOQUEADA, 1); });
    StandIns screens(answers());
    choose(f, "01");
    EXPECT_TRUE(f.host.messages.empty());
    EXPECT_EQ(screens.names(), std::vector<std::string>{"FRMPEDIDOS"});
}

} // namespace
} // namespace ludramek
