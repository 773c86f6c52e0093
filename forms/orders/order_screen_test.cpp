#include "forms/orders/order_screen.h"
#include "app/calls/common.h"
#include "app/calls/customers.h"
#include "app/calls/kitchen.h"
#include "app/calls/lines.h"
#include "app/calls/options.h"
#include "app/calls/tableops.h"
#include "app/calls/tables.h"
#include "data/layouts/mesas.h"
#include "data/layouts/pedidos_r.h"
#include "data/layouts/pedidos_t.h"
#include "data/layouts/tasasiva.h"
#include "forms/orders/testing/order_screen_fixture.h"
#include "forms/orders/screen_rules.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace ludramek {
namespace {

using namespace screentest;
using testing::grantAuthorization;
namespace C = layout::CAJAS;
namespace E = layout::EMPRESAS;
namespace M = layout::MESAS;
namespace PT = layout::PEDIDOS_T;
namespace U = layout::USUARIOS;

// ---- opening: header, pictures, defaults ---------------------------------

TEST(OrderScreen, OpensWithHeaderPicturesAndDefaults) {
    ScreenFixture f;
    f.session.campo = "C:\\FOTOS\\";
    f.session.tamanoCampo = 10;
    // The name has 17 characters, but the picture expected below carries only the first 12,
    // TERRAZA-NOCH, behind the folder from campo.
    f.session.regEmpPar.setText(E::IMAGEN_FONDO, "TERRAZA-NOCHE.BMP");
    // Decimal(1600, 2) is 16.00; the button is expected to show it without decimals, as 16.
    f.session.regIvaPar.setNum(layout::TASASIVA::TASA_1, Decimal(1600, 2));
    Form* s = f.open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->title, "Pedidos y Facturación");
    EXPECT_EQ(s->c("lblMesa").caption, "01");
    // The waiter travels as the three-character code 007, as the requests checked further down
    // show; only the label drops the leading zeros.
    EXPECT_EQ(s->c("lblMesonero").caption, "7");
    EXPECT_EQ(s->c("lblFecha").caption, "05/03/2024");
    // The part after the dash is padded to eight digits, so 120 appears as 00000120.
    EXPECT_EQ(s->c("lblProximoDocumento").caption, "01-00000120");
    EXPECT_EQ(s->c("ImgFondo").picture, "C:\\FOTOS\\TERRAZA-NOCH");
    EXPECT_EQ(s->c("btnConsultar").picture, "C:\\FOTOS\\BUSCAR.BMP");
    EXPECT_EQ(s->c("CmMonedaTotal").caption, "Bs.");
    EXPECT_EQ(s->c("CmImpuesto").caption, "IVA");
    EXPECT_EQ(s->c("btnIva").caption, "16");
    EXPECT_EQ(s->focused()->name(), "txtProducto");
}

TEST(OrderScreen, BackgroundFromARecordNeverLeavesThePictureFolder) {
    ScreenFixture f;
    f.session.campo = "IMAGENES\\";
    f.session.tamanoCampo = 10;
    // This name is 11 characters long, so shortening to 12 would not alter it. The expected
    // FONDO.BMP therefore shows that the name itself was turned down and the default picture used.
    f.session.regEmpPar.setText(E::IMAGEN_FONDO, "..\\..\\X.BMP");
    Form* s = f.open();
    EXPECT_EQ(s->c("ImgFondo").picture, "IMAGENES\\FONDO.BMP");
}

TEST(OrderScreen, NextNumberKeepsTheLastOneFoundWhenTheCountersGo) {
    ScreenFixture f;
    f.open();
    f.host.click("btnSalir");
    auto counters = f.store->connect(layout::CONSECUTIVOS::def);
    counters->open(OpenMode::InputOutput);
    // Only the key is filled in, as that is what identifies the counter to remove. The first
    // opening has already run with the counter present, so the second one meets the gap.
    Record r(layout::CONSECUTIVOS::def);
    r.setText(layout::CONSECUTIVOS::CLAVE, "01");
    counters->remove(r);
    counters->close();
    Form* s = f.open();
    ASSERT_NE(f.host.pendingMessage(), nullptr);
    EXPECT_EQ(f.host.pendingMessage()->text, "Tabla consecutivos no existe!");
    f.host.answer(MsgAnswer::Ok);
    s = &f.screen();
    // Without the counter the screen still opens after the message, and the number part is all
    // zeros.
    EXPECT_EQ(s->c("lblProximoDocumento").caption, "01-00000000");
}

// ---- the table lock ------------------------------------------------------

// Reads table `code`'s lock record through a connection of its own, as
// another workstation would; its file status.
std::string otherReads(Store& store, const std::string& code) {
    auto locks = store.connect(layout::BLOQUEO::def);
    locks->open(OpenMode::InputOutput);
    Record r(layout::BLOQUEO::def);
    r.setText(layout::BLOQUEO::MESA, code);
    locks->read(r);
    // The status is copied before the close, so that it is the one the read gave: 99 while someone
    // else holds the record, 00 when it was free. The connection is then closed because a
    // successful read in this mode takes the lock itself, which the tests with a holder rely on.
    const std::string status = locks->status();
    locks->close();
    return status;
}

TEST(OrderScreenLock, HeldWhileOpenAndFreedWhenClosed) {
    ScreenFixture f;
    f.open();
    EXPECT_EQ(otherReads(*f.store, "01"), "99");
    f.host.click("BtnMesas");
    EXPECT_EQ(f.host.find("FRMPEDIDOS"), nullptr);
    // A status of 00 also shows that the lock record itself survives the closing; only the hold on
    // it is gone.
    EXPECT_EQ(otherReads(*f.store, "01"), "00");
}

TEST(OrderScreenLock, TableWithoutLockRecordGetsOneAndIsHeld) {
    ScreenFixture f;
    floortest::addTable(*f.store, "BARRA", "BARRA");
    f.request.table.code = "BARRA";
    f.open();
    // A table with no lock record would give a not-found status here, so 99 proves both that the
    // record was written and that the open screen holds it.
    EXPECT_EQ(otherReads(*f.store, "BARRA"), "99");
}

TEST(OrderScreenLock, RefusedTableClosesWithoutTouchingTheOrder) {
    ScreenFixture f;
    floortest::addOrder(*f.store, "01", 2500, "003");
    // This connection plays the other workstation. It has to stay open for the whole test, since
    // its read is what holds the table.
    auto holder = f.store->connect(layout::BLOQUEO::def);
    holder->open(OpenMode::InputOutput);
    Record r(layout::BLOQUEO::def);
    r.setText(layout::BLOQUEO::MESA, "01");
    holder->read(r);
    // A copy of the order's whole header record, so that a change to any field during the refused
    // opening shows in the comparison at the end.
    const std::string before(f.read(PT::def, "01")->bytes());

    f.open();
    ASSERT_NE(f.host.pendingMessage(), nullptr);
    EXPECT_EQ(f.host.pendingMessage()->text, "Mesa bloqueada por otra estación!");
    EXPECT_EQ(f.host.pendingMessage()->icon, MsgIcon::Stop);
    f.host.answer(MsgAnswer::Ok);
    EXPECT_EQ(f.host.find("FRMPEDIDOS"), nullptr);
    EXPECT_TRUE(f.opened().empty());   // no kitchen tickets for someone else's order
    EXPECT_EQ(std::string(f.read(PT::def, "01")->bytes()), before);
}

// The missing file is created, yet this opening is still given up after the message: the user has
// to open the table again to work on it.
TEST(OrderScreenLock, MissingLockFileIsMadeAndTheScreenCloses) {
    ScreenFixture f;
    ASSERT_TRUE(f.store->drop("BLOQUEO"));
    f.open();
    ASSERT_NE(f.host.pendingMessage(), nullptr);
    EXPECT_EQ(f.host.pendingMessage()->text, "Archivo de Bloqueo Inicializado!");
    f.host.answer(MsgAnswer::Ok);
    EXPECT_EQ(f.host.find("FRMPEDIDOS"), nullptr);
    EXPECT_TRUE(f.store->exists("BLOQUEO"));
}

// A quick-sale cash box starts each sale afresh on the open screen: the hold
// is never let go in between.
TEST(OrderScreenLock, QuickSalesInARowKeepOneHold) {
    std::vector<std::string> seen;
    Store* store = nullptr;
    ScreenFixture f({{"FRMOPCIONESADICIONALES", StandIns::answering<OptionsCall>([&](OptionsCall::Answer& a) {
                         // A cancelled order closes the screen at an ordinary cash box; at a
                         // quick-sale one it starts the next sale, which is the path under test.
                         a.orderCancelled = true;
                         seen.push_back(otherReads(*store, "01"));
                     })}});
    store = f.store.get();
    f.session.reg07Par.setNum(C::CAJA_RAPIDA, 1);
    f.open();
    for (int sale = 0; sale < 3; ++sale) {
        f.host.click("btnOpciones");
        ASSERT_NE(f.host.find("FRMPEDIDOS"), nullptr);
        seen.push_back(otherReads(*f.store, "01"));
    }
    // Three sales with two reads each, one while the options menu is open and one after the
    // reload. A single 00 would mean that another station could have taken the table in between.
    EXPECT_EQ(seen, std::vector<std::string>(6, "99"));
}

TEST(OrderScreenLock, QuickSaleReloadOfAGoneTableCloses) {
    ScreenFixture f({{"FRMOPCIONESADICIONALES",
                      StandIns::answering<OptionsCall>([](OptionsCall::Answer& a) { a.orderCancelled = true; })}});
    f.session.reg07Par.setNum(C::CAJA_RAPIDA, 1);
    f.open();
    // Rewrites the table's record with the state that counts as deactivated while the screen is
    // already open. The screen learns of it only at the reload that follows the cancelled order.
    floortest::addTable(*f.store, "01", "MESA 1", "2", [](Record& r) { r.setNum(M::ESTADO, 1); });
    f.host.click("btnOpciones");
    ASSERT_NE(f.host.pendingMessage(), nullptr);
    EXPECT_EQ(f.host.pendingMessage()->text, "Mesa no existe o está desactivada!");
    f.host.answer(MsgAnswer::Ok);
    EXPECT_EQ(f.host.find("FRMPEDIDOS"), nullptr);
}

// The reload before the next quick sale reads the table's record afresh:
// the screen's calls carry the new one.
TEST(OrderScreenLock, QuickSaleReloadReadsTheTableAfresh) {
    ScreenFixture f({{"FRMOPCIONESADICIONALES",
                      StandIns::answering<OptionsCall>([](OptionsCall::Answer& a) { a.orderCancelled = true; })}});
    f.session.reg07Par.setNum(C::CAJA_RAPIDA, 1);
    f.open();
    // The record changes after the opening but before the first click. The first request therefore
    // still carries the old value 0; its cancelled answer causes the reload, and the second
    // request carries 1.
    floortest::addTable(*f.store, "01", "MESA 1", "2", [](Record& r) { r.setNum(M::PARA_LLEVAR, 1); });
    f.host.click("btnOpciones");
    f.host.click("btnOpciones");
    const auto& opened = f.standIns->opened;
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].request<OptionsCall>().table.table->sw(M::PARA_LLEVAR), 0);
    EXPECT_EQ(opened[1].request<OptionsCall>().table.table->sw(M::PARA_LLEVAR), 1);
    EXPECT_EQ(opened[1].request<OptionsCall>().table.code.trimmed(), "01");
}

// The customer dialog is asked for the order; the decree rates follow its
// answer when it stored the customer, and stay as the screen started
// otherwise.
TEST(OrderScreenCustomer, TheDecreeFollowsTheDialogsAnswer) {
    // The rate is read from the stored order line, not from the screen. The line is entered before
    // the dialog opens, so the expected 8.00 shows that an accepted answer also changes lines
    // already in the order.
    struct Case { const char* what; bool accepted; bool active; const char* rate; };
    const Case cases[] = {
        {"stored, decree rates", true, true, "8.00"},
        {"stored, ordinary rates", true, false, "16.00"},
        {"left", false, true, "16.00"},
    };
    for (const Case& c : cases) {
        ScreenFixture f({{"FRMDATOSCLIENTE",
                          StandIns::answering<CustomerDialogCall>([&c](CustomerDialogCall::Answer& a) {
                              // As the dialog answers: the decree only once stored.
                              a.accepted = c.accepted;
                              // In the third case active is true but is not passed on, because the
                              // dialog was left. The line must then stay at 16.00.
                              if (c.accepted) a.decreeActive = c.active;
                          })}});
        addMenu(f);
        f.session.regEmpPar.setNum(E::DECRETO_2602, 1);
        f.session.regEmpPar.setNum(E::MONTO_2602, Decimal(10000, 2));
        // The reduced rate is 8.00, distinct from the ordinary 16.00, so the rate on the line
        // tells which of the two was used.
        f.session.regIvaPar.setNum(layout::TASASIVA::TASA_2, Decimal(800, 2));
        f.session.reg07Par.setNum(C::APLICA_IVA, 1);
        f.request.table.table->setNum(M::APLICA_IVA, 1);
        f.open();
        enter(f, "CAFE");
        f.host.click("BtnDatosCliente");
        ASSERT_EQ(f.opened(), std::vector<std::string>{"FRMDATOSCLIENTE"}) << c.what;
        const auto& asked = f.standIns->opened[0].request<CustomerDialogCall>();
        EXPECT_EQ(asked.mode, CustomerDialogCall::Update::Order) << c.what;
        EXPECT_EQ(asked.table.trimmed(), "01") << c.what;
        EXPECT_EQ(asked.decreePayment, CustomerDialogCall::DecreePayment::None) << c.what;
        const auto lines = f.all(layout::PEDIDOS_R::def);
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_EQ(lines[0].num(layout::PEDIDOS_R::TASA_IVA), *Decimal::parse(c.rate)) << c.what;
    }
}

// ---- rights and switches -------------------------------------------------

struct RuleCase {
    // Used only in the failure text; the cases are not looked up by it.
    int rule;
    std::function<void(Session&)> set;
    // A control may appear more than once with different words. Rule 12 lists btnPrecios as hidden
    // and as enabled, because hiding the totals leaves its enable state alone.
    std::vector<std::pair<std::string, std::string>> states;   // control -> "enabled"/"disabled"/"shown"/"hidden"/"readonly"/"editable"
};

// The wanted word only selects which property to look at; the control supplies the answer. Asking
// for "hidden" on a visible control returns "shown", so a failure prints both words. A word
// outside the first two pairs is taken to be about read-only, so a misspelt one ends up there and
// fails.
std::string stateOf(const Control& c, const std::string& kind) {
    if (kind == "enabled" || kind == "disabled") return c.enabled ? "enabled" : "disabled";
    if (kind == "shown" || kind == "hidden") return c.visible ? "shown" : "hidden";
    return c.readOnly ? "readonly" : "editable";
}

TEST(OrderScreenRules, ThirteenRulesFromRightsAndSwitches) {
    using S = Session;
    // Values matter as much as fields: NO_FACTURA withholds the invoice button at 1 but not at 2.
    // Rule 7 needs both the cash box and the user to allow the pre-bill, so each switch is also
    // tried alone and must leave the button disabled.
    const std::vector<RuleCase> cases = {
        {1, [](S& s) { s.regUsrPar.setNum(U::NO_FACTURA, 1); }, {{"btnFacturar", "disabled"}}},
        {1, [](S& s) { s.regUsrPar.setNum(U::NO_FACTURA, 2); }, {{"btnFacturar", "enabled"}}},
        {2, [](S& s) {
             // The local configuration is applied after the user's right and wins over it:
             // NO_FACTURA alone would disable the button, but the N in fourth place enables it.
             s.regUsrPar.setNum(U::NO_FACTURA, 1);
             s.regEmpPar.setNum(E::USA_CONFIGURACION_LOCAL, 1);
             s.configuracionLocal = "N00N";
         }, {{"btnFacturar", "enabled"}}},
        {2, [](S& s) {
             // With the company switch on, the S in fourth place disables the button for a user
             // who may invoice. The following case has the same text without the switch, and there
             // the text is ignored.
             s.regEmpPar.setNum(E::USA_CONFIGURACION_LOCAL, 1);
             s.configuracionLocal = "N00S";
         }, {{"btnFacturar", "disabled"}}},
        {2, [](S& s) { s.configuracionLocal = "N00S"; }, {{"btnFacturar", "enabled"}}},
        {3, [](S& s) { s.regUsrPar.setNum(U::BOTON_REDUCIR, 1); }, {{"btnReducirRenglon", "disabled"}}},
        {4, [](S& s) { s.regUsrPar.setNum(U::BOTON_REPETIR, 1); }, {{"btnRepetirRenglon", "disabled"}}},
        {5, [](S& s) { s.regUsrPar.setNum(U::BOTON_REPETIR_ULTIMO, 1); }, {{"BtnRepetirProducto", "disabled"}}},
        {6, [](S& s) { s.regUsrPar.setNum(U::BOTON_OPCIONES, 1); }, {{"btnOpciones", "disabled"}}},
        {7, [](S& s) { s.reg07Par.setNum(C::PRECUENTA, 1); s.regUsrPar.setNum(U::PRECUENTA, 1); },
         {{"BtnPrecuenta", "enabled"}}},
        {7, [](S& s) { s.reg07Par.setNum(C::PRECUENTA, 1); }, {{"BtnPrecuenta", "disabled"}}},
        {7, [](S& s) { s.regUsrPar.setNum(U::PRECUENTA, 1); }, {{"BtnPrecuenta", "disabled"}}},
        {8, [](S& s) { s.regUsrPar.setNum(U::NO_BUSCA_CODIGO, 1); },
         {{"btnConsultar", "disabled"}, {"txtProducto", "readonly"}}},
        {8, [](S&) {}, {{"btnConsultar", "enabled"}, {"txtProducto", "editable"}}},
        {9, [](S& s) { s.regEmpPar.setNum(E::BOTON_PRECIOS, 1); }, {{"btnPrecios", "enabled"}}},
        {9, [](S&) {}, {{"btnPrecios", "disabled"}}},
        {10, [](S& s) { s.regUsrPar.setNum(U::NO_ENVIA_COMANDAS, 1); }, {{"btnEnviarComandas", "disabled"}}},
        {11, [](S& s) { s.regEmpPar.setNum(E::DECRETO_2602, 1); }, {{"btnIva", "shown"}}},
        {11, [](S&) {}, {{"btnIva", "hidden"}}},
        {12, [](S& s) { s.regUsrPar.setNum(U::OCULTA_TOTALES, 1); s.regEmpPar.setNum(E::BOTON_PRECIOS, 1); },
         {{"lblSubtotal", "hidden"}, {"lblIva", "hidden"}, {"lblPorcentaje", "hidden"},
          {"lblTotal", "hidden"}, {"lblVR", "hidden"}, {"btnPrecios", "hidden"}, {"btnPrecios", "enabled"}}},
        {12, [](S&) {}, {{"lblTotal", "shown"}, {"btnPrecios", "shown"}}},
        {13, [](S& s) { s.regUsrPar.setNum(U::CANTIDAD_AGRUPAR, 1); },
         {{"btnCantidad", "disabled"}, {"btnAgruparPedido", "disabled"}}},
    };
    for (const RuleCase& rc : cases) {
        ScreenFixture f;
        // Must come before the opening, which is when the rules are applied to the controls.
        rc.set(f.session);
        Form* s = f.open();
        ASSERT_NE(s, nullptr);
        for (const auto& [control, want] : rc.states)
            EXPECT_EQ(stateOf(s->c(control), want), want) << "rule " << rc.rule << " " << control;
    }
    // Ties the number of rules to this table: a rule added or dropped fails here until the cases
    // are looked at again.
    EXPECT_EQ(orderScreenRules().size(), 13u);
}

// ---- buttons, keys and the screens they open ----------------------------

struct KeyCase {
    const char* what;
    int key;
    bool ctrl;
    std::function<void(Session&)> set;
    // Empty when the key must do nothing, which is how disabled and hidden buttons are told from
    // working ones.
    std::vector<std::string> opened;   // by the key, in order
    bool closes;
};

TEST(OrderScreenKeys, FunctionKeysPressTheirEnabledButtons) {
    using S = Session;
    // Turns the number printed on the key into the key code, so F(11) is F11; Ctrl is passed
    // separately.
    const auto F = keys::functionKey;
    const std::vector<KeyCase> cases = {
        {"F11 price check", F(11), false, [](S& s) { s.regEmpPar.setNum(E::BOTON_PRECIOS, 1); },
         {"FRMCONSULTAPRECIOS"}, false},
        {"F11 on a disabled price button", F(11), false, [](S&) {}, {}, false},
        {"F11 on a price button hidden with the totals", F(11), false, [](S& s) {
             // The button is enabled but not visible here, and the key must not press it. Being
             // enabled is therefore not enough for a shortcut to work.
             s.regEmpPar.setNum(E::BOTON_PRECIOS, 1);
             s.regUsrPar.setNum(U::OCULTA_TOTALES, 1);
         }, {}, false},
        {"F12 is the price level's", F(12), false, [](S& s) {
             // The decree switch makes btnIva visible as well, so this case shows that F12 still
             // reaches only the price level button.
             s.regUsrPar.setNum(U::ESCOGER_PRECIO, 1);
             s.regEmpPar.setNum(E::DECRETO_2602, 1);
         }, {"FRMESCOGERPRECIO"}, false},
        {"F4 delete line with the right", F(4), false, [](S& s) { s.regUsrPar.setNum(U::ELIMINAR_RENGLON, 1); },
         {"FRMELIMINARRENGLON"}, false},
        {"F4 delete line at a cash box that lets the dialog decide", F(4), false,
         [](S& s) { s.reg07Par.setNum(C::AUTORIZA_ELIMINAR, 1); }, {"FRMELIMINARRENGLON"}, false},
        {"F4 delete line without the right asks a supervisor first", F(4), false, [](S&) {},
         {"FRMAUTORIZACION"}, false},
        {"F6 quantity", F(6), false, [](S&) {}, {"FRMCANTIDAD"}, false},
        {"F6 with quantity and grouping withheld", F(6), false,
         [](S& s) { s.regUsrPar.setNum(U::CANTIDAD_AGRUPAR, 1); }, {}, false},
        {"F7 customer data", F(7), false, [](S&) {}, {"FRMDATOSCLIENTE"}, false},
        {"F2 back to the tables", F(2), false, [](S&) {}, {}, true},
        {"Ctrl+F4 split with the right", F(4), true, [](S& s) { s.regUsrPar.setNum(U::DIVIDIR_MESA, 1); },
         {"FRMSILLAS"}, true},
        {"Ctrl+F4 split refused", F(4), true, [](S&) {}, {"FRMAUTORIZACION"}, false},
        {"Ctrl+F5 move products", F(5), true, [](S& s) { s.regUsrPar.setNum(U::MUDAR_PRODUCTO, 1); },
         {"FRMMUDARPRODUCTOMESA"}, true},
        {"Ctrl+F6 move table", F(6), true, [](S& s) { s.regUsrPar.setNum(U::MUDAR_MESA, 1); },
         {"FRMMUDARMESA"}, true},
        {"Ctrl+F8 reduce needs the delete right at 1", F(8), true,
         [](S& s) { s.regUsrPar.setNum(U::ELIMINAR_RENGLON, 2); }, {"FRMAUTORIZACION"}, false},
        {"Ctrl+F8 reduce", F(8), true, [](S& s) { s.regUsrPar.setNum(U::ELIMINAR_RENGLON, 1); },
         {"FRMREDUCIRRENGLON"}, false},
        {"Ctrl+F9 options", F(9), true, [](S&) {}, {"FRMOPCIONESADICIONALES"}, false},
        {"Ctrl+F9 options withheld", F(9), true, [](S& s) { s.regUsrPar.setNum(U::BOTON_OPCIONES, 1); }, {},
         false},
        {"Ctrl+F11 reference value", F(11), true, [](S&) {}, {"FRMVR"}, false},
        {"Ctrl+F12 discount where the cash box allows it", F(12), true,
         [](S& s) { s.reg07Par.setNum(C::DESCUENTO, 1); }, {"FRMDESCUENTOTOTAL"}, false},
        {"Ctrl+F12 discount elsewhere does nothing", F(12), true, [](S&) {}, {}, false},
    };
    for (const KeyCase& kc : cases) {
        ScreenFixture f;
        kc.set(f.session);
        f.open();
        f.host.key(kc.key, kc.ctrl);
        EXPECT_EQ(f.opened(), kc.opened) << kc.what;
        EXPECT_EQ(f.host.find("FRMPEDIDOS") == nullptr, kc.closes) << kc.what;
        // The focus can only be checked while the screen exists. It has to be back in the product
        // box after every key, even one that did nothing, so that the next code can be typed at
        // once.
        if (!kc.closes) {
            EXPECT_EQ(f.screen().focused()->name(), "txtProducto") << kc.what;
        }
    }
}

// Every button that hands over to another screen: the right that frees the
// user (and the value that does), the supervisor asked for otherwise, the
// screen opened, whether the order is shown again afterwards (on every road,
// a refusal too) and whether the order screen closes behind it. The price
// level and delete buttons open their screens for this cash box
// (CAJA-LECTURA) with no supervisor left from before (USUARIO-QUE-AUTORIZA).
struct HandOverCase {
    const char* button;
    std::function<void(Session&)> set;
    bool supervisorSaysYes;
    std::vector<std::string> opened;
    std::string operation;   // asked of the supervisor; "" when nobody was asked
    // Checked by the row count of the order list, using a line written to the store without the
    // screen's knowledge.
    bool redisplays;
    bool closes;
    // When set, the screen must be opened with the supervisor's name blank; otherwise a name left
    // from before is passed on unchanged.
    bool forThisCashBox = false;
};

TEST(OrderScreenHandOver, EveryButtonOpensItsScreenBehindItsRight) {
    using S = Session;
    const auto none = [](S&) {};
    // The returned function keeps a reference to the field, not a copy. That works because the
    // fields passed in are layout constants at namespace scope, which outlive the cases; a
    // temporary would leave it dangling.
    const auto flag = [](const Field& right, int value) {
        return [&right, value](S& s) { s.regUsrPar.setNum(right, value); };
    };
    const auto cashBox = [](const Field& sw) { return [&sw](S& s) { s.reg07Par.setNum(sw, 1); }; };
    const std::string AUT = "FRMAUTORIZACION";
    const bool YES = true, NO = false;
    // The value that frees the user differs by right. Reducing needs ELIMINAR_RENGLON at exactly
    // 1, while splitting accepts 2 as well, and OPCIONES asks for a supervisor at 0 but not at 2.
    // A refusal lists only FRMAUTORIZACION, and the screen then stays open even for operations
    // that would otherwise close it.
    const std::vector<HandOverCase> cases = {
        // button, set, supervisor, opened, operation, redisplays, closes, for this cash box
        {"btnPrecios", [](S& s) { s.regEmpPar.setNum(E::BOTON_PRECIOS, 1); }, NO, {"FRMCONSULTAPRECIOS"}, "", false, false},
        {"btnReducirRenglon", flag(U::ELIMINAR_RENGLON, 1), NO, {"FRMREDUCIRRENGLON"}, "", true, false},
        {"btnReducirRenglon", flag(U::ELIMINAR_RENGLON, 2), YES, {AUT, "FRMREDUCIRRENGLON"}, "ELIMINAR RENGLON", true, false},
        {"btnReducirRenglon", none, NO, {AUT}, "ELIMINAR RENGLON", true, false},
        {"btnAbrirGaveta", flag(U::DIVIDIR_MESA, 2), NO, {"FRMSILLAS"}, "", false, true},
        {"btnAbrirGaveta", none, YES, {AUT, "FRMSILLAS"}, "DIVIDIR MESA", false, true},
        {"btnAbrirGaveta", none, NO, {AUT}, "DIVIDIR MESA", false, false},
        {"btnMudarProducto", flag(U::MUDAR_PRODUCTO, 1), NO, {"FRMMUDARPRODUCTOMESA"}, "", false, true},
        {"btnMudarProducto", none, YES, {AUT, "FRMMUDARPRODUCTOMESA"}, "MUDAR PRODUCTO", false, true},
        {"btnMudarProducto", none, NO, {AUT}, "MUDAR PRODUCTO", false, false},
        {"BtnMudarMesa", flag(U::MUDAR_MESA, 1), NO, {"FRMMUDARMESA"}, "", false, true},
        {"BtnMudarMesa", none, YES, {AUT, "FRMMUDARMESA"}, "MUDAR MESA", false, true},
        {"BtnMudarMesa", none, NO, {AUT}, "MUDAR MESA", false, false},
        {"btnEliminarRenglon", flag(U::ELIMINAR_RENGLON, 1), NO, {"FRMELIMINARRENGLON"}, "", true, false, true},
        {"btnEliminarRenglon", cashBox(C::AUTORIZA_ELIMINAR), NO, {"FRMELIMINARRENGLON"}, "", true, false, true},
        {"btnEliminarRenglon", [](S& s) {
             // At 2 the right overrides the cash box switch. With the right left as it was,
             // AUTORIZA_ELIMINAR opens the delete dialog directly, but here the supervisor is
             // asked first all the same.
             s.regUsrPar.setNum(U::ELIMINAR_RENGLON, 2);
             s.reg07Par.setNum(C::AUTORIZA_ELIMINAR, 1);
         }, YES, {AUT, "FRMELIMINARRENGLON"}, "ELIMINAR RENGLON", true, false, true},
        {"btnEliminarRenglon", none, NO, {AUT}, "ELIMINAR RENGLON", true, false, true},
        {"btnNroPrecio", flag(U::ESCOGER_PRECIO, 1), NO, {"FRMESCOGERPRECIO"}, "", true, false, true},
        {"btnNroPrecio", flag(U::ESCOGER_PRECIO, 2), YES, {AUT, "FRMESCOGERPRECIO"}, "ESCOGER PRECIO", true, false, true},
        {"btnNroPrecio", none, NO, {AUT}, "ESCOGER PRECIO", true, false, true},
        {"btnVr", flag(U::OPCIONES, 2), NO, {"FRMVR"}, "", true, false},
        {"btnVr", flag(U::OPCIONES, 0), YES, {AUT, "FRMVR"}, "OPCIONES", true, false},
        {"btnVr", flag(U::OPCIONES, 0), NO, {AUT}, "OPCIONES", true, false},
        {"btnDescuento", cashBox(C::DESCUENTO), NO, {"FRMDESCUENTOTOTAL"}, "", true, false},
        {"btnDescuento", none, NO, {}, "", false, false},
        {"btnOpciones", none, NO, {"FRMOPCIONESADICIONALES"}, "", false, false},
        {"btnOpciones", flag(U::OPCIONES, 0), YES, {AUT, "FRMOPCIONESADICIONALES"}, "OPCIONES", false, false},
        {"btnOpciones", flag(U::OPCIONES, 0), NO, {AUT}, "OPCIONES", false, false},
        {"btnAgruparPedido", none, NO, {AUT}, "AGRUPAR", false, false},
        {"btnCantidad", none, NO, {"FRMCANTIDAD"}, "", false, false},
        {"BtnDatosCliente", none, NO, {"FRMDATOSCLIENTE"}, "", false, false},
        {"btnConsultar", none, NO, {"FRMCONSULTAPRODUCTOS"}, "", false, false},
        {"btnRepetirRenglon", none, NO, {"FRMREPETIRRENGLON"}, "", true, false},
    };
    for (const HandOverCase& hc : cases) {
        const std::string what = std::string(hc.button) + (hc.supervisorSaysYes ? ", supervisor yes" : "");
        // Only the supervisor's answer is scripted; the other screens just open and close. The
        // answer refers to the current case, which lives as long as the fixture built from it.
        ScreenFixture f({{AUT, [&hc](Form& a) { a.answer<AuthorizationCall>().granted = hc.supervisorSaysYes; }}});
        hc.set(f.session);
        // Stands for a name left over from an earlier authorization, so that clearing it and
        // leaving it can be told apart.
        f.session.usuarioQueAutoriza = "PEDRO";
        f.open();
        // A line that reaches the order behind the screen's back, as a
        // dialog's would: only a redisplay lists it.
        Record line(layout::PEDIDOS_R::def);
        // The line carries its table in two fields, and both are set to 01 so that it belongs to
        // the order on the screen.
        for (const Field* table : {&layout::PEDIDOS_R::MESA, &layout::PEDIDOS_R::MESA_RENGLON}) line.setText(*table, "01");
        line.setText(layout::PEDIDOS_R::HORA_RENGLON, "12000000");
        line.setNum(layout::PEDIDOS_R::RENGLON, 1);
        line.setText(layout::PEDIDOS_R::DESCRIPCION, "DEL DIALOGO");
        floortest::put(*f.store, line);
        f.host.click(hc.button);
        EXPECT_EQ(f.opened(), hc.opened) << what;
        const auto& seen = f.standIns->opened;
        if (!hc.operation.empty()) {
            ASSERT_FALSE(seen.empty()) << what;
            // When a supervisor is asked, that screen must be the first one opened, so entry 0 is
            // the authorization. Its operation text is padded to the field's 60 characters, and
            // the expected text has to be padded likewise.
            EXPECT_EQ(seen[0].request<AuthorizationCall>().operation.str(), padRight(hc.operation, 60)) << what;
        } else {
            EXPECT_TRUE(std::none_of(seen.begin(), seen.end(), [&](const auto& o) { return o.form == AUT; })) << what;
        }
        for (const auto& o : seen) {
            if (o.form == "FRMELIMINARRENGLON") {
                EXPECT_EQ(o.request<DeleteLineCall>().cashBox.str(), "01") << what;
                EXPECT_EQ(o.request<DeleteLineCall>().table.code.trimmed(), "01") << what;
            }
            if (o.form == "FRMESCOGERPRECIO") {
                EXPECT_EQ(o.request<PriceLevelCall>().level, 1) << what;
            }
            // The name is a fixed field of 30 characters, so a cleared one compares equal to 30
            // blanks and not to an empty string. The check covers the supervisor's screen too, so
            // the clearing has to happen before that opens.
            EXPECT_EQ(o.usuarioQueAutoriza, padRight(hc.forThisCashBox ? "" : "PEDRO", 30)) << what << " " << o.form;
        }
        EXPECT_TRUE(f.host.messages.empty()) << what;
        EXPECT_EQ(f.host.find("FRMPEDIDOS") == nullptr, hc.closes) << what;
        // A closed screen has no list or focus left to look at.
        if (hc.closes) continue;
        // The list was empty at the opening. One row means that the order was read again after the
        // click; zero means that the extra line went unnoticed.
        EXPECT_EQ(f.screen().c("ListViewPedido").rowCount(), hc.redisplays ? 1 : 0) << what;
        // A click that does nothing leaves the focus where the click put it.
        if (!hc.opened.empty()) {
            EXPECT_EQ(f.screen().focused()->name(), "txtProducto") << what;
        }
    }
}

// ---- leaving -------------------------------------------------------------

// The options menu closes the order screen only when it cancelled the order;
// it is given the order's table and waiter.
TEST(OrderScreenLeave, TheOptionsMenuLeavesTheScreenOpenUnlessTheOrderWasCancelled) {
    // Uses an ordinary cash box, where a cancelled order really ends the screen instead of
    // starting another sale.
    for (const bool cancelled : {false, true}) {
        ScreenFixture f({{"FRMOPCIONESADICIONALES", StandIns::answering<OptionsCall>(
                                                        [cancelled](OptionsCall::Answer& a) { a.orderCancelled = cancelled; })}});
        f.open();
        f.host.click("btnOpciones");
        EXPECT_EQ(f.host.find("FRMPEDIDOS") == nullptr, cancelled) << cancelled;
        const auto& asked = f.standIns->opened.at(0).request<OptionsCall>();
        EXPECT_EQ(asked.origin, OptionsCall::Origin::Order);
        EXPECT_EQ(asked.table.code.trimmed(), "01");
        EXPECT_EQ(asked.table.table->trimmed(layout::MESAS::CODIGO), "01");
        EXPECT_EQ(asked.waiter.str(), "007");
    }
}

// The table operations are given the order's table, waiter and dining
// area; the one that leaves another area shown has it answered.
TEST(OrderScreenHandOver, TableOperationsGetTheOrderAndTheirAreaIsAnswered) {
    // The last field is the area the order screen must answer with. The request gives area 3 in
    // every case, but the expected answers are 0, 0 and 4: the area comes from the operation, and
    // the given one is not echoed.
    struct Case { const char* button; const char* form; StandIns::Answer answer; int area; };
    const Case cases[] = {
        {"btnAbrirGaveta", "FRMSILLAS", StandIns::answering<SeatCountCall>(), 0},
        {"btnMudarProducto", "FRMMUDARPRODUCTOMESA",
         StandIns::answering<MoveProductsChoiceCall>([](MoveProductsChoiceCall::Answer& a) { a.area = 0; }), 0},
        {"BtnMudarMesa", "FRMMUDARMESA",
         StandIns::answering<MoveOrderCall>([](MoveOrderCall::Answer& a) { a.area = 4; }), 4},
    };
    for (const Case& c : cases) {
        ScreenFixture f({{c.form, c.answer}});
        f.session.regUsrPar.setNum(U::DIVIDIR_MESA, 1);
        f.session.regUsrPar.setNum(U::MUDAR_PRODUCTO, 1);
        f.session.regUsrPar.setNum(U::MUDAR_MESA, 1);
        f.request.area = 3;
        f.open();
        f.host.click(c.button);
        ASSERT_EQ(f.opened(), std::vector<std::string>{c.form}) << c.button;
        const testing::OpenedScreen& o = f.standIns->opened[0];
        // A generic lambda, because the three requests are different types that share only the
        // names of the members checked here.
        const auto check = [&](const auto& r) {
            EXPECT_EQ(r.table.code.trimmed(), "01") << c.button;
            EXPECT_EQ(r.table.table->trimmed(M::CODIGO), "01") << c.button;
            EXPECT_EQ(r.waiter.str(), "007") << c.button;
        };
        if (std::string_view(c.form) == "FRMSILLAS") check(o.request<SeatCountCall>());
        if (std::string_view(c.form) == "FRMMUDARPRODUCTOMESA") {
            check(o.request<MoveProductsChoiceCall>());
            // The area is checked for the two move screens only; the seat count is checked just
            // for table and waiter.
            EXPECT_EQ(o.request<MoveProductsChoiceCall>().area, 3);
        }
        if (std::string_view(c.form) == "FRMMUDARMESA") {
            check(o.request<MoveOrderCall>());
            EXPECT_EQ(o.request<MoveOrderCall>().area, 3);
        }
        // The answer means something only once the call has ended, so this is asserted before the
        // area is read.
        ASSERT_TRUE(f.call->done()) << c.button;
        EXPECT_EQ(f.call->answer().area, c.area) << c.button;
    }
}

// The change of a payment made while the screen is open (MONTO-VUELTO-LEC)
// stands until a listing after it clears it; a screen that never listed (a
// refused table) leaves it as it was. The waiter the options menu changed
// is the order's from then on.
TEST(OrderScreenLeave, TheChangeAndTheWaiterFollowTheOptionsMenu) {
    struct Case { const char* what; bool discount; const char* waiter; const char* change; const char* shown; };
    const Case cases[] = {
        {"change kept", false, "", "12.50", "7"},
        {"a listing after it clears it", true, "", "0.00", "7"},
        {"another waiter, listed again", false, "012", "0.00", "12"},
    };
    const SharedItem& change = *sharedItem("MONTO-VUELTO-LEC");
    for (const Case& c : cases) {
        ScreenFixture f({{"FRMOPCIONESADICIONALES", StandIns::Answer([&c, &change](Form& menu) {
                              // The payment is written while the menu is open, so whatever the
                              // order screen does on the menu's return decides whether it
                              // survives.
                              writeValue(menu.rt().session(), change, "12.50");   // a payment under the menu
                              OptionsCall::Answer& a = menu.answer<OptionsCall>();
                              a.discountApplied = c.discount;
                              // Only a non-empty waiter in the case counts as a change. With 012
                              // the label becomes 12 and the order is listed again, which sets the
                              // change back from 12.50 to 0.00.
                              a.waiterChanged = *c.waiter != 0;
                              if (*c.waiter) a.waiter = c.waiter;   // the menu's answer: the request's unless changed
                          })}});
        f.open();
        f.host.click("btnOpciones");
        EXPECT_EQ(f.screen().c("lblMesonero").caption, c.shown) << c.what;
        f.host.click("btnOpciones");
        EXPECT_EQ(f.standIns->opened.at(1).request<OptionsCall>().waiter.trimmed(), *c.waiter ? c.waiter : "007")
            << c.what;
        f.host.click("BtnMesas");
        ASSERT_TRUE(f.call->done()) << c.what;
        EXPECT_EQ(valueOf(f.session, change), c.change) << c.what;
    }
    // The refused half: the change is 30 before the opening, and another connection holds table
    // 01. The screen closes without having listed anything, so the amount is still there, read
    // back with two decimals as 30.00.
    ScreenFixture refused;
    writeValue(refused.session, change, "30");
    auto holder = refused.store->connect(layout::BLOQUEO::def);
    holder->open(OpenMode::InputOutput);
    Record r(layout::BLOQUEO::def);
    r.setText(layout::BLOQUEO::MESA, "01");
    holder->read(r);
    refused.open();
    refused.host.answer(MsgAnswer::Ok);
    ASSERT_TRUE(refused.call->done());
    EXPECT_EQ(valueOf(refused.session, change), "30.00");
}

TEST(OrderScreenLeave, EscapeAtAnOrdinaryCashBoxClosesAndSendsTheTickets) {
    ScreenFixture f;
    addMenu(f);
    f.open();
    // The line gives the order an amount; an empty order closes without sending any tickets.
    enter(f, "CAFE");
    f.host.key(keys::Escape);
    EXPECT_EQ(f.host.find("FRMPEDIDOS"), nullptr);
    EXPECT_EQ(f.opened(), (std::vector<std::string>{"FRMIMPRIMIRCOMANDA", "FRMIMPRIMIRCOMANDA2"}));
    for (const auto& o : f.standIns->opened) {
        const auto& tickets = o.request<KitchenTicketsCall>();
        EXPECT_EQ(tickets.source, KitchenTicketsCall::Source::Order);
        EXPECT_EQ(tickets.cashBox.str(), "01");
        EXPECT_EQ(tickets.table.code.trimmed(), "01");
    }
}

// Both roads out are tried, the Escape key and the button. The question defaults to No, and
// answering No leaves the screen open, so the second attempt starts from the same screen.
TEST(OrderScreenLeave, QuickSaleAsksOrNeedsASupervisor) {
    {
        ScreenFixture f;
        f.session.reg07Par.setNum(C::CAJA_RAPIDA, 1);
        f.open();
        f.host.key(keys::Escape);
        ASSERT_NE(f.host.pendingMessage(), nullptr);
        EXPECT_EQ(f.host.pendingMessage()->text, "Desea Salir del Sistema?");
        EXPECT_EQ(f.host.pendingMessage()->defaultAnswer, MsgAnswer::No);
        f.host.answer(MsgAnswer::No);
        EXPECT_NE(f.host.find("FRMPEDIDOS"), nullptr);
        f.host.click("btnSalir");
        f.host.answer(MsgAnswer::Yes);
        EXPECT_EQ(f.host.find("FRMPEDIDOS"), nullptr);
    }
    {
        ScreenFixture f({{"FRMAUTORIZACION", grantAuthorization}});
        f.session.reg07Par.setNum(C::CAJA_RAPIDA, 1);
        // Without the right the supervisor's grant takes the place of the question: no message may
        // appear, and the screen closes straight after the grant.
        f.session.regUsrPar.setNum(U::SALIR_PEDIDO, 0);
        f.open();
        f.host.key(keys::Escape);
        EXPECT_TRUE(f.host.messages.empty());
        EXPECT_EQ(f.standIns->opened.at(0).request<AuthorizationCall>().operation.str(), padRight("SALIR PEDIDO", 60));
        EXPECT_EQ(f.host.find("FRMPEDIDOS"), nullptr);
    }
}

TEST(OrderScreenLeave, TicketsFollowTheTakeAwayAndClientFirmRules) {
    // The last field says whether a product is entered before closing. It is true unless a case
    // turns it off, which only the case without an amount does.
    struct Case { const char* what; std::function<void(ScreenFixture&)> set; std::vector<std::string> opened; bool line = true; };
    const std::vector<Case> cases = {
        {"no amount, no tickets", [](ScreenFixture&) {}, {}, false},
        {"take-away table without the company's switch",
         [](ScreenFixture& f) {
             f.request.table.table->setNum(M::PARA_LLEVAR, 1);
         }, {}},
        {"take-away table with it",
         [](ScreenFixture& f) {
             // With a take-away table the company's own switch decides: the same table without it
             // sends nothing, as the case before shows.
             f.request.table.table->setNum(M::PARA_LLEVAR, 1);
             f.session.regEmpPar.setNum(E::IMPRIME_COMANDAS, 1);
         }, {"FRMIMPRIMIRCOMANDA", "FRMIMPRIMIRCOMANDA2"}},
        {"four-printer tickets", [](ScreenFixture& f) {
             f.session.regEmpPar.setNum(E::COMANDA_CUATRO_IMPRESORAS, 1);
         }, {"FRMIMPRIMIRCOMANDA"}},
        {"the client firm", [](ScreenFixture& f) {
             f.session.regEmpPar.setText(E::NOMBRE, "LA VELA MORENA, C.A.");
         }, {"FRMIMPRIMIRCOMANDA"}},
        {"a name that only begins like the client firm's", [](ScreenFixture& f) {
             // The name has to match as a whole. With the extra ending the usual two ticket
             // screens open instead of one.
             f.session.regEmpPar.setText(E::NOMBRE, "LA VELA MORENA, C.A. II");
         }, {"FRMIMPRIMIRCOMANDA", "FRMIMPRIMIRCOMANDA2"}},
    };
    for (const Case& c : cases) {
        ScreenFixture f;
        addMenu(f);
        c.set(f);
        f.open();
        if (c.line) enter(f, "CAFE");
        // Closes the window directly instead of through a button, so the tickets must hang on the
        // closing itself and not on one command.
        f.host.closeWindow();
        EXPECT_EQ(f.opened(), c.opened) << c.what;
    }
}

// ---- the idle close ------------------------------------------------------

TEST(OrderScreenIdle, ClosesOnlyWhenSwitchedOnWithSeconds) {
    // Seconds become milliseconds, so 90 gives 90000. Zero seconds leaves an interval of 60000 but
    // does not start the timer. The switch counts only at 1: with 2 the interval is set to 30000
    // and the timer stays off.
    struct Case { int automatic, seconds; bool runs; int interval; };
    for (const Case c : {Case{1, 90, true, 90000}, Case{0, 90, false, 90000}, Case{1, 0, false, 60000},
                         Case{2, 30, false, 30000}}) {
        ScreenFixture f;
        addMenu(f);
        f.session.regEmpPar.setNum(E::CIERRE_AUTOMATICO_PEDIDO, c.automatic);
        f.session.regEmpPar.setNum(E::SEGUNDOS_CIERRE_PEDIDO, c.seconds);
        Form* s = f.open();
        enter(f, "CAFE");
        EXPECT_EQ(s->c("Timer").interval, c.interval);
        EXPECT_EQ(s->c("Timer").enabled, c.runs);
        // The tick reports whether the timer was running, so a stopped one returns false and the
        // screen stays open.
        EXPECT_EQ(f.host.tick("Timer"), c.runs);
        EXPECT_EQ(f.host.find("FRMPEDIDOS") == nullptr, c.runs);
        if (c.runs) {
            // The idle close goes the same way as leaving by hand: the entered line still reaches
            // the kitchen.
            EXPECT_EQ(f.opened().front(), "FRMIMPRIMIRCOMANDA");
        }
    }
}

TEST(OrderScreenIdle, StopsWhileTheFocusIsAway) {
    ScreenFixture f;
    f.session.regEmpPar.setNum(E::CIERRE_AUTOMATICO_PEDIDO, 1);
    f.session.regEmpPar.setNum(E::SEGUNDOS_CIERRE_PEDIDO, 90);
    Form* s = f.open();
    // Moving to the list stops the timer, so the screen cannot close on someone working there;
    // returning to the product box starts it again.
    f.host.focus("ListViewPedido");
    EXPECT_FALSE(s->c("Timer").enabled);
    EXPECT_FALSE(f.host.tick("Timer"));
    f.host.focus("txtProducto");
    EXPECT_TRUE(s->c("Timer").enabled);
}

} // namespace
} // namespace ludramek

namespace ludramek {
namespace {

// Another workstation holds the table, then its program dies: the table is
// free at once.
TEST(OrderScreenLock, FreedWhenTheHoldersProcessDies) {
    screentest::ScreenFixture f;
    // Read before the fork, so that the child can open the same folder through a store of its own.
    const auto folder = f.store->folder();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // A second connection in this process could not show what the death of a process does to the
    // lock, so a real child takes the part of the other workstation.
    const pid_t holder = fork();
    if (holder == 0) {
        auto theirs = Store::openFolder(folder);
        auto locks = theirs->connect(layout::BLOQUEO::def);
        locks->open(OpenMode::InputOutput);
        Record r(layout::BLOQUEO::def);
        r.setText(layout::BLOQUEO::MESA, "01");
        locks->read(r);
        // The byte is sent only after the read that takes the lock. _exit ends the child without
        // running the exit handlers and destructors it copied from the test program.
        if (write(ready[1], "x", 1) != 1) _exit(1);
        // Keeps the child alive, and with it the hold, until the parent kills it.
        for (;;) pause();
    }
    char c;
    // Blocks until the child has reported. Opening earlier would race with it, and the screen
    // might get the table first.
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    f.open();
    ASSERT_NE(f.host.pendingMessage(), nullptr);
    EXPECT_EQ(f.host.pendingMessage()->text, "Mesa bloqueada por otra estación!");
    f.host.answer(MsgAnswer::Ok);
    // SIGKILL cannot be caught, so the child gets no chance to close its files; the hold must go
    // with the process itself.
    kill(holder, SIGKILL);
    // Waits until the child is really gone and collects its exit status. Without it the next
    // opening could still find the table held.
    waitpid(holder, nullptr, 0);
    EXPECT_NE(f.open(), nullptr);
    // The 99 now comes from the reopened screen, which has taken over the table that the dead
    // process held.
    EXPECT_EQ(otherReads(*f.store, "01"), "99");
}

} // namespace
} // namespace ludramek
