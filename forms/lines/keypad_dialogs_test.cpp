/*
 * Drives the keypad dialogs through a headless host and checks what they answer or leave in the
 * store. A CallUnderTest opens a dialog with a request; the test then types, clicks or presses
 * keys and reads the answer once the dialog has closed. The reduce-line tests write an order first
 * and read the table's lines back, since that dialog changes the store itself. Each case gets its
 * own Fixture, so no setting or order carries over to the next.
 */
#include "data/layouts/empresas.h"
#include "data/layouts/usuarios.h"
#include "app/calls/lines.h"
#include "forms/lines/keypad_dialog.h"
#include "forms/testing/calls.h"
#include "forms/testing/order_lines.h"
#include "forms/testing/store_faults.h"
#include "forms/testing/fixture.h"
#include <gtest/gtest.h>

namespace ludramek {
namespace {

using namespace linestest;
using testing::CallUnderTest;
using testing::Fixture;

// One text typed into the box, with the answer expected for it; the quantity is compared as text
// with three decimals.
struct QuantityCase {
    const char* typed;
    const char* quantity;
    bool add;              // the dialog adds the line
};

class QuantityDialogAccept : public ::testing::TestWithParam<QuantityCase> {};

TEST_P(QuantityDialogAccept, AnswersTheQuantityOfTheNextLine) {
    const QuantityCase& c = GetParam();
    Fixture f;
    // The caller's 7.000 matches no expected quantity, so a dialog that left the request's value
    // in place would fail on every row.
    CallUnderTest<QuantityCall> call(f, {.quantity = Decimal(7000, 3)});
    f.host.type("txtCantidad", c.typed);
    f.host.click("btnAceptar");
    EXPECT_TRUE(f.host.openForms().empty());
    EXPECT_EQ(call.answer().quantity.get().withScale(3).toString(), c.quantity);
    EXPECT_EQ(call.answer().add, c.add);
    EXPECT_FALSE(call.answer().withoutService);
}

// The blank box is the one row that adds no line; a typed "0" also answers 1.000 but adds it.
// Extra decimals are cut, so "2,3456" gives 2.345 and "0,0004" becomes zero and then 1.000. The
// limit of 999 is inclusive: "999,000" stands while "999,001" falls back to 1.000. Two commas or a
// sign make no number for keypadNumber and end as 1.000 as well.
INSTANTIATE_TEST_SUITE_P(
    Typed, QuantityDialogAccept,
    ::testing::Values(QuantityCase{"", "1.000", false}, QuantityCase{"0", "1.000", true},
                      QuantityCase{"1,5", "1.500", true}, QuantityCase{"2,3456", "2.345", true},
                      QuantityCase{"0,0004", "1.000", true}, QuantityCase{"999", "999.000", true},
                      QuantityCase{"999,000", "999.000", true}, QuantityCase{"999,001", "1.000", true},
                      QuantityCase{"1500", "1.000", true}, QuantityCase{"1,2,3", "1.000", true},
                      QuantityCase{"-5", "1.000", true}));

TEST(QuantityDialog, KeypadOneKeyExitAndServiceChargeButton) {
    // One key accepts at once under the company's switch: "3" is 3, "0" and
    // "," alone give 1, and the product is still added.
    for (auto [key, quantity] : {std::pair{3, "3.000"}, {10, "1.000"}, {11, "1.000"}}) {
        Fixture f;
        f.session.regEmpPar.setNum(layout::EMPRESAS::CANTIDAD_UNA_TECLA, 1);
        CallUnderTest<QuantityCall> call(f, {});
        // No click on Aceptar follows: the key press alone has to close the dialog.
        f.host.click("btnAcceso", key);
        EXPECT_TRUE(f.host.openForms().empty()) << key;
        EXPECT_EQ(call.answer().quantity.get().withScale(3).toString(), quantity) << key;
        EXPECT_TRUE(call.answer().add) << key;
    }
    {   // Keys build the number; Enter only moves to Aceptar.
        Fixture f;
        CallUnderTest<QuantityCall> call(f, {});
        // Key 11 is the comma, so these three presses write "2,5".
        for (int k : {2, 11, 5}) f.host.click("btnAcceso", k);
        f.host.key(keys::Enter);
        ASSERT_EQ(f.host.openForms(), std::vector<std::string>{"FRMCANTIDAD"});
        EXPECT_EQ(f.host.top()->c("txtCantidad").text, "2,5");
        EXPECT_EQ(f.host.top()->focused()->name(), "btnAceptar");
        // The focus now rests on Aceptar, so this second Enter presses it and closes the dialog.
        f.host.key(keys::Enter);
        EXPECT_EQ(call.answer().quantity.get().withScale(3).toString(), "2.500");
    }
    {   // "Quitar %" keeps the quantity the dialog found; a user with 2 sees it.
        Fixture f;
        f.session.regUsrPar.setNum(layout::USUARIOS::QUITAR_PORCENTAJE, 2);
        CallUnderTest<QuantityCall> call(f, {.quantity = Decimal(7000, 3)});
        // Puts a 4 in the box, so that the 7.000 expected below can come from the request and not
        // from what was keyed.
        f.host.click("btnAcceso", 4);
        ASSERT_TRUE(f.host.top()->c("btnQuitarPorcentaje").visible);
        f.host.click("btnQuitarPorcentaje");
        EXPECT_TRUE(call.answer().withoutService);
        EXPECT_TRUE(call.answer().add);
        EXPECT_EQ(call.answer().quantity.get().withScale(3).toString(), "7.000");
    }
    {   // Hidden at 0; exit answers 1 and no line.
        Fixture f;
        CallUnderTest<QuantityCall> call(f, {.quantity = Decimal(7000, 3)});
        EXPECT_FALSE(f.host.top()->c("btnQuitarPorcentaje").visible);
        // With 7 from the caller and 4 in the box, the expected 1.000 shows that exit takes
        // neither.
        f.host.click("btnAcceso", 4);
        f.host.click("btnSalir");
        EXPECT_EQ(call.answer().quantity.get().withScale(3).toString(), "1.000");
        EXPECT_FALSE(call.answer().add);
    }
    {   // The window's close box leaves the caller's quantity and adds the line.
        Fixture f;
        CallUnderTest<QuantityCall> call(f, {.quantity = Decimal(7000, 3)});
        // The keyed 4 must be dropped here too, but unlike exit this road keeps the caller's
        // 7.000.
        f.host.click("btnAcceso", 4);
        f.host.closeWindow();
        EXPECT_EQ(call.answer().quantity.get().withScale(3).toString(), "7.000");
        EXPECT_TRUE(call.answer().add);
    }
}

// A point alone works as the decimal sign here, although keypadNumber by itself reads "12.50" as
// zero. A point and a comma together, as in "1.234,5", give 0.00, and "9,999" is cut to 9.99, not
// rounded to 10.00.
TEST(PriceDialog, PointOrCommaCutToCentsAndExitKeepsTheCallersZero) {
    for (auto [typed, price] : {std::pair{"12,50", "12.50"}, {"12.50", "12.50"}, {"9,999", "9.99"},
                                {"1.234,5", "0.00"}, {"", "0.00"}}) {
        Fixture f;
        CallUnderTest<PriceCall> call(f, {});
        f.host.type("txtPrecio", typed);
        f.host.click("btnAceptar");
        EXPECT_EQ(call.answer().price.get().withScale(2).toString(), price) << typed;
    }
    Fixture f;
    CallUnderTest<PriceCall> call(f, {});
    // This dialog's digit keys are named btnPrecio, not btnAcceso. The 1,5 they write must not
    // reach the answer, because the dialog is left by Salir.
    for (int k : {1, 11, 5}) f.host.click("btnPrecio", k);
    EXPECT_EQ(f.host.top()->c("txtPrecio").text, "1,5");
    f.host.click("btnSalir");
    EXPECT_TRUE(call.answer().price.get().isZero());
}

TEST(KeypadEditing, WorkingPositionsBackspaceAndClear) {
    Fixture f;
    CallUnderTest<RepeatLineCall> call(f, {});
    // Presses 1 to 9 and then 1, 2, 3, 4; the thirteenth press, the last 4, finds all 12 positions
    // taken and writes nothing.
    for (int i = 0; i < 13; ++i) f.host.click("btnAcceso", 1 + i % 9);
    EXPECT_EQ(f.host.top()->c("txtRenglon").text, "123456789123");   // 12 working positions
    f.host.click("btnBorrar");
    EXPECT_EQ(f.host.top()->c("txtRenglon").text, "12345678912");
    EXPECT_EQ(f.host.top()->focused()->name(), "txtRenglon");
    f.host.click("btnBorrarTodo");
    // Backspace on an already empty box must leave it empty.
    f.host.click("btnBorrar");
    EXPECT_EQ(f.host.top()->c("txtRenglon").text, "");
    // Key 10 is "0", so the box holds 1005: the keys may go past the three characters a keyboard
    // can type in this dialog.
    for (int k : {1, 10, 10, 5}) f.host.click("btnAcceso", k);
    f.host.click("btnAceptar");
    EXPECT_EQ(call.answer().line, 5);   // 1005: the last three digits
}

// Both roads give 0 but by different code: accepting a blank box sets it, while exit closes
// without touching the answer.
TEST(RepeatLineDialog, BlankBoxAndExitAnswerNoLine) {
    for (const char* how : {"accept", "exit"}) {
        Fixture f;
        CallUnderTest<RepeatLineCall> call(f, {});
        f.host.click(std::string(how) == "accept" ? "btnAceptar" : "btnSalir");
        EXPECT_EQ(call.answer().line, 0) << how;
    }
}

// The order line as stored, the line number typed, and the line expected afterwards; a null
// message means that no message may appear.
struct ReduceCase {
    const char* quantity;
    const char* price;
    const char* typed;
    const char* quantityAfter;
    const char* amountAfter;
    const char* message;
};

class ReduceLineDialog : public ::testing::TestWithParam<ReduceCase> {};

TEST_P(ReduceLineDialog, TakesOneUnitOffTheLine) {
    const ReduceCase& c = GetParam();
    Fixture f;
    writeOrder(f, "10", {{.number = 1}, {.number = 2, .quantity = c.quantity, .price = c.price}});
    // Queued before the click because a message would open while the click is being handled; the
    // rows without a message leave it unused.
    f.host.answerNext(MsgAnswer::Ok);
    CallUnderTest<ReduceLineCall> call(f, {.table = "10"});
    f.host.type("txtRenglon", c.typed);
    f.host.click("btnAceptar");
    EXPECT_TRUE(f.host.openForms().empty());
    // Index 1 is line number 2, read back even when another number was typed, to show that it
    // stayed as it was.
    const Record line = tableLines(f, "10")[1];
    EXPECT_EQ(line.num(PR::CANTIDAD).toString(), c.quantityAfter);
    EXPECT_EQ(line.num(PR::SUBTOTAL).toString(), c.amountAfter);
    std::vector<std::string> shown;
    for (const auto& m : f.host.messages) shown.push_back(m.text);
    EXPECT_EQ(shown, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ReduceLineDialog,
    ::testing::Values(ReduceCase{"3.000", "2.50", "2", "2.000", "5.00", nullptr},
                      ReduceCase{"2.500", "0.99", "2", "1.500", "1.48", nullptr},
                      ReduceCase{"1.000", "2.50", "2", "1.000", "2.50", nullptr},
                      ReduceCase{"0.500", "2.50", "2", "0.500", "1.25", nullptr},
                      ReduceCase{"3.000", "2.50", "7", "3.000", "7.50", "Renglón no existe!"}));

// The line's rewrite refused: a store fault is told by its cause and what
// was kept, any other failure as the dialog always said; the line stays as
// it was.
TEST(ReduceLineFaults, ARefusedRewriteSaysWhy) {
    // Held outside the lambdas because the set-up returns a reference to it; the fixture must
    // outlive that lambda until the last check has run.
    std::unique_ptr<Fixture> f;
    testing::expectEachTellsItsFault(
        {{StoreFault::DiskFull, "Problemas con PEDIDOS-R: el disco está lleno! No se cambió nada."},
         {StoreFault::NoServer, "Problemas con PEDIDOS-R: sin conexión con el servidor de datos! No se cambió nada."},
         {StoreFault::Damaged, "Problemas al actualizar renglón!"}},
        1,
        [&]() -> Fixture& {
            f = std::make_unique<Fixture>();
            writeOrder(*f, "10", {{.number = 1}, {.number = 2, .quantity = "3.000", .price = "2.50"}});
            return *f;
        },
        [](Fixture& f, Runtime& rt) {
            // The call runs on the Runtime handed to this lambda, so CallUnderTest is not used
            // here.
            f.host.start([&rt] { rt.call<ReduceLineCall>({.table = "10"}); });
            f.host.type("txtRenglon", "2");
            f.host.click("btnAceptar");
        },
        [](Fixture& f) { EXPECT_EQ(tableLines(f, "10")[1].num(PR::CANTIDAD).toString(), "3.000"); });
}

} // namespace
} // namespace ludramek
