/*
 * Drives the panel through its button handlers on a small catalogue and checks the captions shown,
 * the panel state and the order lines that result. PanelFixture loads the catalogue and opens the
 * group view, so each test starts from the groups with no view to set up. The tests press by
 * button position, so the sort order of the catalogue decides which product a press adds.
 */
#include "forms/orders/testing/order.h"
#include "forms/orders/touch_panel.h"

namespace ludramek {
namespace {

using ordertest::OrderFixture;
namespace R = layout::PEDIDOS_R;

// Groups 01 (stays), 02 (leaves, 45 products), 03 (side dishes), 04 hidden,
// 05 at cash box 05 only; product M of group 02 asks for two side dishes.
std::string catalogue() {
    nlohmann::json doc;
    doc["GRUPOS"] = {{{"CODIGO", "01"}, {"NOMBRE", "BEBIDAS FRIAS"}, {"QUEDARSE", 1}, {"IMAGEN", "IMAGENES\\B.BMP"}},
                     {{"CODIGO", "02"}, {"NOMBRE", "PLATOS"}, {"IMAGEN", "..\\..\\etc\\passwd"}},
                     {{"CODIGO", "03"}, {"NOMBRE", "CONTORNOS"}},
                     {{"CODIGO", "04"}, {"NOMBRE", "OCULTO"}, {"OCULTO", 1}},
                     {{"CODIGO", "05"}, {"NOMBRE", "OTRA CAJA"}, {"CAJA", 5}}};
    auto& products = doc["PRODUCTOS"];
    products.push_back({{"CODIGO", "B1"}, {"NOMBRE", "AGUA"}, {"GRUPO", "01"}, {"NOMBRE-ORDEN", "AGUA"}, {"PRECIO1", "1.00"}});
    for (int i = 1; i <= 45; ++i) {
        char code[8];
        std::snprintf(code, sizeof code, "P%02d", i);
        products.push_back({{"CODIGO", code}, {"NOMBRE", std::string("PLATO ") + code}, {"GRUPO", "02"},
                            {"NOMBRE-ORDEN", code}, {"PRECIO1", "2.00"}});
    }
    // Order "A" sorts before "P01", so M is entry 0 and each dish's number equals its entry: P40
    // is entry 40.
    products.push_back({{"CODIGO", "M"}, {"NOMBRE", "PARRILLA"}, {"GRUPO", "02"}, {"NOMBRE-ORDEN", "A"},
                        {"PRECIO1", "9.00"}, {"NUMERO-CONTORNOS", 2}});
    products.push_back({{"CODIGO", "C1"}, {"NOMBRE", "YUCA"}, {"GRUPO", "03"}, {"NOMBRE-ORDEN", "1"}});
    // Restricted to area 3, which is not the area of the fixture's table. It sorts between C1 and
    // C3, so leaving it out must close the gap.
    products.push_back({{"CODIGO", "C2"}, {"NOMBRE", "ARROZ"}, {"GRUPO", "03"}, {"NOMBRE-ORDEN", "2"},
                        {"AMBIENTE", "3     "}});
    products.push_back({{"CODIGO", "C3"}, {"NOMBRE", "ENSALADA"}, {"GRUPO", "03"}, {"NOMBRE-ORDEN", "3"}});
    doc["CONTORNOS-AS"] = {{{"GRUPO", "02"}, {"GRUPO-CONTORNO", "03"}}};
    return doc.dump();
}

struct PanelFixture : OrderFixture {
    // The switch makes listGroup read by the group key, in NOMBRE-ORDEN order. The catalogue has
    // to be loaded before showGroups reads the groups.
    PanelFixture() : OrderFixture(R"({"PRODUCTOS-POR-GRUPO-NOMBRE": 1})") {
        load(catalogue());
        run([&] { showGroups(rt, *screen, st); });
    }
    void press(int b) { run([&] { pressPanelButton(rt, *screen, st, b); }); }
    void page(int b) { run([&] { pressPageButton(rt, *screen, st, b); }); }
    // Captions in button order without the hidden buttons, including the line breaks wordCaption
    // puts in.
    std::vector<std::string> visible() {
        std::vector<std::string> out;
        for (int b = 1; b <= 20; ++b)
            if (screen->c("Pedido", b).visible) out.push_back(screen->c("Pedido", b).caption);
        return out;
    }
};

TEST(TouchPanel, GroupsOfThisCashBoxWithCaptionsAndPicturesInsideTheInstallation) {
    PanelFixture f;
    // The hidden group 04 and group 05 of the other cash box take no button.
    EXPECT_EQ(f.visible(), (std::vector<std::string>{"BEBIDAS\nFRIAS", "PLATOS", "CONTORNOS"}));
    EXPECT_EQ(f.screen->c("Pedido", 1).picture, "IMAGENES\\B.BMP");
    EXPECT_EQ(f.screen->c("Pedido", 2).picture, "");   // would leave the installation
}

TEST(TouchPanel, PagesHoldTheEntries) {
    PanelFixture f;
    f.press(2);                                        // PLATOS: M (order "A") and 45 dishes
    EXPECT_EQ(f.st.panel.mode, TouchPanel::Mode::Products);
    EXPECT_EQ(f.st.panel.entries, 46);
    // (46 + 19) / 20 = 3 pages, holding 20, 20 and 6 entries.
    EXPECT_EQ(f.st.panel.pages, 3);
    EXPECT_EQ(f.visible().size(), 20u);
    EXPECT_EQ(f.visible()[0], "PARRILLA");
    f.page(2);
    f.page(2);
    EXPECT_EQ(f.st.panel.page, 3);
    EXPECT_EQ(f.visible(), (std::vector<std::string>{"PLATO\nP40", "PLATO\nP41", "PLATO\nP42", "PLATO\nP43",
                                                     "PLATO\nP44", "PLATO\nP45"}));
    f.page(2);                                         // the last page stays
    EXPECT_EQ(f.st.panel.page, 3);
    // Button 1 of page 3 is entry 20 * 2 + 0 = 40. Group 02 does not stay and P40 asks for no side
    // dishes, so one press ends the product view.
    f.press(1);                                        // P40 added, back to the groups
    EXPECT_EQ(f.lines()[0].trimmed(R::PRODUCTO), "P40");
    EXPECT_EQ(f.st.panel.mode, TouchPanel::Mode::Groups);
    f.page(1);                                         // the groups have no pages
    EXPECT_EQ(f.visible().size(), 3u);
}

TEST(TouchPanel, StayGroupsAndSideDishes) {
    PanelFixture f;
    f.press(1);                                        // BEBIDAS FRIAS stays
    // The press before this one opened the group; this one and the next each add AGUA, giving two
    // lines.
    f.press(1);
    f.press(1);
    EXPECT_EQ(f.st.panel.mode, TouchPanel::Mode::Products);
    EXPECT_EQ(f.lines().size(), 2u);
    f.run([&] { showGroups(f.rt, *f.screen, f.st); });
    f.press(2);
    f.press(1);                                        // PARRILLA asks for two side dishes
    EXPECT_EQ(f.st.panel.mode, TouchPanel::Mode::SideDishes);
    EXPECT_EQ(f.visible(), (std::vector<std::string>{"YUCA", "ENSALADA"}));   // ARROZ: other area
    // Button 2 is ENSALADA, as ARROZ took no button. One of two dishes is picked, so the view
    // remains until the next press.
    f.press(2);
    EXPECT_EQ(f.st.panel.mode, TouchPanel::Mode::SideDishes);
    f.press(1);
    EXPECT_EQ(f.st.panel.mode, TouchPanel::Mode::Groups);
    const auto lines = f.lines();
    // Two of AGUA, PARRILLA and two side dishes, with the dishes in the order pressed, not in list
    // order.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3].trimmed(R::PRODUCTO), "C3");
    EXPECT_EQ(lines[4].trimmed(R::PRODUCTO), "C1");
}

} // namespace
} // namespace ludramek
