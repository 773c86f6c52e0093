/*
 * Checks that the seat-count dialog hands its number, table and waiter to the split screen, or
 * opens nothing when the user leaves. StandIns takes the place of the split screen and records the
 * requests it gets.
 */
#include "app/calls/tableops.h"
#include "app/calls/tables.h"
#include "data/text1252.h"
#include "forms/testing/calls.h"
#include "forms/testing/fixture.h"
#include "forms/testing/stand_in_forms.h"
#include <gtest/gtest.h>

namespace ludramek {
namespace {

using testing::CallUnderTest;
using testing::Fixture;
using testing::StandIns;

// The table is given both as a code and as a record, because the split request carries both and
// the test compares each.
SeatCountCall::Request table12() {
    SeatCountCall::Request r;
    r.table.code = "12";
    r.table.table->setText(layout::MESAS::CODIGO, "12");
    r.waiter = "  7";
    return r;
}

TEST(SeatCount, ChosenNumberGoesToTheSplitScreenWithTheTable) {
    Fixture f;
    StandIns split({{"FRMDIVIDIRMESA", StandIns::answering<SplitCall>()}});
    CallUnderTest<SeatCountCall> call(f, table12());
    f.host.click("btnSilla", 3);

    ASSERT_EQ(split.names(), std::vector<std::string>{"FRMDIVIDIRMESA"});
    const SplitCall::Request& r = split.opened[0].request<SplitCall>();
    EXPECT_EQ(r.seats, 3);
    EXPECT_EQ(r.table.code.str(), padRight("12", 20));
    EXPECT_EQ(r.table.table->text(layout::MESAS::CODIGO), padRight("12", 20));
    EXPECT_EQ(r.waiter.str(), "  7");
    EXPECT_TRUE(call.done());
    EXPECT_TRUE(f.host.openForms().empty());
}

TEST(SeatCount, LeavingOpensNothingAndEscapeWorksOnlyOnTheExitButton) {
    Fixture f;
    StandIns split({{"FRMDIVIDIRMESA", StandIns::answering<SplitCall>()}});
    CallUnderTest<SeatCountCall> call(f, table12());

    f.host.focus("btnSilla", 1);
    f.host.key(keys::Escape);
    // Escape on a numbered button must leave the dialog open.
    ASSERT_EQ(f.host.openForms(), std::vector<std::string>{"FRMSILLAS"});

    f.host.focus("btnSalir");
    f.host.key(keys::Escape);
    EXPECT_TRUE(call.done());
    EXPECT_TRUE(f.host.openForms().empty());
    // Leaving must not have reached the split screen at all.
    EXPECT_TRUE(split.opened.empty());
}

} // namespace
} // namespace ludramek
