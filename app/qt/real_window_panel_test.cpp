// The order screen's touch panel on the real window, full screen at the
// workstation sizes: going through every group of the demonstration and
// every page of its products, each button shows the whole name of its group
// or product, every word of it, as the button draws it (its words run on
// and its type shrunk where it must); the driver's layout check looks at
// every page on the way.
#include "app/qt/form_view.h"
#include "app/qt/testing/demo_run.h"
#include "app/qt/testing/demo_steps.h"
#include "app/qt/touch_button.h"
#include <fstream>
#include <set>
#include <gtest/gtest.h>

namespace ludramek::qt::real {
namespace {

// The names of the demonstration's groups and products, a blank between words.
std::set<std::string> demoNames() {
    std::set<std::string> names;
    const std::filesystem::path data = std::filesystem::path(LUDRAMEK_SOURCE) / "demo" / "data";
    for (const auto& [file, records] : {std::pair{"grupos.json", "GRUPOS"}, std::pair{"productos.json", "PRODUCTOS"}}) {
        const nlohmann::json doc = nlohmann::json::parse(std::ifstream(data / file));
        for (const auto& r : doc[records])
            names.insert(QString::fromStdString(r["NOMBRE"].get<std::string>()).simplified().toStdString());
    }
    return names;
}

// What each shown button of the panel draws, read as one line.
std::vector<std::string> panelShows(WindowDriver& d, DemoRun& demo) {
    return d.onScreen([&] {
        std::vector<std::string> out;
        for (int i = 1; i <= 20; ++i) {
            auto* b = qobject_cast<TouchButton*>(demo.host.topView()->widgetOf(&demo.rt.top()->c("Pedido", i)));
            if (b && b->isVisible()) out.push_back(b->shownCaption().text.simplified().toStdString());
        }
        return out;
    });
}

std::string sizeName(QSize s) { return std::to_string(s.width()) + "x" + std::to_string(s.height()); }

void everyNameWhole(QSize screen) {
    DemoRun demo("panel-" + sizeName(screen), {.screen = screen});
    const std::set<std::string> names = demoNames();
    std::set<std::string> seen;
    const auto look = [&](WindowDriver& d) {
        for (const std::string& shown : panelShows(d, demo)) {
            seen.insert(shown);
            EXPECT_TRUE(names.count(shown)) << "a button shows \"" << shown << "\", no whole name";
        }
    };
    demo.run([&](WindowDriver& d) {
        logIn(d, "1111");
        d.click("mesa", 1);
        d.click("mesonero", 2);
        d.waitForm("FRMPEDIDOS");
        look(d);
        d.snapshot("groups");
        const size_t groups = panelShows(d, demo).size();
        for (int g = 1; g <= int(groups); ++g) {
            d.step("group " + std::to_string(g));
            d.click("Pedido", g);
            // Page after page, until the next one shows the same.
            for (std::vector<std::string> page = panelShows(d, demo), before; page != before;) {
                look(d);
                if (page.front() == "COMBO PARRILLA PARA 2 + BEBIDAS") d.snapshot("combos");
                if (page.size() == 20) d.snapshot("a-full-page");
                before = page;
                d.click("btnPantallaProducto", 2);
                page = panelShows(d, demo);
            }
            d.click("BtnGrupos");
        }
        d.click("BtnMesas");
        leaveSystem(d);
    });
    EXPECT_TRUE(seen.count("COMBO PARRILLA PARA 2 + BEBIDAS"));
    EXPECT_TRUE(demo.driver.problems().empty());
}

TEST(RealWindowPanel, EveryGroupAndProductShowsItsWholeNameAt1024x768) { everyNameWhole({1024, 768}); }
TEST(RealWindowPanel, EveryGroupAndProductShowsItsWholeNameAt1366x768) { everyNameWhole({1366, 768}); }

} // namespace
} // namespace ludramek::qt::real
