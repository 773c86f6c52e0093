/*
 * Drives the customer display through the fixture's host and compares its rows and captions with
 * the exact formatted text. The fixture stores two orders before opening the form, because opening
 * already reads them. Later tests change or damage the stored files and fire the timer by hand, so
 * none waits for a real second.
 */
#include "forms/orders/customer_display.h"
#include "app/calls/orders.h"
#include "app/runtime.h"
#include "data/testing/damaged_file.h"
#include "forms/testing/invoice.h"
#include "forms/testing/calls.h"
#include "forms/testing/fixture.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

using namespace invoice_testing;

const std::string kMesa = "MESA 12             ";

class CustomerDisplayTest : public ::testing::Test {
protected:
    CustomerDisplayTest() {
        createFiles(*fx.store);
        // Line subtotals are quantity times price: 2 x 1.25 = 2.50, 1.5 x 12345.67 = 18518.505
        // rounded to 18518.51, and 3.00, together 18524.01.
        order(*fx.store, kMesa, {{"CAFE", "2", "1.25"}, {"PIZZA", "1.500", "12345.67"}, {"TE", "1", "3.00"}});
        // A second table's order in the same files; its line must not turn up among the rows of
        // kMesa.
        order(*fx.store, "MESA 13", {{"JUGO"}});
        Record h = *fx.read(PT::def, kMesa);
        h.setNum(PT::MONTO_IVA, dec("2963.52"));
        h.setNum(PT::MONTO_PORCENTAJE, dec("1852.40"));
        // The stored parts add up to 18524.01 + 2963.52 + 1852.40 = 23339.93, one cent more than
        // this total, so a display that added them itself would fail the test.
        h.setNum(PT::TOTAL, dec("23339.92"));
        put(*fx.store, h);
        shown = std::make_unique<testing::CallUnderTest<CustomerDisplayCall>>(fx, CustomerDisplayCall::Request{.table = kMesa});
        form = fx.host.top();
    }
    std::vector<std::vector<std::string>> rows() { return form->c("ListViewPedido").rows; }
    std::string label(const char* name) { return form->c(name).caption; }
    testing::Fixture fx;
    // Declared after fx, so it is destroyed before the fixture it works on.
    std::unique_ptr<testing::CallUnderTest<CustomerDisplayCall>> shown;
    Form* form = nullptr;
};

TEST_F(CustomerDisplayTest, ShowsTheTablesLinesAndStoredAmounts) {
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->title, "Pantalla Cliente");
    // Quantities are trimmed, while subtotals keep the picture's leading blanks and its full 12
    // characters.
    EXPECT_EQ(rows(), (std::vector<std::vector<std::string>>{
                          {"1", "2,000", "PRODUCTO CAFE", "        2,50"},
                          {"2", "1,500", "PRODUCTO PIZZA", "   18.518,51"},
                          {"3", "1,000", "PRODUCTO TE", "        3,00"}}));
    EXPECT_EQ(label("lblSubtotal"), "   18.524,01");
    EXPECT_EQ(label("lblIva"), "    2.963,52");
    EXPECT_EQ(label("lblPorcentaje"), "    1.852,40");
    EXPECT_EQ(label("lblTotal"), "   23.339,92");
}

// A damaged order file is said once, and the screen keeps what it showed
// rather than an empty order.
TEST_F(CustomerDisplayTest, ADamagedOrderFileIsSaidOnceAndTheScreenKeepsItsOrder) {
    const auto before = rows();
    testing::damageRecordFile(fx.dir / "DATA", "PEDIDOS-R");
    EXPECT_TRUE(fx.host.tick("CmTimer1"));
    ASSERT_NE(fx.host.pendingMessage(), nullptr);
    EXPECT_EQ(fx.host.pendingMessage()->text, "Problemas al leer PEDIDOS-R: archivo dañado");
    fx.host.answer(MsgAnswer::Ok);
    // The file is still damaged on this second tick; problemShown_ keeps the message from coming
    // back.
    EXPECT_TRUE(fx.host.tick("CmTimer1"));
    EXPECT_EQ(fx.host.pendingMessage(), nullptr);
    EXPECT_EQ(fx.host.messages.size(), 1u);
    EXPECT_EQ(rows(), before);
}

TEST_F(CustomerDisplayTest, EachTickShowsTheOrderAsItStandsNow) {
    auto lines = fx.store->connect(PR::def);
    lines->open(OpenMode::InputOutput);
    lines->remove(orderLine(kMesa, 2, {"PIZZA"}));
    Record third = orderLine(kMesa, 3, {"TE", "1", "3.00"});
    // Only the shown number becomes 2. The record still answers to the key built from 3, which is
    // why the removal further down names 1 and 3.
    third.setNum(PR::RENGLON, 2);
    lines->rewrite(third);
    lines->close();
    EXPECT_TRUE(fx.host.tick("CmTimer1"));
    EXPECT_EQ(rows(), (std::vector<std::vector<std::string>>{{"1", "2,000", "PRODUCTO CAFE", "        2,50"},
                                                             {"2", "1,000", "PRODUCTO TE", "        3,00"}}));

    // Invoiced: no lines, no header; the amounts show zero.
    order(*fx.store, kMesa, {});
    auto headers = fx.store->connect(PT::def);
    headers->open(OpenMode::InputOutput);
    headers->remove(*fx.read(PT::def, kMesa));
    headers->close();
    lines->open(OpenMode::InputOutput);
    // The product differs from the stored ones, yet the lines are removed: the table and line
    // number are enough to find them.
    for (int n : {1, 3}) lines->remove(orderLine(kMesa, n, {"X"}));
    lines->close();
    EXPECT_TRUE(fx.host.tick("CmTimer1"));
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(label("lblTotal"), "        0,00");
}

} // namespace
} // namespace ludramek
