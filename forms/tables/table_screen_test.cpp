#include "forms/tables/table_screen.h"
#include "app/calls/options.h"
#include "app/calls/orders.h"
#include "app/calls/tableops.h"
#include "app/calls/tables.h"
#include "data/layouts/cajas.h"
#include "data/layouts/empresas.h"
#include "data/layouts/usuarios.h"
#include "data/testing/damaged_file.h"
#include "forms/testing/floor_records.h"
#include "forms/testing/fixture.h"
#include "forms/testing/stand_in_forms.h"
#include <gtest/gtest.h>

namespace ludramek {
namespace {

using namespace floortest;
using testing::StandIns;
using testing::grantAuthorization;
using testing::Fixture;
namespace C = layout::CAJAS;
namespace E = layout::EMPRESAS;
namespace U = layout::USUARIOS;

// A name listed here gets a null answer in open() unless the test supplies one. For
// FRMAUTORIZACION a null answer counts as a refusal.
const std::vector<std::string> kScreens = {
    "FRMPEDIDOS",       "FRMCANCELACION",         "FRMESCOGERMESONERO", "FRMAUTORIZACION",
    "FRMAUTORIZACIONMESONERO", "FRMESCOGERSILLA", "FRMCONSULTAMESAS",   "FRMCONSULTAPRECIOS",
    "FRMINFORMACION",   "FRMREABRIRMESA",         "FRMOPCIONESADICIONALES"};

// The table screen over a small restaurant: area 1 "SALON" with tables 01
// and 02, area 2 "TERRAZA" with table 21; the other screens are stand-ins.
class TableScreenTest : public ::testing::Test {
protected:
    // Runs before open(), so a test can still write over these records or switches. The fourth
    // argument of addTable is the area code; tables 01 and 02 take the default and land on area 1.
    void SetUp() override {
        loggedIn(f.session);
        f.session.regEmpPar.setText(E::RIF, "J-12345678-9");
        addArea(*f.store, "1", "SALON");
        addArea(*f.store, "2", "TERRAZA");
        addTable(*f.store, "01", "MESA 1");
        addTable(*f.store, "02", "MESA 2");
        addTable(*f.store, "21", "TERRAZA 1", "2");
    }
    void TearDown() override { f.host.stop(); }

    // Registers the stand-ins (with the given answers) and opens the screen.
    void open(std::map<std::string, StandIns::Answer> given = {}) {
        // try_emplace leaves an answer the test gave untouched and fills in the other names with
        // null.
        for (const std::string& name : kScreens) given.try_emplace(name, nullptr);
        screens.reset();   // the previous stand-ins give their names back first
        screens = std::make_unique<StandIns>(std::move(given));
        f.host.start("FRMESCOGERMESA");
        // A fatal assertion returns from the function it stands in, which is why open() has to
        // return void.
        ASSERT_NE(f.host.find("FRMESCOGERMESA"), nullptr);
    }
    // Looks the screen up at every call, so it follows a restart. It must be open: after a close
    // find() gives null, as LeavingTheScreen checks.
    Form& screen() { return *f.host.find("FRMESCOGERMESA"); }
    // Index 0 is for controls that stand alone; table and area buttons count from 1.
    Control& c(const std::string& name, int index = 0) { return screen().c(name, index); }
    std::vector<std::string> opened() const { return screens->names(); }

    Fixture f;
    // Null until open(). Declared after the fixture, so it is destroyed before it.
    std::unique_ptr<StandIns> screens;
};

// A screen on which a payment gave `change` (MONTO-VUELTO-LEC), then closed.
StandIns::Answer paidWithChange(const char* change) {
    // Writes through the shared item that the screen binds to its own change field, so the amount
    // appears when drawArea() next runs. The lambda keeps just the pointer, so the text must
    // outlive it; callers pass literals.
    return [change](Form& f) { writeValue(f.rt().session(), *sharedItem("MONTO-VUELTO-LEC"), change); };
}

// A table look-up that chooses table 21.
StandIns::Answer lookedUp21() {
    // The screen trims the answer before it goes into the code box, so tests expect a plain "21".
    return StandIns::answering<TableLookupCall>([](TableLookupCall::Answer& a) { a.table = "21"; });
}

TEST_F(TableScreenTest, OpeningShowsWhoWorksWhereAndTheFirstArea) {
    f.session.campo = "C:\\IMG\\";
    f.session.tamanoCampo = 8;
    f.session.regEmpPar.setText(E::IMAGEN_FONDO, "FONDO.BMP");
    open();
    // The user's name goes into the title at full field width: "ANA" and 27 spaces make 30
    // characters. The session date 20240305 is shown as day/month/year.
    EXPECT_EQ(screen().title, "ID. FISCAL:J-12345678-9  -  USUARIO:  ANA" + std::string(27, ' ') +
                                  "  -  CAJA: 01  -  FECHA: 05/03/2024");
    // The name is cut from a fixed-width field, yet no trailing blanks may end up in the path.
    EXPECT_EQ(c("ImgFondo").picture, "C:\\IMG\\FONDO.BMP");
    EXPECT_EQ(c("btnConsultar").picture, "C:\\IMG\\BUSCAR.BMP");
    EXPECT_EQ(c("Ambiente", 1).caption, "SALON");
    // Cyan marks the area shown while none of its tables is in use; with an order on it the button
    // would be yellow.
    EXPECT_TRUE(c("Ambiente", 1).back == colors::Cyan);
    EXPECT_EQ(c("Ambiente", 1).picture, "IMAGENES\\SIRVIENDO.BMP");
    EXPECT_EQ(c("Ambiente", 2).caption, "TERRAZA");
    // There is no third area record, and loadAreas() makes a button visible only when it fills it.
    EXPECT_FALSE(c("Ambiente", 3).visible);
    // The blank in "MESA 1" becomes a line break on the button.
    EXPECT_EQ(c("mesa", 1).caption, "MESA\n1");
    EXPECT_TRUE(c("mesa", 2).visible);
    EXPECT_FALSE(c("mesa", 3).visible);
    EXPECT_FALSE(c("lblVuelto").visible);
    // Opening switches the timer off and then focuses the code box, whose GotFocus handler
    // switches it on. The two checks below therefore belong together.
    EXPECT_EQ(screen().focused(), &c("txtMesa"));
    EXPECT_TRUE(c("Timer").enabled);   // runs while the code box has the focus
}

// The period is read once, at opening, so the screen is started again for every value.
TEST_F(TableScreenTest, RefreshPeriodFromTheCompany) {
    // "05" gives 5 * 1000 = 5000 ms. Zero and blanks both read as 0 and fall back to the default
    // of 60000 ms, so the timer never gets a zero interval.
    for (const auto& [seconds, ms] : std::vector<std::pair<std::string, int>>{
             {"00", 60000}, {"  ", 60000}, {"05", 5000}, {"99", 99000}}) {
        SCOPED_TRACE(seconds);
        f.session.regEmpPar.setText(E::SEGUNDOS_REFRESCO_MESAS, seconds);
        open();
        EXPECT_EQ(c("Timer").interval, ms);
        f.host.stop();
    }
}

// The switches do not share one sense: 1 in BOTON_OPCIONES or BOTON_REABRIR disables the button,
// while 1 in BOTON_PRECIOS enables it. With nothing switched the price button is therefore the one
// that is off.
TEST_F(TableScreenTest, ButtonsFollowTheUserAndCompanySwitches) {
    struct Case {
        const char* name;
        std::function<void(Session&)> set;
        // Expected state after opening. NO_BUSCA_CODIGO turns off both lookUp and typing, since it
        // disables the look-up button and makes the code box read-only.
        bool options, reopen, lookUp, prices, typing;
    };
    const std::vector<Case> cases = {
        {"nothing switched", [](Session&) {}, true, true, true, false, true},
        {"no options button", [](Session& s) { s.regUsrPar.setNum(U::BOTON_OPCIONES, 1); }, false, true, true,
         false, true},
        {"no reopen button", [](Session& s) { s.regUsrPar.setNum(U::BOTON_REABRIR, 1); }, true, false, true,
         false, true},
        {"no search by code", [](Session& s) { s.regUsrPar.setNum(U::NO_BUSCA_CODIGO, 1); }, true, true, false,
         false, false},
        {"price check on", [](Session& s) { s.regEmpPar.setNum(E::BOTON_PRECIOS, 1); }, true, true, true, true,
         true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A new session per case keeps one case's switch from leaking into the next. The class
        // fixture f is not started in this test.
        Fixture fresh;
        loggedIn(fresh.session);
        k.set(fresh.session);
        StandIns none({});
        fresh.host.start("FRMESCOGERMESA");
        Form& s = *fresh.host.find("FRMESCOGERMESA");
        EXPECT_EQ(s.c("btnOpciones").enabled, k.options);
        EXPECT_EQ(s.c("btnReabrirMesa").enabled, k.reopen);
        EXPECT_EQ(s.c("btnConsultar").enabled, k.lookUp);
        EXPECT_EQ(s.c("btnPrecios").enabled, k.prices);
        EXPECT_EQ(s.c("txtMesa").readOnly, !k.typing);
        fresh.host.stop();
    }
}

// Of the codes 1 to 8, area 2 is inactive and 4 is restricted, which leaves 1, 3, 5, 6, 7 and 8
// for the six buttons.
TEST_F(TableScreenTest, AreaButtonsTakeActiveUnrestrictedAreasInCodeOrder) {
    // Writes over the record from SetUp; the last two arguments are the protection mark and the
    // state, where 1 means inactive.
    addArea(*f.store, "2", "TERRAZA", 0, 1);   // deactivated now
    // "/" sorts just before "0", and loadAreas() starts reading at "0", so this area must not get
    // a button.
    addArea(*f.store, "/", "DEBAJO DE CERO");
    for (const char* code : {"3", "4", "5", "6", "7", "8"}) addArea(*f.store, code, std::string("AREA ") + code);
    f.session.regUsrPar.setText(U::AMBIENTES_RESTRINGIDOS, "4");
    open();
    const std::vector<std::string> expected = {"SALON", "AREA 3", "AREA 5", "AREA 6", "AREA 7", "AREA 8"};
    // Buttons are filled without gaps: button 2 shows area 3, so a button number is not an area
    // code.
    for (int n = 1; n <= 6; ++n) {
        EXPECT_TRUE(c("Ambiente", n).visible);
        EXPECT_EQ(c("Ambiente", n).caption, expected[size_t(n - 1)]);
    }
}

// A marked area opens for a user whose AMBIENTES right is 1 or after a supervisor's authorization.
// A refusal leaves the map on the area shown before.
TEST_F(TableScreenTest, ProtectedAreaNeedsTheAreasRight) {
    addArea(*f.store, "2", "TERRAZA", 1);
    struct Case {
        const char* name;
        int right;
        StandIns::Answer supervisor;
        bool asked, shown;
    };
    const std::vector<Case> cases = {
        {"supervisor refuses", 0, nullptr, true, false},
        {"supervisor grantAuthorization", 0, grantAuthorization, true, true},
        {"user has the right", 1, nullptr, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        f.session.regUsrPar.setNum(U::AMBIENTES, k.right);
        open({{"FRMAUTORIZACION", k.supervisor}});
        EXPECT_TRUE(c("txtMesa").readOnly);   // a protected area has a button
        f.host.click("Ambiente", 2);
        EXPECT_EQ(!screens->opened.empty(), k.asked);
        if (k.asked) {
            // The operation is a fixed-width item, so the expected text is padded to 60.
            EXPECT_EQ(screens->opened[0].request<AuthorizationCall>().operation.str(), padRight("AMBIENTES", 60));
        }
        EXPECT_EQ(c("mesa", 1).caption, k.shown ? "TERRAZA\n1" : "MESA\n1");
        if (k.shown) {
            // A table choice there ends on the first area for a user without the right.
            f.host.click("mesa", 1);
            EXPECT_EQ(screens->opened.back().request<OrderCall>().area, 2);
            // The supervisor's grant covers one showing. After the choice, chooseAndRedraw() tests
            // the user's own right again: area 2 is marked, the right is 0, so the map falls back
            // to area 1 and button 1 reads "MESA 1" again.
            EXPECT_EQ(c("mesa", 1).caption, k.right == 1 ? "TERRAZA\n1" : "MESA\n1");
        }
        f.host.stop();
    }
}

// drawArea(2) resets the other area buttons to grey but skips yellow ones, so area 1 keeps showing
// that it had a table in use. Its picture is cleared all the same, since the picture marks the
// area shown.
TEST_F(TableScreenTest, AreaButtonKeepsTheYellowOfItsLastShowing) {
    addOrder(*f.store, "01", 1500);
    open();
    EXPECT_TRUE(c("Ambiente", 1).back == colors::Yellow);
    EXPECT_TRUE(c("mesa", 1).back == colors::Yellow);
    f.host.click("Ambiente", 2);
    EXPECT_TRUE(c("Ambiente", 1).back == colors::Yellow);
    EXPECT_TRUE(c("Ambiente", 1).picture.empty());
    EXPECT_TRUE(c("Ambiente", 2).back == colors::Cyan);
    EXPECT_EQ(c("mesa", 1).caption, "TERRAZA\n1");
    EXPECT_FALSE(c("mesa", 2).visible);
}

// Both ways end in chooseAndRedraw() with a code padded to 20. A typed code need not belong to the
// area shown: table 21 is on area 2 while the map is on area 1.
TEST_F(TableScreenTest, TableButtonAndTypedCodeOpenTheTable) {
    open();
    f.host.click("mesa", 2);
    ASSERT_EQ(opened(), std::vector<std::string>{"FRMPEDIDOS"});
    EXPECT_EQ(screens->opened[0].request<OrderCall>().table.code.str(), padRight("02", 20));
    EXPECT_EQ(screens->opened[0].request<OrderCall>().area, 1);

    f.host.type("txtMesa", "21");
    f.host.key(keys::Enter);
    ASSERT_EQ(opened().size(), 2u);
    EXPECT_EQ(screens->opened[1].request<OrderCall>().table.code.str(), padRight("21", 20));
    EXPECT_EQ(c("txtMesa").text, "");
    EXPECT_EQ(screen().focused(), &c("txtMesa"));

    // The box was cleared after the last choice, so Enter passes on 20 blanks, which match no
    // table.
    f.host.key(keys::Enter);   // an empty box: no table
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0].text, "Mesa no existe o está desactivada!");
}

// An order under a seat code of table 01 makes the map mark its button as having seats in use.
// tableButton() then asks for the seat and goes on with the code that comes back.
TEST_F(TableScreenTest, TableSplitBySeatsAsksForTheSeatFirst) {
    addTable(*f.store, seat("01", 2), "MESA 1");
    addOrder(*f.store, seat("01", 2), 700);
    struct Case {
        const char* name;
        StandIns::Answer seatChoice;
        std::vector<std::string> opened;
        std::string table;
    };
    using A = SeatChoiceCall::Answer;
    // The left flag decides, not the code: when it is set no order screen follows. Otherwise the
    // returned code is opened, be it a seat or the whole table.
    const std::vector<Case> cases = {
        {"left without a choice", StandIns::answering<SeatChoiceCall>([](A& a) { a.left = true; }),
         {"FRMESCOGERSILLA"}, ""},
        {"seat 2", StandIns::answering<SeatChoiceCall>([](A& a) { a.table = seat("01", 2); }),
         {"FRMESCOGERSILLA", "FRMPEDIDOS"}, seat("01", 2)},
        {"the table itself", StandIns::answering<SeatChoiceCall>([](A& a) { a.table = "01"; }),
         {"FRMESCOGERSILLA", "FRMPEDIDOS"}, "01"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        open({{"FRMESCOGERSILLA", k.seatChoice}});
        // Magenta shows that the map has found the seat, without which the click would open the
        // order directly.
        EXPECT_TRUE(c("mesa", 1).back == colors::Magenta);
        f.host.click("mesa", 1);
        EXPECT_EQ(opened(), k.opened);
        if (!k.table.empty()) {
            EXPECT_EQ(screens->opened.back().request<OrderCall>().table.code.str(), padRight(k.table, 20));
        }
        // The seat screen comes first in all three cases and is asked with the code of the table
        // touched, not that of the seat.
        EXPECT_EQ(screens->opened[0].request<SeatChoiceCall>().table.str(), padRight("01", 20));
        f.host.stop();
    }
}

// Four keys are pressed and three screens open, because a disabled button ignores its shortcut. No
// authorization appears in the list, as the logged-in user holds the right to the information
// lists.
TEST_F(TableScreenTest, FunctionKeysPressOnlyEnabledButtons) {
    f.session.regUsrPar.setNum(U::BOTON_OPCIONES, 1);   // options button off
    f.session.regEmpPar.setNum(E::BOTON_PRECIOS, 1);
    open({{"FRMCONSULTAMESAS", lookedUp21()}});
    f.host.key(keys::F1 + 10);        // F11: price check
    f.host.key(keys::F1 + 8, true);   // Ctrl+F9: options, switched off
    f.host.key(keys::F1 + 5, true);   // Ctrl+F6: information
    f.host.key(keys::F1);             // F1: table look-up
    EXPECT_EQ(opened(), (std::vector<std::string>{"FRMCONSULTAPRECIOS", "FRMINFORMACION", "FRMCONSULTAMESAS"}));
    EXPECT_EQ(c("txtMesa").text, "21");   // the looked-up code waits for Enter
}

// Read-only keeps out typing, not the look-up, which sets the text directly and returns the focus
// to the box. Enter is handled there as usual, so a user on a floor with a protected area can
// still choose by code.
TEST_F(TableScreenTest, LookedUpCodeOpensFromAReadOnlyBox) {
    addArea(*f.store, "2", "TERRAZA", 1);   // a protected area: no typing
    open({{"FRMCONSULTAMESAS", lookedUp21()}});
    ASSERT_TRUE(c("txtMesa").readOnly);
    f.host.click("btnConsultar");
    EXPECT_EQ(c("txtMesa").text, "21");
    f.host.key(keys::Enter);
    ASSERT_EQ(opened(), (std::vector<std::string>{"FRMCONSULTAMESAS", "FRMPEDIDOS"}));
    EXPECT_EQ(screens->opened[1].request<OrderCall>().table.code.str(), padRight("21", 20));
}

// SALIR_PEDIDO chooses between two separate paths: with the right the user is asked to confirm,
// and with 0 a supervisor must authorize, after which the screen closes without a question.
TEST_F(TableScreenTest, LeavingTheScreen) {
    struct Case {
        const char* name;
        int right;
        // Empty when no question may appear; the checks at the end of the loop then expect an
        // authorization request instead.
        std::optional<MsgAnswer> question;
        StandIns::Answer supervisor;
        bool escape;
        bool closed;
    };
    const std::vector<Case> cases = {
        {"user says no", 1, MsgAnswer::No, nullptr, false, false},
        {"user says yes", 1, MsgAnswer::Yes, nullptr, false, true},
        {"escape, user says yes", 1, MsgAnswer::Yes, nullptr, true, true},
        {"supervisor grantAuthorization, no question", 0, std::nullopt, grantAuthorization, false, true},
        {"supervisor refuses", 0, std::nullopt, nullptr, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        f.host.messages.clear();
        f.session.regUsrPar.setNum(U::SALIR_PEDIDO, k.right);
        open({{"FRMAUTORIZACION", k.supervisor}});
        // Queued before the click, so the answer is ready when the question comes up.
        if (k.question) f.host.answerNext(*k.question);
        if (k.escape) {
            // Escape is handled by the key event of the code box, so the box needs the focus.
            f.host.focus("txtMesa");
            f.host.key(keys::Escape);
        } else {
            f.host.click("btnSalir");
        }
        EXPECT_EQ(f.host.find("FRMESCOGERMESA") == nullptr, k.closed);
        if (k.question) {
            ASSERT_EQ(f.host.messages.size(), 1u);
            EXPECT_EQ(f.host.messages[0].text, "Desea Salir del Sistema?");
            EXPECT_EQ(f.host.messages[0].defaultAnswer, MsgAnswer::No);
        } else {
            EXPECT_TRUE(f.host.messages.empty());
            EXPECT_EQ(screens->opened.at(0).request<AuthorizationCall>().operation.str(), padRight("SALIR PEDIDO", 60));
        }
        f.host.stop();
    }
}

// The checks run in a fixed order: right or authorization, then the drawer switch, then the port.
// A supervisor is therefore asked even when the drawer is switched off and no command will run.
TEST_F(TableScreenTest, CashDrawer) {
    struct Case {
        const char* name;
        int right, drawer;
        StandIns::Answer supervisor;
        bool asked;
        std::vector<std::string> lines;
        // Defaults for the rows that do not deal with the port: a usable port and no message
        // expected.
        const char* port = "LPT1";
        const char* message = nullptr;
    };
    // "com2" ends up in the command as COM2. "X >" is refused before a command line is built, and
    // the message quotes it as entered.
    const std::vector<Case> cases = {
        {"with the right", 1, 1, nullptr, false, {"PRINT /D:LPT1 ABRECAJA.TXT"}},
        {"drawer switched off", 1, 0, nullptr, false, {}},
        {"supervisor asked before the switch is looked at", 0, 0, grantAuthorization, true, {}},
        {"supervisor grantAuthorization", 0, 1, grantAuthorization, true, {"PRINT /D:LPT1 ABRECAJA.TXT"}},
        {"supervisor refuses", 0, 1, nullptr, true, {}},
        {"port checked and written in capitals", 1, 1, nullptr, false, {"PRINT /D:COM2 ABRECAJA.TXT"}, "com2"},
        {"a port that is not one runs nothing", 1, 1, nullptr, false, {}, "X >",
         "Puerto de gaveta inválido: \"X >\""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        f.commands.lines.clear();
        f.session.regUsrPar.setNum(U::ABRIR_CAJA, k.right);
        f.session.reg07Par.setNum(C::ABRE_GAVETA, k.drawer);
        f.session.reg07Par.setText(C::PUERTO_GAVETA, k.port);
        open({{"FRMAUTORIZACION", k.supervisor}});
        f.host.click("btnAbrirGaveta");
        EXPECT_EQ(!screens->opened.empty(), k.asked);
        EXPECT_EQ(f.commands.lines, k.lines);
        if (k.message) {
            ASSERT_FALSE(f.host.messages.empty());
            EXPECT_EQ(f.host.messages.back().text, k.message);
        }
        f.host.stop();
    }
}

// Records written straight to the store stand for other workstations. The screen keeps the maps it
// has drawn, so this also proves that a changed record makes it read again.
TEST_F(TableScreenTest, TimerRedrawsWhatOtherWorkstationsChanged) {
    // On the order screen of table 21 a payment gave change.
    open({{"FRMPEDIDOS", paidWithChange("12.50")}});
    f.host.type("txtMesa", "21");
    f.host.key(keys::Enter);
    // Checked before the new records go in, so the colours after the tick must come from the tick.
    EXPECT_TRUE(c("mesa", 1).back == colors::LightGrey);
    addOrder(*f.store, "01", 1500);                        // another workstation's order
    addInvoice(*f.store, "0100000001", "02", "20240305");  // and unpaid invoice
    ASSERT_TRUE(f.host.tick("Timer"));
    // An open order turns a table yellow, an unpaid invoice red.
    EXPECT_TRUE(c("mesa", 1).back == colors::Yellow);
    EXPECT_TRUE(c("mesa", 2).back == colors::Red);
    EXPECT_TRUE(c("lblVuelto").visible);
    EXPECT_TRUE(c("lblVueltoTitulo").visible);
    // The edit mask is 12 characters wide with leading zeros as blanks: 7 blanks and "12,50".
    EXPECT_EQ(c("lblVuelto").text, "       12,50");

    // While another screen is open the timer is off and the map stays.
    f.host.focus("btnSalir");
    EXPECT_FALSE(f.host.tick("Timer"));
}

// The expired lock stays in the record, so drawArea() finds and reports it again at every redraw:
// once at opening, once at the tick.
TEST_F(TableScreenTest, ExpiredTimeLockMessageAtEveryRedraw) {
    f.session.regEmpPar.setNum(E::BLOQUEO_MESAS, 1);
    addTable(*f.store, "02", "MESA 2", "1", [](Record& r) {
        r.setNum(M::BLOQUEADA, 1);
        r.setText(M::FECHA_BLOQUEO, "20240305");
        r.setText(M::HORA_BLOQUEO, "11000000");
    });
    open();
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0].text, "Tiempo Vencido de: MESA 2");
    EXPECT_EQ(f.host.messages[0].icon, MsgIcon::Exclamation);
    EXPECT_TRUE(c("mesa", 2).back == colors::White);
    // A locked table adds the date and hour of its lock to the caption as two more lines.
    EXPECT_EQ(c("mesa", 2).caption, "MESA\n2\n05/03/2024\n11:00");
    // The message from opening is still up and must be answered before the timer can redraw.
    f.host.answer(MsgAnswer::Ok);
    f.host.tick("Timer");   // waits on its own message
    EXPECT_EQ(f.host.messages.size(), 2u);
}

// The request carries the area shown (1) and the answer the area to show next (2). reopen() takes
// the answer over before it redraws.
TEST_F(TableScreenTest, ReopenScreenLeavesTheAreaToRedraw) {
    open({{"FRMREABRIRMESA", StandIns::answering<ReopenCall>([](ReopenCall::Answer& a) { a.area = 2; })}});
    f.host.click("btnReabrirMesa");
    ASSERT_EQ(opened(), std::vector<std::string>{"FRMREABRIRMESA"});
    EXPECT_EQ(screens->opened[0].request<ReopenCall>().area, 1);
    EXPECT_EQ(c("mesa", 1).caption, "TERRAZA\n1");
    // The next choice is made on that area.
    f.host.click("mesa", 1);
    EXPECT_EQ(screens->opened.back().request<OrderCall>().area, 2);
}

// The order screen (directly, or after the waiter choice) hands back the
// dining area it left the map on; the map redraws it and the next screen
// starts there.
TEST_F(TableScreenTest, TheAreaAnOrderLeavesIsShownAfterIt) {
    // With PIDE_MESONERO set, choosing table 02 goes to the waiter choice instead of straight to
    // the order.
    addTable(*f.store, "02", "MESA 2", "1", [](Record& r) { r.setNum(M::PIDE_MESONERO, 1); });
    open({{"FRMPEDIDOS", StandIns::answering<OrderCall>([](OrderCall::Answer& a) { a.area = 2; })},
          {"FRMESCOGERMESONERO", StandIns::answering<WaiterChoiceCall>([](WaiterChoiceCall::Answer& a) { a.area = 2; })}});
    f.host.click("mesa", 1);
    EXPECT_EQ(c("mesa", 1).caption, "TERRAZA\n1");
    EXPECT_TRUE(c("Ambiente", 2).back == colors::Cyan);
    f.host.click("mesa", 1);   // table 21, chosen on area 2, leaves the map on area 2
    EXPECT_EQ(screens->opened.back().request<OrderCall>().area, 2);
    f.host.click("Ambiente", 1);
    f.host.click("mesa", 2);   // the waiter choice of table 02 leaves the map on area 2
    ASSERT_EQ(opened().back(), "FRMESCOGERMESONERO");
    // The request was filled before the answer came, so it still names area 1.
    EXPECT_EQ(screens->opened.back().request<WaiterChoiceCall>().area, 1);
    EXPECT_EQ(c("mesa", 1).caption, "TERRAZA\n1");
}

// Covers refusal and grant with the right at 0. The menu opens only after the grant.
TEST_F(TableScreenTest, OptionsFromTheMap) {
    f.session.regUsrPar.setNum(U::OPCIONES, 0);
    open();   // the supervisor refuses
    f.host.click("btnOpciones");
    EXPECT_EQ(opened(), std::vector<std::string>{"FRMAUTORIZACION"});
    f.host.stop();

    open({{"FRMAUTORIZACION", testing::grantAuthorization},
          {"FRMOPCIONESADICIONALES", paidWithChange("7.00")}});
    // Choosing table 02 first gives the menu request a table to carry.
    f.host.click("mesa", 2);
    f.host.click("btnOpciones");
    ASSERT_EQ(opened(), (std::vector<std::string>{"FRMPEDIDOS", "FRMAUTORIZACION", "FRMOPCIONESADICIONALES"}));
    const OptionsCall::Request& r = screens->opened[2].request<OptionsCall>();
    EXPECT_EQ(r.origin, OptionsCall::Origin::Tables);
    // Its queries print with the table last chosen.
    EXPECT_EQ(r.table.code.str(), padRight("02", 20));
    // The request holds the table's record too, not just its code.
    EXPECT_EQ(r.table.table->text(M::CODIGO), padRight("02", 20));
    EXPECT_FALSE(c("lblVuelto").visible);   // shown at the next redraw
    ASSERT_TRUE(f.host.tick("Timer"));
    EXPECT_EQ(c("lblVuelto").text, "        7,00");
}

// A waiter changed from the menu opens the order, which may move it to
// another area: the menu hands that area back and the map shows it.
TEST_F(TableScreenTest, TheAreaTheOptionsMenuLeavesIsShownAfterIt) {
    // Area 2 differs from the area shown, so options() redraws at once, without a timer tick.
    open({{"FRMOPCIONESADICIONALES",
           StandIns::answering<OptionsCall>([](OptionsCall::Answer& a) { a.area = 2; })}});
    f.host.click("btnOpciones");
    ASSERT_EQ(opened(), std::vector<std::string>{"FRMOPCIONESADICIONALES"});
    EXPECT_EQ(screens->opened[0].request<OptionsCall>().area, 1);
    EXPECT_EQ(c("mesa", 1).caption, "TERRAZA\n1");
    f.host.click("mesa", 1);
    EXPECT_EQ(screens->opened.back().request<OrderCall>().area, 2);
}

// A damaged file never shows as an empty floor: the screen says which file
// it could not read and shows no table rather than tables in a wrong state.
class DamagedFile : public TableScreenTest, public ::testing::WithParamInterface<const char*> {};

// Records are added so that the order, line and invoice files have content to damage; areas and
// tables come from SetUp. The damage is done before opening, and the reply is queued because the
// message comes up during it.
TEST_P(DamagedFile, TheScreenSaysWhichFileAndShowsNoTable) {
    addOrder(*f.store, "02", 1500);
    addLine(*f.store, "02", "10000000", "CERVEZA");
    addInvoice(*f.store, "0100000001", "01", "20240301", "C");
    testing::damageRecordFile(f.dir / "DATA", GetParam());
    f.host.answerNext(MsgAnswer::Ok);
    open();
    // One message is expected for AMBIENTES as well: loadAreas() reports it, and the drawing that
    // follows adds no second one.
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0].text, std::string("Problemas al leer ") + GetParam() + ": archivo dañado");
    EXPECT_EQ(f.host.messages[0].icon, MsgIcon::Stop);
    // drawArea() hides every table button before it reads and returns when the read fails, so none
    // comes back.
    EXPECT_FALSE(c("mesa", 1).visible);
    EXPECT_FALSE(c("mesa", 2).visible);
}

INSTANTIATE_TEST_SUITE_P(TableScreen, DamagedFile,
                         ::testing::Values("AMBIENTES", "MESAS", "PEDIDOS-T", "PEDIDOS-R", "FACTURAS-T"),
                         [](const auto& info) {
                             // Test names may not contain a hyphen, so "PEDIDOS-T" becomes
                             // "PEDIDOST".
                             std::string name = info.param;
                             std::erase(name, '-');
                             return name;
                         });

// Choosing a table whose files cannot be read opens nothing (the map drawn
// again after the choice says so once more).
TEST_F(TableScreenTest, ChoosingATableOnADamagedFileOpensNothing) {
    // Opening happens on sound files, so the failure first shows when a table is chosen.
    addInvoice(*f.store, "0100000001", "01", "20240301", "C");
    open();
    // The damage adds up: in the second pass FACTURAS-T is still damaged, yet the first message
    // must name MESAS, so the table is read before its invoices. Reversing the list would break
    // that expectation.
    for (const char* file : {"FACTURAS-T", "MESAS"}) {
        testing::damageRecordFile(f.dir / "DATA", file);
        f.host.messages.clear();
        // Two replies are queued, one for the failed choice and one for the redraw that follows
        // it.
        f.host.answerNext(MsgAnswer::Ok);
        f.host.answerNext(MsgAnswer::Ok);
        f.host.type("txtMesa", "01");
        f.host.key(keys::Enter);
        ASSERT_FALSE(f.host.messages.empty()) << file;
        EXPECT_EQ(f.host.messages[0].text, std::string("Problemas al leer ") + file + ": archivo dañado");
        EXPECT_TRUE(opened().empty()) << file;
    }
}

} // namespace
} // namespace ludramek
