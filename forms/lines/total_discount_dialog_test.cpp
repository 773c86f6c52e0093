// The total discount dialog: the percentages it takes and refuses, and what
// it answers.
#include "forms/testing/order_lines.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

using namespace linestest;
using testing::Fixture;

TEST(TotalDiscountDialog, AnswersAndRefusesPercentagesOutOfRange) {
    Fixture f;
    writeOrder(f, "10", {{.number = 1}});
    f.session.mesaLectura = "10";
    f.host.start("FRMDESCUENTOTOTAL");
    f.host.type("txtDescuento", "100");
    f.host.answerNext(MsgAnswer::Ok);
    f.host.click("btnAplicar");
    ASSERT_EQ(f.host.openForms(), std::vector<std::string>{"FRMDESCUENTOTOTAL"});
    EXPECT_EQ(f.session.descuentoAplicado.str(), "NO");
    f.host.clear("txtDescuento");
    f.host.type("txtDescuento", "12,5");
    f.host.key(keys::Enter);
    EXPECT_EQ(f.host.top()->focused()->name(), "txtRecargo");
    f.host.click("btnAplicar");
    EXPECT_TRUE(f.host.openForms().empty());
    EXPECT_EQ(f.session.descuentoAplicado.str(), "SI");
    EXPECT_EQ(f.session.descuento.toString(), "12.50");
    EXPECT_EQ(tableLines(f, "10")[0].num(PR::PRECIO).toString(), "8.75");

    f.host.start("FRMDESCUENTOTOTAL");
    f.host.type("txtDescuento", "50");
    f.host.key(keys::Escape);
    EXPECT_TRUE(f.host.openForms().empty());
    EXPECT_EQ(f.session.descuentoAplicado.str(), "NO");
    EXPECT_EQ(tableLines(f, "10")[0].num(PR::PRECIO).toString(), "8.75");
}

} // namespace
} // namespace ludramek
