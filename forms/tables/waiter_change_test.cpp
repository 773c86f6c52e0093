#include "app/calls/common.h"
#include "app/calls/orders.h"
#include "app/calls/tables.h"
#include "data/layouts/usuarios.h"
#include "forms/testing/calls.h"
#include "forms/testing/floor_records.h"
#include "forms/testing/fixture.h"
#include "forms/testing/stand_in_forms.h"
#include <gtest/gtest.h>

namespace ludramek {
namespace {

using namespace floortest;
using testing::StandIns;
using testing::Fixture;
namespace U = layout::USUARIOS;

constexpr auto kFromOrders = OptionsCall::Origin::Order;
constexpr auto kFromTables = OptionsCall::Origin::Tables;

struct ChangeRun {
    Fixture f;
    // Read when the key dialog answers, not when the run is built, so a test can still set it to
    // false after the constructor.
    bool keyAccepted = true;
    // The order screen leaves the floor map on area 2.
    StandIns screens{{{"FRMPEDIDOS", StandIns::answering<OrderCall>([](OrderCall::Answer& a) { a.area = 2; })},
                      {"FRMAUTORIZACIONMESONERO", StandIns::answering<WaiterKeyCall>([this](WaiterKeyCall::Answer& a) {
                           a.accepted = keyAccepted;
                       })}}};
    // Optional so that the screen opens only at the emplace in the constructor, once the waiters
    // and the user's setting are in place.
    std::optional<testing::CallUnderTest<WaiterChangeCall>> call;

    // The order's waiter is 005; waiter 003 has a key, 009 is missing.
    explicit ChangeRun(OptionsCall::Origin origin) {
        addWaiter(*f.store, "001", "JUAN PEREZ");
        addWaiter(*f.store, "003", "ANA RIOS", "4321");
        addWaiter(*f.store, "005", "LUIS");
        // Turns the key question on for this user; it still concerns only 003, as the other two
        // waiters have no key.
        f.session.regUsrPar.setNum(U::PIDE_CLAVE_MESONERO, 1);
        WaiterChangeCall::Request r{.origin = origin, .waiter = "005", .area = 3};
        r.table.code = "08";
        call.emplace(f, r);
    }
    // Enter is what submits the code; typing alone only fills the box.
    void typeCode(const char* code) {
        f.host.type("txtMesonero", code);
        f.host.key(keys::Enter);
    }
    // The waiter the change answers once the screen closed.
    std::string waiter() { return call->answer().waiter.str(); }
    bool open() { return !f.host.openForms().empty(); }
};

TEST(WaiterChange, FromOrdersOnlyHandsTheNewWaiterBack) {
    {
        ChangeRun r(kFromOrders);
        // Buttons follow code order, so 1 is waiter 001, 2 is 003 and 3 is 005. Waiter 001 has no
        // key, hence no dialog.
        r.f.host.click("mesonero", 1);
        EXPECT_EQ(r.waiter(), "001");
        EXPECT_EQ(r.call->answer().area, 0);   // no order screen, no area changed
        EXPECT_TRUE(r.screens.opened.empty());
        EXPECT_FALSE(r.open());
    }
    {
        ChangeRun r(kFromOrders);
        // The single digit is completed to 003, the waiter with a key.
        r.typeCode("3");                 // key asked and accepted
        EXPECT_EQ(r.screens.names(), std::vector<std::string>{"FRMAUTORIZACIONMESONERO"});
        EXPECT_EQ(r.waiter(), "003");
        EXPECT_FALSE(r.open());
    }
}

TEST(WaiterChange, RefusalsPutThePreviousWaiterBack) {
    {
        ChangeRun r(kFromOrders);
        r.keyAccepted = false;
        // Button 2 is waiter 003. A refused key closes the screen at once, with 005 as the answer.
        r.f.host.click("mesonero", 2);
        EXPECT_EQ(r.waiter(), "005");
        EXPECT_FALSE(r.open());
    }
    {
        ChangeRun r(kFromOrders);
        // Queued beforehand because the message comes up while Enter is still being handled inside
        // typeCode.
        r.f.host.answerNext(MsgAnswer::Ok);
        r.typeCode("9");
        ASSERT_EQ(r.f.host.messages.size(), 1u);
        EXPECT_EQ(r.f.host.messages[0].text, "Mesonero no existe o está desactivado!");
        ASSERT_TRUE(r.open());
        r.f.host.click("btnSalir");
        EXPECT_EQ(r.waiter(), "005");
        EXPECT_FALSE(r.open());
    }
}

TEST(WaiterChange, FromTablesAnAcceptedWaiterOpensTheOrder) {
    {
        ChangeRun r(kFromTables);
        r.f.host.click("mesonero", 2);
        // The order matters: the key dialog comes first, and the order opens only after it
        // accepts.
        EXPECT_EQ(r.screens.names(), (std::vector<std::string>{"FRMAUTORIZACIONMESONERO", "FRMPEDIDOS"}));
        const OrderCall::Request& order = r.screens.opened.back().request<OrderCall>();
        EXPECT_EQ(order.waiter.str(), "003");
        EXPECT_EQ(order.table.code.str(), padRight("08", 20));
        EXPECT_EQ(order.area, 3);
        EXPECT_FALSE(r.open());
        EXPECT_EQ(r.call->answer().area, 2);
    }
    {
        ChangeRun r(kFromTables);
        r.keyAccepted = false;
        // With the key refused the order screen stays shut, and the waiter goes back to 005 just
        // as it does from the orders.
        r.typeCode("3");
        EXPECT_EQ(r.screens.names(), std::vector<std::string>{"FRMAUTORIZACIONMESONERO"});
        EXPECT_EQ(r.waiter(), "005");
        EXPECT_FALSE(r.open());
    }
    {
        ChangeRun r(kFromTables);
        r.f.host.answerNext(MsgAnswer::Ok);
        r.typeCode("9");                 // the rejected code stays
        EXPECT_TRUE(r.open());
        r.f.host.click("btnSalir");
        // Unlike the same steps from the orders, which answer 005, leaving after a missing waiter
        // here answers the code that was typed.
        EXPECT_EQ(r.waiter(), "009");
    }
}

TEST(WaiterChange, EscapeInTheCodeBoxLeavesTheWaiterAsItWas) {
    ChangeRun r(kFromOrders);
    // Escape counts only while the code box has the focus, so the same key is tried first on a
    // button and then in the box.
    r.f.host.focus("mesonero", 1);
    r.f.host.key(keys::Escape);          // on a button: nothing
    ASSERT_TRUE(r.open());
    r.f.host.focus("txtMesonero");
    r.f.host.key(keys::Escape);
    EXPECT_FALSE(r.open());
    EXPECT_EQ(r.waiter(), "005");
}

TEST(WaiterChange, ExitButtonAndCodeBoxWhereTheScreenPutsThem) {
    ChangeRun r(kFromOrders);
    struct Want { const char* control; int left, top, width, height; };
    // Sizes are in pixels and converted to twips for the comparison. The box's 4 and 481 come from
    // the shared layout, and its 51 by 25 from the change screen.
    for (const Want& w : {Want{"btnSalir", 516, 466, 95, 70}, Want{"txtMesonero", 4, 481, 51, 25}}) {
        SCOPED_TRACE(w.control);
        const ControlDef& d = r.f.host.top()->c(w.control).def();
        EXPECT_EQ(d.left, w.left * kTwipsPerPixel);
        EXPECT_EQ(d.top, w.top * kTwipsPerPixel);
        EXPECT_EQ(d.width, w.width * kTwipsPerPixel);
        EXPECT_EQ(d.height, w.height * kTwipsPerPixel);
    }
    EXPECT_EQ(r.f.host.top()->c("btnSalir").back, colors::Cyan);
}

} // namespace
} // namespace ludramek
