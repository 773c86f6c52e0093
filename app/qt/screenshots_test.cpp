// Draws every form of the system with the Qt host on an offscreen screen, on
// an installation made as the demonstration's, and keeps a picture of each
// in <build>/screens/<FORM>.png. A form that cannot be drawn fails.
#include "app/qt/testing/demo_drawing.h"
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTimer>
#include <gtest/gtest.h>
#include <cstdlib>
#include <iostream>

namespace ludramek::qt {
namespace {

using namespace screens;
namespace fs = std::filesystem;

class FormScreens : public ::testing::TestWithParam<std::string> {};

TEST(DemoData, LoadsIntoAFreshInstallation) {
    for (const auto& e : installation().loadErrors) ADD_FAILURE() << e;
}

TEST_P(FormScreens, Draws) {
    const std::string name = GetParam();
    std::unique_ptr<Form> form = FormRegistry::instance().make(name);
    ASSERT_TRUE(form) << name << " is not registered";
    const Drawing d = draw(std::move(form));

    for (const auto& m : d.shown) std::cout << "  message: " << m << "\n";
    // A procedure that threw was caught by the runtime and shown as
    // "Error interno ...": the form did not do its work.
    for (const auto& f : d.failures) ADD_FAILURE() << "procedure failed: " << f;
    ASSERT_FALSE(d.picture.isNull()) << name << " was never drawn";
    ASSERT_GT(d.picture.width(), 20);
    ASSERT_GT(d.picture.height(), 20);
    const fs::path file = screensDir() / (name + ".png");
    ASSERT_TRUE(d.picture.save(QString::fromStdString(file.string()), "PNG")) << "cannot write " << file;
}

// The README's pictures: the order and the payment screens as on a 1024 x 768
// workstation, into <build>/screens/docs/ and, when LUDRAMEK_DOCS_DIR names
// a folder (the source's docs/), there too.
TEST(ReadmePictures, OrderAndPaymentScreens) {
    const std::pair<const char*, const char*> pictures[] = {{"FRMPEDIDOS", "pantalla-pedidos.png"},
                                                            {"FRMCANCELACION", "pantalla-pago.png"}};
    registerAllForms();
    std::vector<fs::path> dirs = {screensDir() / "docs"};
    if (const char* docs = std::getenv("LUDRAMEK_DOCS_DIR")) dirs.push_back(docs);
    for (const auto& [form, file] : pictures) {
        const Drawing d = draw(FormRegistry::instance().make(form), {.screen = {1024, 768}});
        ASSERT_FALSE(d.picture.isNull()) << form;
        for (const fs::path& dir : dirs) {
            fs::create_directories(dir);
            EXPECT_TRUE(d.picture.save(QString::fromStdString((dir / file).string()), "PNG")) << dir / file;
        }
    }
}

// The check above catches a form whose opening procedure throws, though the
// form is still drawn.
TEST(FormScreensCheck, AFormWhoseOpeningThrowsFails) {
    class Failing : public Form {
    public:
        Failing() : Form(definition()) {
            onForm(Event::Opened, [] { throw std::runtime_error("registro dañado"); });
        }
        static FormDef definition() {
            FormDef d;
            d.name = "FRMFALLA";
            d.title = "FRMFALLA";
            return d;
        }
    };
    const Drawing d = draw(std::make_unique<Failing>());
    ASSERT_EQ(d.failures.size(), 1u);
    EXPECT_NE(d.failures[0].find("registro dañado"), std::string::npos) << d.failures[0];
    ASSERT_EQ(d.shown.size(), 1u);
    EXPECT_EQ(d.shown[0].rfind("Error interno en FRMFALLA", 0), 0u) << d.shown[0];
}

// A question box as the host shows it; Enter gives its default answer and
// Escape "No".
TEST(MessageBoxes, DrawAndAnswerWithTheKeyboard) {
    QtHost host(QtHostOptions{.scale = 1.6});
    struct Case { MsgAnswer def; Qt::Key key; MsgAnswer expected; const char* file; };
    const Case cases[] = {
        {MsgAnswer::Yes, Qt::Key_Return, MsgAnswer::Yes, "MENSAJE-PREGUNTA.png"},
        {MsgAnswer::No, Qt::Key_Return, MsgAnswer::No, nullptr},
        {MsgAnswer::Yes, Qt::Key_Escape, MsgAnswer::No, nullptr},
    };
    for (const Case& c : cases) {
        Message m;
        m.text = "Desea Salir del Sistema?";
        m.title = "Ludramek";
        m.icon = MsgIcon::Question;
        m.buttons = MsgButtons::YesNo;
        m.defaultAnswer = c.def;
        QTimer::singleShot(50, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_TRUE(box);
            if (c.file) box->grab().save(QString::fromStdString((screensDir() / c.file).string()), "PNG");
            QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
            QApplication::sendEvent(box->focusWidget() ? box->focusWidget() : box, &press);
        });
        EXPECT_EQ(host.message(m), c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(All, FormScreens, ::testing::ValuesIn(formNames()),
                         [](const ::testing::TestParamInfo<std::string>& i) {
                             std::string n = i.param;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

} // namespace
} // namespace ludramek::qt
