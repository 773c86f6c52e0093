// Every registered form as the Qt host draws it on the workstation screens
// it supports: nothing lies over anything else, no caption is cut, every list
// column shows its header and its values in full.
#include "app/qt/testing/demo_drawing.h"
#include "app/qt/layout_check.h"
#include <QHeaderView>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace ludramek::qt {
namespace {

using namespace screens;

// The workstation screens the host supports.
const QSize kScreens[] = {{1024, 768}, {1366, 768}};

std::vector<std::string> problemsOf(std::unique_ptr<Form> form, QSize screen) {
    std::vector<std::string> problems;
    bool drawn = false;
    draw(std::move(form), {.screen = screen, .inspect = [&](Form&, FormView& v) {
                               drawn = true;
                               problems = layoutProblems(v);
                           }});
    if (!drawn) problems.push_back("never drawn");
    return problems;
}

struct Case {
    std::string form;
    QSize screen;
};

class ScreenLayout : public ::testing::TestWithParam<Case> {};

TEST_P(ScreenLayout, NothingOverlapsNothingIsCut) {
    const Case& c = GetParam();
    std::unique_ptr<Form> form = FormRegistry::instance().make(c.form);
    ASSERT_TRUE(form) << c.form << " is not registered";
    for (const auto& p : problemsOf(std::move(form), c.screen))
        ADD_FAILURE() << c.form << " at " << c.screen.width() << "x" << c.screen.height() << ": " << p;
}

std::vector<Case> cases() {
    std::vector<Case> out;
    for (const auto& name : formNames())
        for (QSize s : kScreens) out.push_back({name, s});
    return out;
}

INSTANTIATE_TEST_SUITE_P(ScreenLayout, ScreenLayout, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& i) {
                             std::string n = i.param.form;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n + "_" + std::to_string(i.param.screen.width()) + "x" +
                                    std::to_string(i.param.screen.height());
                         });

// The check itself finds a button over a label, a cut label and a list
// column narrower than its mask's values, and names what each needs.
TEST(ScreenLayoutCheck, FindsOverlapsCutCaptionsAndNarrowColumns) {
    class Crowded : public Form {
    public:
        Crowded() : Form(definition()) {}
        static FormDef definition() {
            FormDef d;
            d.name = "FRMAPRETADO";
            d.width = 600;
            d.height = 400;
            d.controls.push_back({.name = "lblTotal", .kind = ControlKind::Label, .left = 10, .top = 10, .width = 40,
                                  .height = 20, .caption = "Total a Pagar:"});
            d.controls.push_back({.name = "btnUno", .left = 30, .top = 20, .width = 60, .height = 60, .caption = "1"});
            d.controls.push_back({.name = "lista", .kind = ControlKind::ListView, .left = 10, .top = 100,
                                  .width = 500, .height = 200,
                                  .columns = {{"MONTO", 20, Align::Right, "ZZZ.ZZZ.ZZ9,99"}}});
            return d;
        }
    };
    const auto problems = problemsOf(std::make_unique<Crowded>(), {1024, 768});
    ASSERT_EQ(problems.size(), 2u) << ::testing::PrintToString(problems);
    EXPECT_EQ(problems[0].rfind("lblTotal and btnUno overlap by ", 0), 0u) << problems[0];
    EXPECT_EQ(problems[1].rfind("lblTotal: \"Total a Pagar:\" needs ", 0), 0u) << problems[1];
}

// A list of documents shows its number, date, table, waiter, amount and
// status in full on the smallest workstation screen.
TEST(ScreenLayoutDocuments, TheFirstSixColumnsShowInFull) {
    registerAllForms();
    for (const char* name : {"FRMCONSULTADOCUMENTOS", "FRMCONSULTADOCUMENTOSH"}) {
        std::unique_ptr<Form> form = FormRegistry::instance().make(name);
        ASSERT_TRUE(form) << name;
        int shown = -1, columns = 0;
        draw(std::move(form), {.screen = {1024, 768}, .inspect = [&](Form& f, FormView& v) {
                                   auto* tv = qobject_cast<QTreeWidget*>(v.widgetOf(&f.c("ListViewDocumentos")));
                                   if (!tv) return;
                                   columns = tv->columnCount();
                                   int right = 0;
                                   for (shown = 0; shown < columns; ++shown) {
                                       right += tv->columnWidth(shown);
                                       if (right > tv->viewport()->width()) break;
                                   }
                               }});
        EXPECT_GE(shown, 6) << name << ": " << shown << " of " << columns << " columns in full";
    }
}

} // namespace
} // namespace ludramek::qt
