#include "forms/tables/waiter_picker.h"
#include "app/calls/common.h"
#include "app/calls/orders.h"
#include "app/calls/tables.h"
#include "data/layouts/empresas.h"
#include "data/layouts/usuarios.h"
#include "forms/testing/calls.h"
#include "forms/testing/floor_records.h"
#include "forms/testing/fixture.h"
#include "forms/testing/stand_in_forms.h"
#include <gtest/gtest.h>

namespace ludramek {
namespace {

using namespace floortest;
using testing::CallUnderTest;
using testing::StandIns;
using testing::Fixture;
using ChoiceCall = CallUnderTest<WaiterChoiceCall>;
namespace E = layout::EMPRESAS;
namespace U = layout::USUARIOS;
namespace W = layout::MESONEROS;

// Stores the waiter as usual, then marks it deactivated by setting ESTADO to "1". The record is
// read back by its code before the rewrite, so that the name and key just written are kept and
// only the status changes.
void addInactiveWaiter(Store& st, const std::string& code, const std::string& name,
                       const std::string& key = "") {
    addWaiter(st, code, name, key);
    auto file = st.connect(W::def);
    file->open(OpenMode::InputOutput);
    Record r(W::def);
    r.setText(W::CODIGO, code);
    file->read(r);
    r.setText(W::ESTADO, "1");
    file->rewrite(r);
    file->close();
}

// The order screen, answering nothing.
StandIns::Answer anOrder() { return StandIns::answering<OrderCall>(); }

// Four waiters but three buttons: 002 is deactivated and gets none, so button 1 is 001, button 2
// is 003 and button 3 is 007. Only 003 has a key. The button numbers in the tests below rest on
// this.
void staff(Fixture& f) {
    addWaiter(*f.store, "001", "JUAN PEREZ");
    addInactiveWaiter(*f.store, "002", "PEDRO GIL");
    addWaiter(*f.store, "003", "ANA MARIA DE LOS RIOS", "4321");
    addWaiter(*f.store, "007", "LUIS");
}

TEST(WaiterChoice, ButtonsShowTheActiveWaitersInCodeOrder) {
    for (int withCode : {0, 1}) {
        SCOPED_TRACE(withCode ? "code on the button" : "name only");
        Fixture f;
        staff(f);
        // Set before the call, because opening the screen is what produces the captions checked
        // below.
        f.session.regEmpPar.setNum(E::CODIGO_EN_BOTON_MESONERO, withCode);
        ChoiceCall call(f, {});
        Form& form = *f.host.top();
        // Each word of the name takes its own line, so "ANA MARIA DE LOS RIOS" gives five lines,
        // or six with the code on top.
        const std::vector<std::string> want = withCode
            ? std::vector<std::string>{"001\nJUAN\nPEREZ", "003\nANA\nMARIA\nDE\nLOS\nRIOS", "007\nLUIS"}
            : std::vector<std::string>{"JUAN\nPEREZ", "ANA\nMARIA\nDE\nLOS\nRIOS", "LUIS"};
        // The fourth button exists but stays hidden, since only three waiters are active.
        for (int i = 1; i <= 4; ++i) {
            const Control& b = form.c("mesonero", i);
            EXPECT_EQ(b.visible, i <= 3) << i;
            if (i <= 3) { EXPECT_EQ(b.caption, want[size_t(i - 1)]); }
        }
        EXPECT_EQ(form.focused(), &form.c("txtMesonero"));
    }
}

TEST(WaiterChoice, FortyNineButtonsAndTheRestByCode) {
    Fixture f;
    for (int i = 1; i <= 60; ++i) {
        // Room for three digits and the terminating zero, which is enough for codes up to 999.
        char code[4];
        std::snprintf(code, sizeof code, "%03d", i);
        addWaiter(*f.store, code, "MESONERO " + std::to_string(i));
    }
    StandIns order({{"FRMPEDIDOS", anOrder()}});
    ChoiceCall call(f, {});
    EXPECT_TRUE(f.host.top()->c("mesonero", 49).visible);
    EXPECT_EQ(f.host.top()->c("mesonero", 49).caption, "MESONERO\n49");
    // Waiter 055 lies beyond the last button, 49, so only the code box reaches it here; "55" is
    // completed to three digits.
    f.host.type("txtMesonero", "55");
    f.host.key(keys::Enter);
    ASSERT_EQ(order.opened.size(), 1u);
    EXPECT_EQ(order.opened[0].request<OrderCall>().waiter.str(), "055");
}

// The order opened for the waiter gets the table and the dining area of the
// call, and what the order screen answers comes back.
TEST(WaiterChoice, TheOrdersAnswerComesBack) {
    Fixture f;
    staff(f);
    StandIns order({{"FRMPEDIDOS", StandIns::answering<OrderCall>([](OrderCall::Answer& a) { a.area = 3; })}});
    // The values differ on purpose from the results: waiter 001 goes in but 007 is tapped, and
    // area 2 goes in while the order screen answers 3. A value merely echoed back would therefore
    // fail the checks.
    WaiterChoiceCall::Request r{.waiter = "001", .area = 2};
    r.table.code = "05";
    r.table.table->setText(layout::MESAS::CODIGO, "05");
    ChoiceCall call(f, r);
    f.host.click("mesonero", 3);
    ASSERT_TRUE(call.done());
    ASSERT_EQ(order.opened.size(), 1u);
    const OrderCall::Request& sent = order.opened[0].request<OrderCall>();
    EXPECT_EQ(sent.waiter.str(), "007");
    EXPECT_EQ(sent.table.code.str(), padRight("05", 20));
    EXPECT_EQ(sent.table.table->text(layout::MESAS::CODIGO), padRight("05", 20));
    EXPECT_EQ(sent.area, 2);
    EXPECT_EQ(call.answer().area, 3);
}

// Which waiters ask for their key, and what the key dialog's answer leads to.
TEST(WaiterChoice, WaiterKeyDecidesWhetherTheOrderOpens) {
    struct Case {
        const char* name;
        int userAsks;           // USUARIOS.PIDE-CLAVE-MESONERO
        const char* waiter;
        bool keyAccepted;
        bool keyAsked, orderOpened;
    } cases[] = {
        {"waiter without a key", 1, "001", false, false, true},
        {"key asked and accepted", 1, "003", true, true, true},
        {"any digit but 0 asks", 2, "003", true, true, true},
        {"key refused", 1, "003", false, true, false},
        {"user never asked", 0, "003", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        staff(f);
        f.session.regUsrPar.setNum(U::PIDE_CLAVE_MESONERO, c.userAsks);
        StandIns screens({{"FRMPEDIDOS", anOrder()},
                          {"FRMAUTORIZACIONMESONERO", StandIns::answering<WaiterKeyCall>([&](WaiterKeyCall::Answer& a) {
                               a.accepted = c.keyAccepted;
                           })}});
        WaiterChoiceCall::Request r;
        r.table.code = "05";
        ChoiceCall call(f, r);
        // Waiter 003 sits on button 2, because the deactivated 002 has no button.
        f.host.click("mesonero", c.waiter == std::string("001") ? 1 : 2);

        std::vector<std::string> want;
        if (c.keyAsked) want.push_back("FRMAUTORIZACIONMESONERO");
        if (c.orderOpened) want.push_back("FRMPEDIDOS");
        EXPECT_EQ(screens.names(), want);
        if (c.keyAsked) {
            // The key dialog is the first screen opened when it appears, while the order is the
            // last one, hence the index 0 here and back() below.
            EXPECT_EQ(screens.opened[0].request<WaiterKeyCall>().waiter.str(), c.waiter);
        }
        if (c.orderOpened) {
            const OrderCall::Request& sent = screens.opened.back().request<OrderCall>();
            EXPECT_EQ(sent.waiter.str(), c.waiter);
            EXPECT_EQ(sent.table.code.str(), padRight("05", 20));
        }
        // The choice ends in each case, also after a refused key, where no order was opened.
        EXPECT_TRUE(call.done());
        EXPECT_TRUE(f.host.openForms().empty());
    }
}

TEST(WaiterChoice, MissingOrDeactivatedWaiterIsRefusedAndTheScreenStays) {
    struct Case { const char* typed; const char* code; } cases[] = {
        {"2", "002"},   // deactivated
        {"9", "009"},   // missing
        {"", "000"},    // an empty box looks up waiter 000
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Fixture f;
        staff(f);
        StandIns order({{"FRMPEDIDOS", anOrder()}});
        ChoiceCall call(f, {});
        // The empty case types nothing, so the box is tested exactly as the screen opened it.
        if (*c.typed) f.host.type("txtMesonero", c.typed);
        // The answer has to be waiting before Enter, which raises the message.
        f.host.answerNext(MsgAnswer::Ok);
        f.host.focus("txtMesonero");
        f.host.key(keys::Enter);
        ASSERT_EQ(f.host.messages.size(), 1u);
        EXPECT_EQ(f.host.messages[0].text, "Mesonero no existe o está desactivado!");
        EXPECT_EQ(f.host.messages[0].icon, MsgIcon::Exclamation);
        EXPECT_TRUE(order.opened.empty());
        ASSERT_EQ(f.host.openForms(), std::vector<std::string>{"FRMESCOGERMESONERO"});
        // The refused code is wiped, so the next attempt starts with an empty box.
        EXPECT_EQ(f.host.top()->c("txtMesonero").text, "");
        f.host.key(keys::Escape);   // the box has the focus again: Escape leaves
        EXPECT_TRUE(f.host.openForms().empty());
    }
}

TEST(WaiterChoice, LookUpOnlyFillsTheCodeBox) {
    Fixture f;
    staff(f);
    StandIns order({{"FRMPEDIDOS", anOrder()}});
    ChoiceCall call(f, {});

    f.host.click("btnConsultar");
    ASSERT_EQ(f.host.top()->programName(), "FRMCONSULTAMESONEROS");
    f.host.click("btnSalir");
    // Leaving the look-up without picking anyone puts a 0 in the box.
    EXPECT_EQ(f.host.top()->c("txtMesonero").text, "0");

    f.host.click("btnConsultar");
    // Row 4, though 007 is on button 3: the look-up also lists the deactivated 002.
    f.host.doubleClick("ListViewConsultaMesoneros", 4);   // waiter 7, edited "  7"
    EXPECT_EQ(f.host.top()->c("txtMesonero").text, "7");
    EXPECT_TRUE(order.opened.empty());

    // Picking a row filled the box without opening an order; it takes Enter to accept the waiter,
    // with 7 completed to 007.
    f.host.key(keys::Enter);
    ASSERT_EQ(order.opened.size(), 1u);
    EXPECT_EQ(order.opened[0].request<OrderCall>().waiter.str(), "007");
}

TEST(WaiterChoice, UserWithoutCodeSearchOnlyTouchesButtons) {
    Fixture f;
    staff(f);
    // With this setting the code box is read-only and the look-up disabled, so typing leaves the
    // box empty. Escape must still close the screen from the read-only box, as it is the box that
    // handles the key.
    f.session.regUsrPar.setNum(U::NO_BUSCA_CODIGO, 1);
    ChoiceCall call(f, {});
    Form& form = *f.host.top();
    EXPECT_FALSE(form.c("btnConsultar").enabled);
    EXPECT_TRUE(form.c("txtMesonero").readOnly);
    f.host.type("txtMesonero", "7");
    EXPECT_EQ(form.c("txtMesonero").text, "");
    f.host.key(keys::Escape);
    EXPECT_TRUE(f.host.openForms().empty());
}

TEST(WaiterChoice, CodeBoxAndLookUpConversions) {
    // The result is three digits: short codes get zeros on the left, a longer one keeps its last
    // three ("1234" gives "234"), and a blank in front counts as zero. Text without digits gives
    // "000", like an empty box.
    const std::pair<const char*, const char*> box[] = {
        {"7", "007"}, {"", "000"}, {"0", "000"}, {"123", "123"}, {"1234", "234"}, {" 12", "012"}, {"x", "000"}};
    for (const auto& [text, code] : box) EXPECT_EQ(codeBoxWaiter(text), code) << text;
    // Codes edited with leading blanks turn into plain numbers, and an all-blank one into 0.
    const std::pair<const char*, int> traido[] = {{"  7", 7}, {" 12", 12}, {"123", 123}, {"   ", 0}};
    for (const auto& [text, value] : traido) EXPECT_EQ(traidoValue(text), value) << text;
}

} // namespace
} // namespace ludramek
