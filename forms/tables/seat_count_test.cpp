#include "forms/testing/fixture.h"
#include "forms/testing/stand_in_forms.h"
#include <gtest/gtest.h>

namespace ludramek {
namespace {

using testing::Fixture;

TEST(SeatCount, ChosenNumberGoesToTheSplitScreenAndTheOrderCloses) {
    Fixture f;
    int seatsSeen = 0;
    std::string leaveSeen;
    testing::StandIns split({{"FRMDIVIDIRMESA", [&](Session& s) {
        seatsSeen = s.sillas;
        leaveSeen = s.salirDelPedido.str();
    }}});
    f.session.salirDelPedido = "NO";
    f.host.start("FRMSILLAS");
    f.host.click("btnSilla", 3);

    EXPECT_EQ(split.names(), std::vector<std::string>{"FRMDIVIDIRMESA"});
    EXPECT_EQ(seatsSeen, 3);
    EXPECT_EQ(leaveSeen, "NO");                       // set only once the split screen is back
    EXPECT_EQ(f.session.salirDelPedido.str(), "SI");
    EXPECT_TRUE(f.host.openForms().empty());
}

TEST(SeatCount, LeavingOpensNothingAndEscapeWorksOnlyOnTheExitButton) {
    Fixture f;
    testing::StandIns split({{"FRMDIVIDIRMESA", {}}});
    f.session.salirDelPedido = "NO";
    f.session.sillas = 2;
    f.host.start("FRMSILLAS");

    f.host.focus("btnSilla", 1);
    f.host.key(keys::Escape);
    ASSERT_EQ(f.host.openForms(), std::vector<std::string>{"FRMSILLAS"});

    f.host.focus("btnSalir");
    f.host.key(keys::Escape);
    EXPECT_TRUE(f.host.openForms().empty());
    EXPECT_TRUE(split.opened.empty());
    EXPECT_EQ(f.session.salirDelPedido.str(), "NO");
    EXPECT_EQ(f.session.sillas, 2);
}

} // namespace
} // namespace ludramek
