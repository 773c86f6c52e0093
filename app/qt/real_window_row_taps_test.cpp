// Lists on a real X display, tapped as a cashier taps them: a tap on a row
// delivers what the form model says choosing a row delivers (its selection
// when it changes, then its click; a double tap adds the double click), on
// the real window as in the headless host.
#include "app/qt/testing/demo_run.h"
#include "app/qt/testing/demo_steps.h"
#include "app/form.h"
#include <gtest/gtest.h>

namespace ludramek::qt::real {
namespace {

// A list of three rows; every event of the list is logged.
class ListProbe : public Form {
public:
    static FormDef definition() {
        FormDef d;
        d.name = "frmLista";
        d.title = "Lista";
        d.width = 600;
        d.height = 400;
        d.controls.push_back({.name = "lista", .kind = ControlKind::ListView, .left = 10, .top = 10, .width = 400,
                              .height = 300, .columns = {{"Código", 120, Align::Left, ""},
                                                         {"Monto", 150, Align::Right, ""}}});
        d.controls.push_back({.name = "btnSalir", .left = 430, .top = 320, .width = 150, .height = 60,
                              .caption = "Salir", .isCancel = true});
        return d;
    }
    ListProbe() : Form(definition()) {
        onForm(Event::Opened, [this] {
            for (const char* code : {"01", "02", "03"}) c("lista").addRow({code, "1,00"});
        });
        on("lista", Event::Selection, [this](EventArgs& a) { log.push_back("selección " + std::to_string(a.row)); });
        on("lista", Event::RowClick, [this](EventArgs& a) { log.push_back("fila " + std::to_string(a.row)); });
        on("lista", Event::DoubleClick, [this](EventArgs& a) { log.push_back("doble " + std::to_string(a.row)); });
        on("btnSalir", Event::Click, [this](EventArgs&) { close(); });
    }
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST(RealWindowRowTaps, ATapDeliversTheRowsSelectionAndClick) {
    DemoRun demo("list-probe");
    auto owned = std::make_unique<ListProbe>();
    ListProbe* probe = owned.get();
    std::vector<Log> seen;
    auto taken = [&](WindowDriver& d) {
        seen.push_back(d.onScreen([&] { return probe->log; }));
        d.onScreen([&] { probe->log.clear(); });
    };
    demo.driver.run([&] { demo.rt.openForm(std::move(owned)); },
                    [&](WindowDriver& d) {
                        d.waitForm("FRMLISTA");
                        d.clickRow("lista", 2);
                        taken(d);
                        d.clickRow("lista", 2);
                        taken(d);
                        d.doubleClickRow("lista", 3);
                        taken(d);
                        d.click("btnSalir");
                    });
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], (Log{"selección 2", "fila 2"}));
    EXPECT_EQ(seen[1], (Log{"fila 2"}));
    EXPECT_EQ(seen[2], (Log{"selección 3", "fila 3", "fila 3", "doble 3"}));
}

// The document query of the demonstration: a tap on a document shows its
// lines, totals and customer; so does a double tap on another, and a tap
// after the list was shown again.
TEST(RealWindowRowTaps, ATapOnADocumentShowsItsLinesAndTotals) {
    DemoRun demo("document-query");
    struct Shown {
        int lines = 0;
        std::string total, listed;
    };
    std::vector<Shown> shown;
    demo.run([&](WindowDriver& d) {
        auto look = [&](int row) {
            shown.push_back({d.rowCount("ListViewRenglones"), d.text("lblTotal"), d.cell("ListViewDocumentos", row, 5)});
        };
        logIn(d, "1111");
        d.click("btnOpciones");
        d.waitForm("FRMOPCIONESADICIONALES");
        d.click("btnImprimirDocumento");
        d.waitForm("FRMCONSULTADOCUMENTOS");
        ASSERT_GE(d.rowCount("ListViewDocumentos"), 3);
        d.clickRow("ListViewDocumentos", 1);
        look(1);
        d.doubleClickRow("ListViewDocumentos", 2);
        look(2);
        d.click("btnMostrar");
        d.clickRow("ListViewDocumentos", 1);
        look(1);
        d.snapshot("document-shown");
        exitTo(d, "FRMOPCIONESADICIONALES");
        exitTo(d, "FRMESCOGERMESA");
        leaveSystem(d);
    });
    ASSERT_EQ(shown.size(), 3u);
    for (const Shown& s : shown) {
        EXPECT_GT(s.lines, 0);
        EXPECT_FALSE(s.total.empty());
        EXPECT_EQ(s.total, s.listed);
    }
}

} // namespace
} // namespace ludramek::qt::real
