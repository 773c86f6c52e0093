/*
 * Drives the product keypad through a headless host and checks the code it answers. The fixture
 * opens the form through a call under test, the tests press, type or close the window, and the
 * answer is read from the call, which remains once the form is gone. Answers are compared at their
 * full 15 characters, trailing blanks included, while the box holds the text without padding.
 */
#include "forms/common/keypad.h"

#include "data/text1252.h"
#include "forms/common/key_box.h"
#include "forms/testing/calls.h"
#include "forms/testing/fixture.h"
#include <gtest/gtest.h>
#include <optional>

namespace ludramek {
namespace {

constexpr const char* kForm = "FRMTECLADONUMERICO";

TEST(KeypadEditing, CountOfNonBlankCharactersGivesThePosition) {
    const struct {
        const char* text;
        const char* appended;    // after the digit 7
        const char* corrected;
    } cases[] = {
        {"", "7", ""},
        {"123", "1237", "12"},
        {"12 4", "12 7", "12 4"},   // the count is 3: the 4 is overwritten, position 3 is blank already
        {"123456789012345", "123456789012345", "12345678901234"},   // full: nothing added
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(keyWithDigit(c.text, '7', 15), padRight(c.appended, 15));
        EXPECT_EQ(keyCorrected(c.text, 15), padRight(c.corrected, 15));
    }
}

class KeypadTest : public ::testing::Test {
protected:
    // emplace discards the previous call, so one test can open the form several times.
    void open() { call.emplace(fx, KeypadCall::Request{}); }
    bool isOpen() const { return fx.host.find(kForm) != nullptr; }
    std::string box() const { return fx.host.top()->c("txtCodigo").text; }
    std::string code() const { return call->answer().code.str(); }
    testing::Fixture fx;
    std::optional<testing::CallUnderTest<KeypadCall>> call;
};

TEST_F(KeypadTest, AceptarAnswersTheCodeAsItStands) {
    open();
    // Index 10 is the 0 key; the leading zeros must survive, as the code is text and not a number.
    for (int key : {10, 10, 1, 2}) fx.host.click("btnAcceso", key);
    EXPECT_EQ(box(), "0012");
    fx.host.click("btnAceptar");
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(code(), "0012           ");
}

TEST_F(KeypadTest, LeavingWithoutAcceptingAnswersNoCode) {
    const struct {
        const char* how;
        std::function<void(HeadlessHost&)> leave;
    } cases[] = {
        {"Salir", [](HeadlessHost& h) { h.click("btnSalir"); }},
        {"Escape in the box", [](HeadlessHost& h) { h.key(keys::Escape); }},
        {"window close box", [](HeadlessHost& h) { h.closeWindow(); }},
        {"Borrar Todo then Aceptar", [](HeadlessHost& h) {
             h.click("btnBorrarTodo");
             h.click("btnAceptar");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        open();
        // Text is typed first, so that the blanks expected below show it was dropped, not merely
        // that nothing was entered.
        fx.host.type("txtCodigo", "123");
        c.leave(fx.host);
        EXPECT_FALSE(isOpen());
        EXPECT_EQ(code(), std::string(15, ' '));
    }
}

TEST_F(KeypadTest, FifteenDigitsFillTheCode) {
    open();
    // The presses give 1 to 9 and then 1 to 7; the sixteenth, the 7, finds the code full and is
    // dropped.
    for (int i = 0; i < 16; ++i) fx.host.click("btnAcceso", 1 + i % 9);
    EXPECT_EQ(box(), "123456789123456");
    fx.host.click("btnBorrar");
    EXPECT_EQ(box(), "12345678912345");
    EXPECT_EQ(fx.host.top()->c("txtCodigo").def().maxLength, 15);
}

TEST_F(KeypadTest, EnterInTheBoxGoesToAceptarAndAcceptsOnce) {
    open();
    fx.host.type("txtCodigo", "777");
    fx.host.key(keys::Enter);
    ASSERT_TRUE(isOpen());
    EXPECT_EQ(fx.host.top()->focused()->name(), "btnAceptar");
    EXPECT_FALSE(call->done());
    // The first Enter only moved the focus; this one, on "Aceptar", closes the form with the code.
    fx.host.key(keys::Enter);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(code(), "777            ");
}

} // namespace
} // namespace ludramek
