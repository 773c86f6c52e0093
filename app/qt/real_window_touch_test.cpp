// What a finger meets on a real X display at 1024 x 768 full screen: every
// target at least a finger's size (the table screen's search, the cash
// count's denominations, the document query's filter boxes, list rows, a
// list that drops down); the close screen's amounts and counts whole; and no
// empty window for the report forms that only write their file.
#include "app/calls/common.h"
#include "app/qt/fit_text.h"
#include "app/qt/form_view.h"
#include "app/qt/layout_check.h"
#include "app/qt/testing/demo_run.h"
#include "app/qt/testing/demo_steps.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace ludramek::qt::real {
namespace {

constexpr int kFinger = ScreenUnits::kTouchPixels;

QWidget* widgetOf(DemoRun& demo, const std::string& name, int index = 0) {
    return demo.host.topView()->widgetOf(&demo.rt.top()->c(name, index));
}

// The smaller side of a control of the top form, in screen pixels.
int side(WindowDriver& d, DemoRun& demo, const std::string& name, int index = 0) {
    return d.onScreen([&] {
        QWidget* w = widgetOf(demo, name, index);
        return std::min(w->width(), w->height());
    });
}

// The row height of the list that drops down now, 0 when none is down.
int droppedRowHeight(WindowDriver& d) {
    return d.onScreen([] {
        QWidget* popup = QApplication::activePopupWidget();
        auto* view = popup ? popup->findChild<QAbstractItemView*>() : nullptr;
        return view && view->model()->rowCount() > 0 ? view->sizeHintForRow(0) : 0;
    });
}

// The layout check's complaints about sizes for a finger on the top form.
std::vector<std::string> smallTargets(WindowDriver& d, DemoRun& demo) {
    return d.onScreen([&] {
        std::vector<std::string> out;
        for (const std::string& p : layoutProblems(*demo.host.topView()))
            if (p.find("a finger needs") != std::string::npos) out.push_back(p);
        return out;
    });
}

// Where windows stand and whether the screen is painted in time is watched
// by the day's test; the sizes are looked at here.
const DemoRunOptions kSizesOnly{.checks = {.placement = false, .screen = false}};

// The supervisor goes through the screens a finger works most: the table
// screen, the cash count, the document query and the close screen.
TEST(RealWindowTouch, EveryTargetIsAFingerWide) {
    DemoRun demo("touch", kSizesOnly);
    std::vector<std::pair<std::string, int>> sides;
    std::vector<std::string> small;
    int countRow = 0, documentRow = 0;
    auto measure = [&](WindowDriver& d, const std::string& name, int index = 0) {
        sides.push_back({name + "(" + std::to_string(index) + ")", side(d, demo, name, index)});
    };
    auto checkAll = [&](WindowDriver& d) {
        for (const std::string& p : smallTargets(d, demo)) small.push_back(d.topForm() + ": " + p);
    };
    demo.run([&](WindowDriver& d) {
        logIn(d, "3333");
        measure(d, "btnConsultar");
        measure(d, "txtMesa");
        checkAll(d);
        d.click("btnOpciones");
        d.waitForm("FRMOPCIONESADICIONALES");
        checkAll(d);
        d.click("btnContarDinero");
        d.waitForm("FRMCONTARDINERO");
        d.click("cmbCaja");
        countRow = droppedRowHeight(d);
        d.key("Down");
        d.key("Return");
        for (int n = 1; n <= 12; ++n) measure(d, "btnDenominacion", n);
        measure(d, "txtCantidad", 1);
        measure(d, "btnAdicional", 1);
        checkAll(d);
        d.snapshot("cash-count");
        d.click("btnSalir");
        d.waitForm("FRMOPCIONESADICIONALES");
        d.click("btnImprimirDocumento");
        d.waitForm("FRMCONSULTADOCUMENTOS");
        for (const char* box : {"txtFecha", "txtMesa", "txtMesonero"}) measure(d, box);
        d.clickRow("ListViewDocumentos", 1);
        documentRow = d.onScreen([&] {
            return static_cast<QAbstractItemView*>(widgetOf(demo, "ListViewDocumentos"))->sizeHintForRow(0);
        });
        checkAll(d);
        d.snapshot("document-query");
        d.click("btnSalir");
        d.waitForm("FRMOPCIONESADICIONALES");
        d.click("btnSalir");
        leaveSystem(d);
    });
    for (const auto& [name, px] : sides) EXPECT_GE(px, kFinger) << name;
    EXPECT_GE(countRow, kFinger) << "the cash boxes' list that drops down";
    EXPECT_GE(documentRow, kFinger) << "the documents' rows";
    EXPECT_TRUE(small.empty()) << ::testing::PrintToString(small);
}

// The close screen of cash box 01 on a day paid partly in dollars: the
// dollars (300,00), the bolívares and the counts of documents show whole in
// readable type.
TEST(RealWindowCloseScreen, AmountsAndCountsShowWhole) {
    DemoRunOptions options = kSizesOnly;
    options.adjust = [](nlohmann::json& doc) {
        if (!doc.contains("FACTURAS-T")) return;
        for (auto& d : doc["FACTURAS-T"])
            if (d["DOCUMENTO"] == "0199999902") {
                d["PAGO-TIPO-1"] = 7;   // dollars, at 36,50
                d["PAGO-MONTO-1"] = "10950.00";
                d["TOTAL-PAGOS"] = "10950.00";
            }
    };
    DemoRun demo("close-screen", options);
    struct Box {
        std::string name, text;
        int need = 0, room = 0, type = 0;
    };
    std::vector<Box> boxes;
    demo.run([&](WindowDriver& d) {
        logIn(d, "3333");
        d.click("btnOpciones");
        d.waitForm("FRMOPCIONESADICIONALES");
        d.click("btnCorteParcial");
        d.waitForm("FRMCIERRECAJA");
        d.click("cmbCaja");
        d.key("Down");
        d.key("Return");
        boxes = d.onScreen([&] {
            std::vector<Box> out;
            for (Control* c : demo.rt.top()->controls()) {
                auto* box = qobject_cast<QLineEdit*>(demo.host.topView()->widgetOf(c));
                if (!box || !box->isVisible()) continue;
                out.push_back({c->name(), box->displayText().toStdString(), textWidth(box->font(), box->displayText()),
                               textRoom(*box), box->font().pixelSize()});
            }
            return out;
        });
        d.snapshot("close-screen");
        d.click("btnSalir");
        d.waitForm("FRMOPCIONESADICIONALES");
        d.click("btnSalir");
        leaveSystem(d);
    });
    auto text = [&](const std::string& name) {
        for (const Box& b : boxes)
            if (b.name == name) return b.text;
        return std::string("(not shown)");
    };
    EXPECT_EQ(text("lblDivisas1"), "300,00");
    EXPECT_EQ(text("lblDivisas"), "10.950,00");
    EXPECT_EQ(text("lblNroAnulados"), "001");
    for (const Box& b : boxes) {
        EXPECT_LE(b.need, b.room) << b.name << " cuts \"" << b.text << "\"";
        EXPECT_GE(b.type, ScreenUnits::kMinFontPixels) << b.name;
    }
    EXPECT_TRUE(demo.driver.problems().empty()) << ::testing::PrintToString(demo.driver.problems());
}

// Counts the windows of the given forms that were ever shown.
class ShownForms : public QObject {
public:
    explicit ShownForms(std::vector<std::string> names) : names_(std::move(names)) {}
    std::vector<std::string> shown;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* v = qobject_cast<FormView*>(o);
        if (e->type() == QEvent::Show && v && v->form() &&
            std::find(names_.begin(), names_.end(), v->form()->programName()) != names_.end())
            shown.push_back(v->form()->programName());
        return false;
    }

private:
    std::vector<std::string> names_;
};

// The five forms that only write a report file open over the options and
// close again without a window of their own; the screen shows the options
// throughout.
TEST(RealWindowReportForms, WriteTheirFileWithoutAnEmptyWindow) {
    const std::vector<std::string> forms = {"FRMREPAUDITORIAS", "FRMREPCONTARDINERO", "FRMREPGASTOS",
                                            "FRMREPVENTASPRODMESON", "FRMREPVENTASPRODSMESONS"};
    DemoRun demo("report-forms");
    ShownForms* watch = nullptr;
    std::vector<std::string> shown;
    demo.run([&](WindowDriver& d) {
        logIn(d, "3333");
        d.click("btnOpciones");
        d.waitForm("FRMOPCIONESADICIONALES");
        d.onScreen([&] {
            watch = new ShownForms(forms);
            qApp->installEventFilter(watch);
        });
        for (const std::string& form : forms) {
            d.later([&demo, form] {
                presetItems<BoxReportCall>(demo.rt.session(), {.cashBox = "01"});
                demo.rt.openForm(form);
            });
            d.waitForm("FRMOPCIONESADICIONALES");
        }
        d.onScreen([&] {
            shown = watch->shown;
            delete watch;
        });
        d.click("btnSalir");
        leaveSystem(d);
    });
    EXPECT_TRUE(shown.empty()) << ::testing::PrintToString(shown);
    for (const char* file : {"AUDITORIAS.TXT", "CONTEO.TXT", "GASTOS.TXT", "VPRODMESON.TXT", "VPRODSMESONS.TXT"})
        EXPECT_TRUE(std::filesystem::exists(demo.folder / "REPORTES" / file)) << file;
    EXPECT_TRUE(demo.driver.problems().empty()) << ::testing::PrintToString(demo.driver.problems());
}

} // namespace
} // namespace ludramek::qt::real
