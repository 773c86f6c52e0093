/*
 * Checks the key editing on plain strings, then through the keypad's buttons on a running log-in
 * form, down to a typed key that opens the next screen.
 */
#include "forms/testing/access.h"
#include "forms/common/key_box.h"

namespace ludramek::accesstest {
namespace {

TEST(KeyEditing, PositionsComeFromTheCountOfNonBlankCharacters) {
    EXPECT_EQ(keyWithDigit("", '7'), "7" + std::string(11, ' '));
    EXPECT_EQ(keyWithDigit("123456789012", '5'), "123456789012");
    // A key typed with an inner blank is edited after the count, not after its end.
    EXPECT_EQ(keyWithDigit("1 2", '5'), "1 5" + std::string(9, ' '));
    EXPECT_EQ(keyCorrected("1 2"), "1 2" + std::string(9, ' '));   // position 2 is already blank
    EXPECT_EQ(keyCorrected("123"), "12" + std::string(10, ' '));
    EXPECT_EQ(keyCorrected(""), std::string(12, ' '));
}

TEST_F(AccessTest, KeypadEditsTheMaskedKeyBox) {
    install();
    start();
    Control& box = fx.host.top()->c("txtClave");
    EXPECT_TRUE(box.def().password);
    for (int i : {1, 2, 3}) fx.host.click("btnAcceso", i);
    fx.host.click("btnBorrar");
    EXPECT_EQ(box.text, "12");
    EXPECT_EQ(fx.host.top()->focused()->name(), "txtClave");

    // The indexes run 10, 9 and so on to 1, then 10, 9, 8, and 10 types 0. After "12" the first
    // ten presses fill the twelve positions; the last three add nothing.
    for (int i = 0; i < 13; ++i) fx.host.click("btnAcceso", 10 - i % 10);
    EXPECT_EQ(box.text, "120987654321");

    fx.host.click("btnBorrarTodo");
    EXPECT_EQ(box.text, "");
    // Correcting and clearing an empty box must leave it empty and still give it the focus.
    fx.host.click("btnBorrar");
    fx.host.click("btnBorrarTodo");
    EXPECT_EQ(box.text, "");
    EXPECT_EQ(fx.host.top()->focused()->name(), "txtClave");
}

TEST_F(AccessTest, KeypadKeyLogsIn) {
    install();
    start();
    for (int i : {1, 2, 3, 4}) fx.host.click("btnAcceso", i);
    fx.host.click("btnAceptar");
    EXPECT_EQ(screens.names(), std::vector<std::string>{"FRMESCOGERMESA"});
}

} // namespace
} // namespace ludramek::accesstest
