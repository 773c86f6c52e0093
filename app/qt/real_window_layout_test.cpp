// The layout check on a real X display, on the workstation screens the host
// supports (1024 x 768 and 1366 x 768), full screen: every registered form
// drawn on the demonstration installation lies wholly on the screen with
// nothing cut and nothing over anything else (layout_check.h), and every
// message the system can show (gathered from its sources) shows whole in
// the host's message box, on the screen.
#include "app/qt/layout_check.h"
#include "app/qt/message_box.h"
#include "app/qt/testing/demo_drawing.h"
#include "app/qt/testing/message_texts.h"
#include "app/qt/testing/real_display.h"
#include "app/qt/testing/screen_check.h"
#include <QElapsedTimer>
#include <QWindow>
#include <gtest/gtest.h>

namespace ludramek::qt::real {
namespace {

std::string sizeName(QSize s) { return std::to_string(s.width()) + "x" + std::to_string(s.height()); }

void everyForm(QSize screen) {
    RealDisplay::open(screen);
    int drawn = 0;
    for (const std::string& name : screens::formNames()) {
        std::unique_ptr<Form> form = FormRegistry::instance().make(name);
        ASSERT_TRUE(form) << name;
        bool seen = false;
        std::vector<std::string> problems;
        screens::draw(std::move(form), {.screen = screen, .inspect = [&](Form&, FormView& v) {
                                            seen = true;
                                            problems = layoutProblems(v);
                                            for (const auto& w : offScreen({&v}, screen))
                                                problems.push_back("off the screen: " + w);
                                        }});
        if (!seen) problems.push_back("never drawn");
        for (const auto& p : problems) ADD_FAILURE() << name << " at " << sizeName(screen) << ": " << p;
        drawn += seen;
    }
    EXPECT_GT(drawn, 50);
}

bool exposed(QWidget& w) {
    QElapsedTimer waited;
    waited.start();
    while (!(w.windowHandle() && w.windowHandle()->isExposed()) && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return w.windowHandle() && w.windowHandle()->isExposed();
}

void everyMessage(QSize screen) {
    RealDisplay::open(screen);
    const std::vector<std::string> texts =
        messageTexts({std::filesystem::path(LUDRAMEK_SOURCE) / "forms", std::filesystem::path(LUDRAMEK_SOURCE) / "app"});
    ASSERT_GT(texts.size(), 150u);
    // The host's factor for a workstation of this size, as the host sets it.
    const double scale = screenScale(QSize(screen.width(), screen.height() * 95 / 100));
    for (const std::string& text : texts) {
        Message m;
        m.text = text;
        m.icon = MsgIcon::Exclamation;
        m.buttons = text.back() == '?' ? MsgButtons::YesNo : MsgButtons::Ok;
        MessageBox box(m, scale, nullptr);
        box.show();
        if (!exposed(box)) ADD_FAILURE() << "never shown: " << text;
        for (const auto& p : messageProblems(box)) ADD_FAILURE() << sizeName(screen) << ": " << p;
        box.hide();
    }
}

TEST(RealWindowLayout, EveryFormAt1024x768) { everyForm({1024, 768}); }
TEST(RealWindowLayout, EveryFormAt1366x768) { everyForm({1366, 768}); }
TEST(RealWindowLayout, EveryMessageAt1024x768) { everyMessage({1024, 768}); }
TEST(RealWindowLayout, EveryMessageAt1366x768) { everyMessage({1366, 768}); }

// The gathering itself: a text handed to a message box, one pieced together
// from values, a question, a literal that reads as a message; not a caption.
TEST(MessageTexts, FoundInTheSources) {
    const std::string source = R"(
        rt().message("Caja no existe!");
        if (rt().ask("Desea Salir del Sistema?")) {}
        rt.message("Pantalla no disponible: " + upper(name), "Ludramek", MsgIcon::Exclamation);
        m.text = "Error interno en " + f.programName() + ": " + what;
        return "Mesa ocupada por otra estación, intente de nuevo!";
        c("lblTitulo").caption = "Consulta de Documentos";   // "not! a message?"
    )";
    EXPECT_EQ(messageTextsIn(source),
              (std::vector<std::string>{"Caja no existe!", "Pantalla no disponible: XXXXXXXXXX",
                                        "Desea Salir del Sistema?", "Error interno en XXXXXXXXXX: XXXXXXXXXX",
                                        "Mesa ocupada por otra estación, intente de nuevo!"}));
}

} // namespace
} // namespace ludramek::qt::real
