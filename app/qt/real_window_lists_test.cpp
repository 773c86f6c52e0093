// Lists on a real X display at 1024 x 768, as a cashier meets them: the
// order list follows the order (the line just added in view, no sideways
// scrolling, a scroll bar a finger can take), and the lists of split by seat
// and of moving products show every amount and every name whole.
#include "app/qt/form_view.h"
#include "app/qt/list_columns.h"
#include "app/qt/qt_text.h"
#include "app/qt/testing/demo_run.h"
#include "app/qt/testing/demo_steps.h"
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace ludramek::qt::real {
namespace {

// How a list of the top form shows its rows now.
struct ListSight {
    int rows = 0;
    bool lastRowInView = false;     // the whole of the last row
    bool sidewaysBar = false;       // a horizontal scroll bar shows
    int columnsRight = 0;           // where the last column ends, in the viewport
    int viewportWidth = 0;
    int scrollBarWidth = 0;         // the vertical one's, when it shows
    std::vector<std::string> cut;   // cells narrower than their text ("row 3 column 2: 1.234,56")
};

ListSight lookAt(DemoRun& demo, const std::string& name) {
    return demo.driver.onScreen([&] {
        ListSight s;
        Form* top = demo.rt.top();
        FormView* v = demo.host.topView();
        auto* tv = qobject_cast<QTreeWidget*>(v->widgetOf(&top->c(name)));
        if (!tv) return s;
        s.rows = tv->topLevelItemCount();
        if (s.rows > 0)
            s.lastRowInView = tv->viewport()->rect().contains(tv->visualItemRect(tv->topLevelItem(s.rows - 1)));
        s.sidewaysBar = tv->horizontalScrollBar()->isVisible();
        const int last = tv->columnCount() - 1;
        s.columnsRight = tv->header()->sectionViewportPosition(last) + tv->header()->sectionSize(last);
        s.viewportWidth = tv->viewport()->width();
        if (tv->verticalScrollBar()->isVisible()) s.scrollBarWidth = tv->verticalScrollBar()->width();
        for (int r = 0; r < s.rows; ++r)
            for (int c = 0; c <= last; ++c) {
                const QString text = tv->topLevelItem(r)->text(c);
                if (!showsWhole(*tv, text, tv->columnWidth(c)))
                    s.cut.push_back("row " + std::to_string(r + 1) + " column " + std::to_string(c + 1) + ": " +
                                    text.toStdString());
            }
        return s;
    });
}

// Where windows stand and whether the screen is painted in time is watched
// by the day's test; these look at the lists alone.
const DemoRunOptions kListsOnly{.checks = {.placement = false, .screen = false}};

void openTable(WindowDriver& d, const char* key, int table, int waiter) {
    logIn(d, key);
    d.click("mesa", table);
    d.waitForm("FRMESCOGERMESONERO");
    d.click("mesonero", waiter);
    d.waitForm("FRMPEDIDOS");
}

void addProducts(WindowDriver& d, const std::vector<const char*>& codes) {
    for (const char* code : codes) {
        d.type(code);
        d.key("Return");
    }
}

// Eleven lines typed in by code, more than the list shows at once, then the
// combo with the longest name: after each one the line just added is wholly
// in view, the columns fit the list (the last one, "P", whole, no sideways
// scroll bar), every name and amount shows whole, and the scroll bar is wide
// enough for a finger.
TEST(RealWindowOrderList, TheLineJustAddedIsInViewAndTheColumnsFit) {
    DemoRun demo("order-list", kListsOnly);
    std::vector<ListSight> seen;
    demo.run([&](WindowDriver& d) {
        openTable(d, "1111", 1, 2);
        const char* codes[] = {"E01", "E02", "B01", "D04", "L01", "E03", "E01", "E02", "B01", "D04", "L01"};
        for (const char* code : codes) {
            addProducts(d, {code});
            seen.push_back(lookAt(demo, "ListViewPedido"));
        }
        d.snapshot("eleven-lines");
        addProducts(d, {"X01"});   // COMBO PARRILLA PARA 2 + BEBIDAS and its parts
        seen.push_back(lookAt(demo, "ListViewPedido"));
        d.snapshot("combo");
        d.key("Escape");
        leaveSystem(d);
    });
    ASSERT_EQ(seen.size(), 12u);
    for (size_t i = 0; i < seen.size(); ++i) {
        const ListSight& s = seen[i];
        SCOPED_TRACE("after step " + std::to_string(i + 1));
        if (i < 11) {
            EXPECT_EQ(s.rows, int(i + 1));
        }
        EXPECT_TRUE(s.lastRowInView);
        EXPECT_FALSE(s.sidewaysBar);
        EXPECT_LE(s.columnsRight, s.viewportWidth);
        EXPECT_TRUE(s.cut.empty()) << ::testing::PrintToString(s.cut);
    }
    EXPECT_GE(seen.back().scrollBarWidth, ScreenUnits::kScrollBarPixels) << "eleven lines need a scroll bar";
    EXPECT_TRUE(demo.driver.problems().empty()) << ::testing::PrintToString(demo.driver.problems());
}

// Split by seat and moving products: both lists show the line number, the
// quantity, the whole name and the whole subtotal of every line, the
// subtotal column in view.
TEST(RealWindowTwoOrders, EveryAmountAndNameShowsWhole) {
    DemoRun demo("two-orders", kListsOnly);
    std::vector<std::pair<std::string, ListSight>> seen;
    auto look = [&](const std::string& when) {
        for (const char* list : {"ListViewPedidoOrigen", "ListViewPedidoDestino"})
            seen.push_back({when + " " + list, lookAt(demo, list)});
    };
    demo.run([&](WindowDriver& d) {
        openTable(d, "1111", 1, 2);
        addProducts(d, {"B01", "E02", "E03", "D04"});
        // Split by seat: two seats, the first line to seat 2.
        d.click("btnAbrirGaveta");   // DIVIDIR MESA
        d.waitForm("FRMSILLAS");
        d.click("btnSilla", 2);
        d.waitForm("FRMDIVIDIRMESA");
        d.clickRow("ListViewPedidoOrigen", 1);
        look("split");
        d.snapshot("split");
        d.click("btnSalir");
        d.waitForm("FRMESCOGERMESA");
        // Moving products from table 2 to table 3.
        d.click("mesa", 2);
        d.waitForm("FRMESCOGERMESONERO");
        d.click("mesonero", 2);
        d.waitForm("FRMPEDIDOS");
        addProducts(d, {"B01", "E02"});
        d.click("btnMudarProducto");
        d.waitForm("FRMMUDARPRODUCTOMESA");
        d.type("S03");
        d.key("Return");
        d.waitForm("FRMMUDARPRODUCTO");
        d.clickRow("ListViewPedidoOrigen", 1);
        look("move");
        d.snapshot("move");
        d.click("btnSalir");
        d.waitForm("FRMMUDARPRODUCTOMESA");
        d.key("Escape");
        leaveSystem(d);
    });
    ASSERT_EQ(seen.size(), 4u);
    for (const auto& [when, s] : seen) {
        SCOPED_TRACE(when);
        EXPECT_GT(s.rows, 0);
        EXPECT_LE(s.columnsRight, s.viewportWidth) << "the subtotal column is out of view";
        EXPECT_TRUE(s.cut.empty()) << ::testing::PrintToString(s.cut);
    }
    EXPECT_TRUE(demo.driver.problems().empty()) << ::testing::PrintToString(demo.driver.problems());
}

} // namespace
} // namespace ludramek::qt::real
