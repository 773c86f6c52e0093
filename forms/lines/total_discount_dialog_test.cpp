// The total discount dialog: the percentages it takes and refuses, and what
// it answers.
#include "forms/testing/order_lines.h"

#include "app/calls/lines.h"
#include "forms/testing/calls.h"
#include <gtest/gtest.h>
#include <optional>

namespace ludramek {
namespace {

using namespace linestest;
using testing::Fixture;

// Covers a refusal, a corrected entry in the same open dialog, and then a second call left by
// Escape with a percentage already typed.
TEST(TotalDiscountDialog, AnswersAndRefusesPercentagesOutOfRange) {
    Fixture f;
    writeOrder(f, "10", {{.number = 1}});
    std::optional<testing::CallUnderTest<TotalDiscountCall>> call(std::in_place, f, TotalDiscountCall::Request{"10"});
    f.host.type("txtDescuento", "100");
    // The reply is queued before the click because the refusal message comes up while the click is
    // being handled.
    f.host.answerNext(MsgAnswer::Ok);
    f.host.click("btnAplicar");
    ASSERT_EQ(f.host.openForms(), std::vector<std::string>{"FRMDESCUENTOTOTAL"});
    EXPECT_FALSE(call->done());
    f.host.clear("txtDescuento");
    f.host.type("txtDescuento", "12,5");
    f.host.key(keys::Enter);
    EXPECT_EQ(f.host.top()->focused()->name(), "txtRecargo");
    f.host.click("btnAplicar");
    EXPECT_TRUE(f.host.openForms().empty());
    EXPECT_TRUE(call->answer().applied);
    // 10.00 less 12.5% is 8.75.
    EXPECT_EQ(tableLines(f, "10")[0].num(PR::PRECIO).toString(), "8.75");

    // emplace destroys the first call before building the second, which therefore starts with its
    // own answer; the price must still be the 8.75 left by the first.
    call.emplace(f, TotalDiscountCall::Request{"10"});
    f.host.type("txtDescuento", "50");
    f.host.key(keys::Escape);
    EXPECT_TRUE(f.host.openForms().empty());
    EXPECT_FALSE(call->answer().applied);
    EXPECT_EQ(tableLines(f, "10")[0].num(PR::PRECIO).toString(), "8.75");
}

} // namespace
} // namespace ludramek
