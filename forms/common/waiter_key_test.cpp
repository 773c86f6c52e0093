/*
 * Drives the waiter key dialog through a simulated host: open() starts the call for a waiter, the
 * tests type or click, and the answer, the open form and the last message are compared. Message
 * boxes have to be answered through settle() before the outcome is read.
 */
#include "forms/common/waiter_key.h"

#include "data/layouts/mesoneros.h"
#include "forms/testing/calls.h"
#include "forms/testing/fixture.h"
#include <gtest/gtest.h>
#include <optional>

namespace ludramek {
namespace {

constexpr const char* kForm = "FRMAUTORIZACIONMESONERO";

class WaiterKeyTest : public ::testing::Test {
protected:
    // The five waiters pair state with key: active with and without one, deactivated with and
    // without one, and 005 with a lower-case letter to test case. Each test gets a fresh fixture,
    // so nothing carries over.
    WaiterKeyTest() {
        fx.load(R"({"MESONEROS": [
            {"ESTADO": "0", "CODIGO": "001", "NOMBRE": "ANA", "CLAVE": "1234"},
            {"ESTADO": "0", "CODIGO": "002", "NOMBRE": "LUIS", "CLAVE": ""},
            {"ESTADO": "1", "CODIGO": "003", "NOMBRE": "PEDRO", "CLAVE": ""},
            {"ESTADO": "1", "CODIGO": "004", "NOMBRE": "RITA", "CLAVE": "4444"},
            {"ESTADO": "0", "CODIGO": "005", "NOMBRE": "JUAN", "CLAVE": "abc1"}
        ]})");
    }

    // The caller's side of the handshake: the waiter asked for.
    void open(const char* waiter) {
        // Emplacing ends the call of an earlier open(), so one test can open the dialog many
        // times. Waiter 003 gets a message while opening, hence the settle() right after.
        call.emplace(fx, WaiterKeyCall::Request{.waiter = waiter});
        settle();
    }
    bool accepted() const { return call->answer().accepted; }
    void settle() {
        while (fx.host.pendingMessage()) fx.host.answer(MsgAnswer::Ok);
    }
    bool isOpen() const { return fx.host.find(kForm) != nullptr; }
    // An empty text stands for no message, which lets the table of cases use "" for a silent
    // success.
    std::string lastMessage() const {
        return fx.host.messages.empty() ? "" : fx.host.messages.back().text;
    }

    testing::Fixture fx;
    std::optional<testing::CallUnderTest<WaiterKeyCall>> call;
};

TEST_F(WaiterKeyTest, WaiterWithoutKeyIsAnsweredAtOnce) {
    open("002");
    EXPECT_FALSE(isOpen());
    EXPECT_TRUE(accepted());
    EXPECT_TRUE(fx.host.messages.empty());
}

TEST_F(WaiterKeyTest, DeactivatedWaiterWithoutKeyIsNeverAuthorized) {
    open("003");
    EXPECT_FALSE(isOpen());
    EXPECT_FALSE(accepted());
    EXPECT_EQ(lastMessage(), "Mesonero no existe!");
}

TEST_F(WaiterKeyTest, OneTryDecidesAndCloses) {
    const struct {
        const char* waiter;
        const char* typed;
        bool accepted;
        const char* message;   // "" none
    } cases[] = {
        {"001", "1234", true, ""},
        {"001", "1235", false, "Clave mesonero incorrecta!"},
        {"001", "", false, "Clave mesonero incorrecta!"},        // empty box never matches a key
        {"001", " 1234", false, "Clave mesonero incorrecta!"},   // a leading blank counts
        {"005", "ABC1", false, "Clave mesonero incorrecta!"},    // case counts
        {"005", "abc1", true, ""},
        {"004", "4444", false, "Mesonero no existe!"},           // deactivated, right key
        {"009", "1234", false, "Mesonero no existe!"},           // not in the file
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.waiter) + " typed '" + c.typed + "'");
        // Without clearing, a silent success would still see the message of the case before it.
        fx.host.messages.clear();
        open(c.waiter);
        // The dialog opens even for 004 and 009, which can't succeed: the refusal comes after a
        // key has been tried.
        ASSERT_TRUE(isOpen());
        fx.host.type("txtClave", c.typed);
        fx.host.key(keys::Enter);
        settle();
        EXPECT_FALSE(isOpen());
        EXPECT_EQ(accepted(), c.accepted);
        EXPECT_EQ(lastMessage(), c.message);
    }
}

TEST_F(WaiterKeyTest, KeypadBuildsTheKeyAndAceptarChecksIt) {
    open("001");
    for (int digit : {1, 2, 3, 5}) fx.host.click("btnAcceso", digit);
    fx.host.click("btnBorrar");             // Corregir: takes the 5 back
    fx.host.click("btnAcceso", 4);
    EXPECT_EQ(fx.host.top()->c("txtClave").text, "1234");
    fx.host.click("btnAceptar");
    EXPECT_FALSE(isOpen());
    EXPECT_TRUE(accepted());
}

TEST_F(WaiterKeyTest, KeyBoxIsMaskedAndHoldsTwelveCharacters) {
    open("001");
    const Control& box = fx.host.top()->c("txtClave");
    EXPECT_TRUE(box.def().password);
    EXPECT_EQ(box.def().maxLength, 12);
    // Index 10 is the zero key. Thirteen presses leave twelve zeros, so the last one is dropped.
    for (int i = 0; i < 13; ++i) fx.host.click("btnAcceso", 10);
    EXPECT_EQ(fx.host.top()->c("txtClave").text, "000000000000");
    fx.host.click("btnBorrarTodo");
    EXPECT_EQ(fx.host.top()->c("txtClave").text, "");
}

TEST_F(WaiterKeyTest, EscapeDoesNothingAndSalirLeavesNo) {
    open("001");
    // The right key is in the box, so the refusal below shows that Salir leaves without checking
    // it.
    fx.host.type("txtClave", "1234");
    fx.host.key(keys::Escape);
    EXPECT_TRUE(isOpen());
    fx.host.click("btnSalir");
    EXPECT_FALSE(isOpen());
    EXPECT_FALSE(accepted());
    EXPECT_TRUE(fx.host.messages.empty());
}

} // namespace
} // namespace ludramek
