// The order screen with real line entry: the product box, the keypad and bar
// codes, repeating lines, the touch panel's groups and the customer display.
#include "app/calls/common.h"
#include "app/calls/lines.h"
#include "data/layouts/pedidos_r.h"
#include "data/lineseq.h"
#include "data/layouts/productos.h"
#include "data/layouts/tasasiva.h"
#include "forms/orders/testing/order_screen_fixture.h"
#include "forms/orders/product_box.h"
#include <gtest/gtest.h>

namespace ludramek {
namespace {

using namespace screentest;
namespace E = layout::EMPRESAS;
namespace PR = layout::PEDIDOS_R;

// The table's lines as "number product quantity".
std::vector<std::string> linesOf(Fixture& f) {
    // Each row keeps its number beside its text so that the sort below goes by number. Sorted as
    // text, "10 CAFE 1.000" would come before "2 CAFE 1.000".
    std::vector<std::pair<long long, std::string>> rows;
    for (const Record& r : f.all(PR::def))
        rows.push_back({r.num(PR::RENGLON).toInt(), std::to_string(r.num(PR::RENGLON).toInt()) + " " +
                                                        std::string(r.trimmed(PR::PRODUCTO)) + " " +
                                                        r.num(PR::CANTIDAD).toString()});
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> out;
    for (auto& [n, text] : rows) out.push_back(text);
    return out;
}

// Splits each code under three company names and compares the product, the text shown and the
// weight. In "2000123012508" the characters 8 to 12 are 01250, which must come out as 1.250. The
// client firm's layout takes the product from characters 2 to 6, so the same bar code gives
// product 00012 there and 123 elsewhere, while both show 123.
TEST(ProductBox, BarCodeLayouts) {
    struct Case { const char* what; const char* company; std::string code; std::string product; std::string shown; std::optional<long long> weight; };
    const std::string client = "PARRILLA EL FOGON SABANERO DE TOBIAS C.A.";
    // An empty company leaves the name unset, "C" stands for the client firm and "c" for a name
    // that merely begins like it. The weight is in thousandths, and an empty one means that no
    // quantity may come back.
    const std::vector<Case> cases = {
        {"ordinary code", "", "CAFE", "CAFE", "CAFE", {}},
        {"general bar code: product and weight", "", "2000123012508", "123", "123", 1250},
        {"twelve characters are no bar code", "", "200012301250", "200012301250", "200012301250", {}},
        {"another prefix", "", "9000123012508", "9000123012508", "9000123012508", {}},
        {"a weight that is not five digits", "", "20001231,2508", "20001231,2508", "20001231,2508", {}},
        {"client firm, its own layout", "C", "212345XXXXXZ", "12345", "212345XXXXXZ", {}},
        {"client firm, its layout with a 13th character", "C", "212345X012507", "12345", "45X", 1250},
        {"client firm, the general layout", "C", "2000123012508", "00012", "123", 1250},
        {"a name only like the client firm's", "c", "212345XXXXXZ", "212345XXXXXZ", "212345XXXXXZ", {}},
    };
    for (const Case& c : cases) {
        // A new session for each case keeps one case's company name from reaching the next.
        Session s;
        s.regEmpPar.setText(E::PREFIJO_BARRA, "2");
        if (std::string(c.company) == "C") s.regEmpPar.setText(E::NOMBRE, client);
        // The longer name must not pass for the client firm's: a comparison by prefix would split
        // this code as 12345.
        if (std::string(c.company) == "c") s.regEmpPar.setText(E::NOMBRE, client + " II");
        const SplitCode split = splitProductCode(s, c.code);
        EXPECT_EQ(split.product, c.product) << c.what;
        EXPECT_EQ(split.shown, c.shown) << c.what;
        // Presence is compared first because the quantity is dereferenced below; a mismatch here
        // ends the whole test, with the remaining cases not run.
        ASSERT_EQ(split.quantity.has_value(), c.weight.has_value()) << c.what;
        if (c.weight) {
            EXPECT_EQ(*split.quantity, Decimal(*c.weight, 3)) << c.what;
        }
    }
}

// Adds lines on two roads: a code typed and confirmed with Enter, and a bar code answered by the
// keypad that a click on the box opens. The keypad's answer needs no Enter of its own.
TEST(ProductBox, TypedCodesAndTheKeypadAddLines) {
    ScreenFixture f({{"FRMTECLADONUMERICO",
                      StandIns::answering<KeypadCall>([](KeypadCall::Answer& a) { a.code = "2000123012508"; })}});
    addMenu(f);
    f.session.regEmpPar.setText(E::PREFIJO_BARRA, "2");
    // Without this option the click on the box opens no keypad, as KeypadOnlyWhereTheCompanyUsesIt
    // checks.
    f.session.regEmpPar.setNum(E::TECLADO_NUMERICO, 1);
    Form* s = f.open();
    f.host.type("txtProducto", "CAFE");
    f.host.key(keys::Enter);
    EXPECT_EQ(s->c("txtProducto").text, "");
    f.host.click("txtProducto");
    EXPECT_EQ(linesOf(f), (std::vector<std::string>{"1 CAFE 1.000", "2 123 1.250"}));
    EXPECT_EQ(s->c("ListViewPedido").rowCount(), 2);
    enter(f, "CAFE");   // the weight was the bar code's line's only
    EXPECT_EQ(linesOf(f).back(), "3 CAFE 1.000");
    EXPECT_EQ(s->focused()->name(), "txtProducto");
}

// Enter on a code that is no product opens the look-up with the typed text. Its answer just fills
// the box, so a second Enter is needed before the line is written.
TEST(ProductBox, AnUnknownCodeOpensTheLookUp) {
    ScreenFixture f({{"FRMCONSULTAPRODUCTOS",
                      StandIns::answering<ProductLookupCall>([](ProductLookupCall::Answer& a) { a.code = "CAFE"; })}});
    addMenu(f);
    Form* s = f.open();
    f.host.type("txtProducto", "CAF");
    f.host.key(keys::Enter);
    const auto& asked = f.standIns->opened.at(0).request<ProductLookupCall>();
    EXPECT_TRUE(asked.typed);
    // The first three characters are enough here, whatever fills the rest of the field.
    EXPECT_EQ(asked.text.str().substr(0, 3), "CAF");
    EXPECT_EQ(s->c("txtProducto").text, "CAFE");
    EXPECT_TRUE(linesOf(f).empty());
    f.host.key(keys::Enter);
    EXPECT_EQ(linesOf(f), (std::vector<std::string>{"1 CAFE 1.000"}));
}

// A product chosen in the look-up and added; the look-up opened again and
// left by Escape in its search box brings no code back, so the next Enter
// adds nothing.
TEST(ProductBox, ALookUpLeftByEscapeBringsNoEarlierCodeBack) {
    ScreenFixture f;
    f.standIns.reset();   // the real product look-up, stand-ins for the rest
    std::map<std::string, StandIns::Answer> others;
    for (const std::string& name : kOpenedScreens)
        if (name != "FRMCONSULTAPRODUCTOS") others.emplace(name, nullptr);
    f.standIns = std::make_unique<StandIns>(std::move(others));
    addMenu(f);
    Form* s = f.open();
    f.host.type("txtProducto", "CAF");
    f.host.key(keys::Enter);
    ASSERT_EQ(f.host.top()->programName(), "FRMCONSULTAPRODUCTOS");
    f.host.rowClick("ListViewConsultaProductos", 1);
    EXPECT_EQ(s->c("txtProducto").text, "CAFE");
    f.host.key(keys::Enter);
    EXPECT_EQ(s->c("txtProducto").text, "");
    f.host.click("btnConsultar");
    ASSERT_EQ(f.host.top()->programName(), "FRMCONSULTAPRODUCTOS");
    // The search text is typed but no row is chosen, so Escape leaves the look-up without an
    // answer and lookUpProduct clears the box.
    f.host.type("txtBusqueda", "PARR");
    f.host.key(keys::Escape);
    ASSERT_EQ(f.host.top(), s);
    EXPECT_EQ(s->c("txtProducto").text, "");
    f.host.key(keys::Enter);
    EXPECT_EQ(linesOf(f), std::vector<std::string>{"1 CAFE 1.000"});
}

TEST(ProductBox, KeypadOnlyWhereTheCompanyUsesIt) {
    ScreenFixture f;
    addMenu(f);
    f.open();
    f.host.click("txtProducto");
    EXPECT_TRUE(f.opened().empty());
}

// The quantity button's answer waits for the next product; a refused product
// leaves it (and "Quitar %") for the next product of this screen; once the
// screen closes they never reach the first line of the next order taken.
TEST(ProductBox, APendingQuantityEndsWithTheScreen) {
    ScreenFixture f({{"FRMCANTIDAD", StandIns::answering<QuantityCall>([](QuantityCall::Answer& a) {
                          a.quantity = Decimal(2500, 3);
                          a.withoutService = true;
                      })}});
    addMenu(f);
    // A product for take-away tables alone, so that the table of this test refuses it and the
    // pending quantity has to survive a refusal.
    f.load(R"({"PRODUCTOS": [{"CODIGO": "ENVASE", "NOMBRE": "ENVASE", "GRUPO": "01", "SOLO-PARA-LLEVAR": 1,
                              "PRECIO1": "1.00", "SIN-CONTROL-EXISTENCIA": 1}]})");
    f.open();
    f.host.click("btnCantidad");
    // The dialog is asked with the quantity then in force, which defaults() sets to 1.000 at each
    // opening.
    EXPECT_EQ(f.standIns->opened.at(0).request<QuantityCall>().quantity, Decimal(1000, 3));
    enter(f, "ENVASE");
    ASSERT_NE(f.host.pendingMessage(), nullptr);
    EXPECT_EQ(f.host.pendingMessage()->text, "Producto sólo es para mesas de llevar!");
    f.host.answer(MsgAnswer::Ok);
    enter(f, "CAFE");
    EXPECT_EQ(linesOf(f), std::vector<std::string>{"1 CAFE 2.500"});
    // The asterisk before the description shows that "Quitar %" waited along with the quantity.
    EXPECT_EQ(f.all(PR::def).at(0).trimmed(PR::DESCRIPCION), "* CAFE");
    // A second 2.500 is left pending and Escape closes the screen before any product takes it up.
    f.host.click("btnCantidad");
    f.host.key(keys::Escape);
    ASSERT_EQ(f.host.find("FRMPEDIDOS"), nullptr);
    f.open();
    enter(f, "CAFE");
    EXPECT_EQ(linesOf(f), (std::vector<std::string>{"1 CAFE 2.500", "2 CAFE 1.000"}));
    EXPECT_EQ(f.all(PR::def).at(1).trimmed(PR::DESCRIPCION), "CAFE");
}

// Follows the refusal: with no weight read, weighNextLine returns false and leaves the quantity as
// it was, the message is shown and no line is written.
TEST(OrderScale, AWeighedProductTakesTheScalesWeightOrIsRefused) {
    ScreenFixture f;
    addMenu(f);
    f.session.reg07Par.setNum(layout::CAJAS::BALANZA, 1);
    f.session.reg07Par.setText(layout::CAJAS::CAJA, "04");   // no scale for this cash box
    f.open();
    f.host.type("txtProducto", "QUESO");
    f.host.key(keys::Enter);
    ASSERT_NE(f.host.pendingMessage(), nullptr);
    EXPECT_EQ(f.host.pendingMessage()->text, "Balanza no entrega peso!");
    f.host.answer(MsgAnswer::Ok);
    EXPECT_TRUE(linesOf(f).empty());
}

// ---- repeating lines -----------------------------------------------------

struct RepeatCase {
    const char* what;
    int option;                      // EMPRESAS.OPCION-RENGLON
    int number;                      // typed in FRMREPETIRRENGLON; 0 = the repeat-last button
    std::vector<std::string> added;  // lines after the first four
    // The text expected after the button, or empty where the case expects none; an unknown number
    // is told in line mode but passes silently in group mode.
    std::string message;
};

TEST(RepeatLines, ByNumberAndLast) {
    const std::vector<RepeatCase> cases = {
        {"one line by number", 0, 1, {"5 123 2.500"}, ""},
        {"a group by number", 1, 1, {"5 123 2.500", "6 SALSA 1.000", "7 SALSA 1.000"}, ""},
        {"a class-1 line starts no group", 1, 2, {}, ""},
        {"no such line", 0, 9, {}, "Renglón no existe!"},
        {"no such line in group mode", 1, 9, {}, ""},
        {"the last line", 0, 0, {"5 CAFE 1.000"}, ""},
        {"the last group", 1, 0, {"5 CAFE 1.000"}, ""},
    };
    for (const RepeatCase& c : cases) {
        int number = c.number;
        ScreenFixture f({{"FRMREPETIRRENGLON",
                          StandIns::answering<RepeatLineCall>([&number](RepeatLineCall::Answer& a) { a.line = number; })},
                         {"FRMCANTIDAD", StandIns::answering<QuantityCall>(
                                             [](QuantityCall::Answer& a) { a.quantity = Decimal(2500, 3); })}});
        addMenu(f);
        f.session.regEmpPar.setNum(E::OPCION_RENGLON, c.option);
        f.open();
        f.host.click("btnCantidad");
        f.host.type("txtProducto", "123");
        f.host.key(keys::Enter);
        for (const char* code : {"SALSA", "SALSA", "CAFE"}) {
            f.host.type("txtProducto", code);
            f.host.key(keys::Enter);
        }
        // The added lines are taken from begin() + 4 below, which needs at least four lines to
        // exist.
        ASSERT_EQ(linesOf(f).size(), 4u) << c.what;
        f.host.click(c.number ? "btnRepetirRenglon" : "BtnRepetirProducto");
        if (!c.message.empty()) {
            ASSERT_NE(f.host.pendingMessage(), nullptr) << c.what;
            EXPECT_EQ(f.host.pendingMessage()->text, c.message) << c.what;
            EXPECT_EQ(f.host.pendingMessage()->icon, MsgIcon::None) << c.what;
            f.host.answer(MsgAnswer::Ok);
        }
        const auto lines = linesOf(f);
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, lines.end()), c.added) << c.what;
        EXPECT_EQ(f.screen().focused()->name(), "txtProducto") << c.what;
    }
}

// A group whose first line cannot be added again stops at the lines the
// order held when the button was pressed.
TEST(RepeatLines, AGroupRunNeverFeedsOnItsOwnCopies) {
    ScreenFixture f({{"FRMREPETIRRENGLON",
                      StandIns::answering<RepeatLineCall>([](RepeatLineCall::Answer& a) { a.line = 1; })}});
    addMenu(f);
    f.session.regEmpPar.setNum(E::OPCION_RENGLON, 1);
    f.open();
    for (const char* code : {"123", "SALSA"}) {
        f.host.type("txtProducto", code);
        f.host.key(keys::Enter);
    }
    // Changes the state of product 123 after its line was written, so the line stays in the order
    // but its copy is refused.
    floortest::put(*f.store, [&] {
        Record p = *f.read(layout::PRODUCTOS::def, "123");
        p.setNum(layout::PRODUCTOS::ESTADO, 1);
        return p;
    }());
    f.host.click("btnRepetirRenglon");
    while (f.host.pendingMessage()) f.host.answer(MsgAnswer::Ok);
    EXPECT_EQ(linesOf(f), (std::vector<std::string>{"1 123 1.000", "2 SALSA 1.000", "3 SALSA 1.000"}));
}

// ---- the customer display --------------------------------------------------

TEST(OrderPoleDisplay, EachLineAndTheMessages) {
    ScreenFixture f;
    addMenu(f);
    f.session.reg07Par.setNum(layout::CAJAS::VISOR, 1);
    f.session.reg07Par.setNum(layout::CAJAS::VISOR_RENGLONES, 0);
    // The folder must exist before the display's text file can be written into it.
    std::filesystem::create_directories(*f.paths.resolve("C:\\CONFIGKOVRA"));
    f.open();
    // Opening alone runs the greeting's two programs, before any product is entered.
    EXPECT_EQ(f.commands.lines, (std::vector<std::string>{"RVISOR.BAT", "MENSAJE.BAT"}));
    f.host.type("txtProducto", "CAFE");
    f.host.key(keys::Enter);
    f.host.type("txtProducto", "123");
    f.host.key(keys::Enter);
    const auto lines = readLines(*f.paths.resolve("C:\\CONFIGKOVRA\\VISOR.TXT"), 40);
    // One line after two products: the second product's text has replaced the first's.
    ASSERT_TRUE(lines && lines->size() == 1);
    EXPECT_EQ(lines->front(), padRight("(  12,00)      11,60PARRILLA", 40));
    // Closing the screen runs the message again through closedEvent. The last two commands are
    // compared because the entered lines may have run programs in between.
    f.host.click("BtnMesas");
    EXPECT_EQ(std::vector<std::string>(f.commands.lines.end() - 2, f.commands.lines.end()),
              (std::vector<std::string>{"RVISOR.BAT", "MENSAJE.BAT"}));
}

} // namespace
} // namespace ludramek
