// Where the keys go on the real window: the box the screen shows focused
// keeps the keyboard, and what runs while it has the focus keeps running,
// whatever a finger touched in between: a greyed table or button, a label,
// a message box answered, a dialog closed. Each row touches, then types a
// code and Enter into the box, as a cashier does by habit.
#include "app/qt/form_view.h"
#include "app/qt/testing/demo_run.h"
#include "app/qt/testing/demo_steps.h"
#include <QApplication>
#include <QTimer>
#include <fstream>
#include <gtest/gtest.h>

namespace ludramek::qt::real {
namespace {

// The invoice of the day before left unpaid, moved to table S05: red on the
// map, and greyed for a user who may not collect (2222, who may not reopen
// tables nor invoice either).
void unpaidAtS05(nlohmann::json& doc) {
    if (!doc.contains("MESAS")) return;
    nlohmann::json unpaid =
        nlohmann::json::parse(std::ifstream(std::filesystem::path(LUDRAMEK_DRAWING_DIR) / "unpaid-document.json"));
    for (const char* file : {"FACTURAS-T", "FACTURAS-R"}) {
        for (auto& row : unpaid[file]) row["MESA"] = "S05";
        doc[file] = unpaid[file];
    }
}

// Whether `box` of the top form has the focus on the screen as the form
// holds it (its frame shows), and whether the form's timer, which runs
// while the box has the focus, runs.
std::string focusAndTimer(WindowDriver& d, DemoRun& demo, const std::string& box) {
    return d.onScreen([&] {
        Form& f = *demo.rt.top();
        FormView* v = demo.host.topView();
        const bool focus = f.focused() == &f.c(box) && QApplication::focusWidget() == v->widgetOf(&f.c(box));
        bool ticks = false;
        for (const QTimer* t : v->findChildren<QTimer*>(Qt::FindDirectChildrenOnly)) ticks = ticks || t->isActive();
        return std::string(focus ? "box focused" : "box NOT focused") + ", " +
               (ticks && f.c("Timer").enabled ? "timer runs" : "timer STOPPED");
    });
}

// What the Enter typed last brought: a message (answered) or the form on top.
std::string afterEnter(WindowDriver& d) {
    if (!d.messageUp()) return d.topForm();
    const std::string text = d.waitMessage();
    d.answer("Aceptar");
    return "message \"" + text + "\"";
}

struct Row {
    std::string name;
    std::function<void(WindowDriver&)> touch;
};

// A code the screen refuses typed, and its message answered.
Row messageAnswered(const std::string& code, const std::string& message) {
    return {"a message box answered", [=](WindowDriver& d) {
                d.type(code);
                d.key("Return");
                d.answer("Aceptar", message);
            }};
}

// The screen's look-up opened by its button, and left by its Salir.
Row lookUpClosed(const std::string& lookUp, const std::string& back) {
    return {"a dialog closed", [=](WindowDriver& d) {
                d.click("btnConsultar");
                d.waitForm(lookUp);
                exitTo(d, back);
            }};
}

TEST(RealWindowFocus, TheFocusedBoxKeepsTheKeysWhateverWasTouched) {
    DemoRun demo("focus", {.adjust = unpaidAtS05});
    const std::vector<Row> mapRows = {
        {"a greyed table", [](WindowDriver& d) { d.tapGreyed("mesa", 5); }},
        {"a greyed button", [](WindowDriver& d) { d.tapGreyed("btnReabrirMesa"); }},
        {"the background (a label)", [](WindowDriver& d) { d.click("CmStatic4"); }},
        messageAnswered("Z99", "Mesa no existe o está desactivada!"),
        lookUpClosed("FRMCONSULTAMESAS", "FRMESCOGERMESA"),
    };
    const std::vector<Row> orderRows = {
        {"a greyed button", [](WindowDriver& d) { d.tapGreyed("btnFacturar"); }},
        {"the background (a label)", [](WindowDriver& d) { d.click("CmStatic1"); }},
        messageAnswered("LL1", "Producto sólo es para mesas de llevar!"),   // to take away only
        lookUpClosed("FRMCONSULTAPRODUCTOS", "FRMPEDIDOS"),
    };
    std::vector<std::pair<std::string, std::string>> seen;   // row, what it showed
    std::string table;
    demo.run([&](WindowDriver& d) {
        logIn(d, "2222");
        for (const Row& row : mapRows) {
            d.step("map: " + row.name);
            d.click("txtMesa");
            row.touch(d);
            std::string shown = focusAndTimer(d, demo, "txtMesa");
            d.type("S08");
            shown += ", the box shows \"" + d.text("txtMesa") + "\"";
            d.key("Return");
            shown += ", then " + afterEnter(d);
            seen.push_back({"map: " + row.name, shown});
            if (d.topForm() == "FRMESCOGERMESONERO") d.key("Escape");
            d.waitForm("FRMESCOGERMESA");
        }
        d.step("table S08 opened");
        d.type("S08");
        d.key("Return");
        d.waitForm("FRMESCOGERMESONERO");
        d.click("mesonero", 1);
        d.waitForm("FRMPEDIDOS");
        table = d.caption("lblMesa");
        for (const Row& row : orderRows) {
            d.step("order: " + row.name);
            const int lines = d.rowCount("ListViewPedido");
            row.touch(d);
            std::string shown = focusAndTimer(d, demo, "txtProducto");
            d.type("D04");
            shown += ", the box shows \"" + d.text("txtProducto") + "\"";
            d.key("Return");
            const std::string after = afterEnter(d);
            if (d.topForm() != "FRMPEDIDOS") exitTo(d, "FRMPEDIDOS");   // a look-up for a code it lacks
            shown += ", then " + std::to_string(d.rowCount("ListViewPedido") - lines) + " line(s) added";
            if (after != "FRMPEDIDOS") shown += " and " + after;
            seen.push_back({"order: " + row.name, shown});
        }
        d.snapshot("order");
        exitTo(d, "FRMESCOGERMESA");
        leaveSystem(d);
    });
    EXPECT_EQ(table, "S08");
    for (const auto& [row, shown] : seen) {
        const bool onMap = row.rfind("map: ", 0) == 0;
        EXPECT_EQ(shown, onMap ? "box focused, timer runs, the box shows \"S08\", then FRMESCOGERMESONERO"
                               : "box focused, timer runs, the box shows \"D04\", then 1 line(s) added")
            << row;
    }
    EXPECT_EQ(seen.size(), mapRows.size() + orderRows.size()) << "the script ended early";
    EXPECT_TRUE(demo.driver.problems().empty()) << ::testing::PrintToString(demo.driver.problems());
}

} // namespace
} // namespace ludramek::qt::real
