// Draws every form of the system with the Qt host on an offscreen screen, on
// an installation made as the demonstration's (every record file, the demo
// data in them), and keeps a picture of each in <build>/screens/<FORM>.png.
// A form that cannot be drawn fails.
#include "app/qt/form_view.h"
#include "app/qt/qt_form_host.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/clock.h"
#include "data/json_records.h"
#include "data/layouts/cajas.h"
#include "data/layouts/mesas.h"
#include "data/layouts/usuarios.h"
#include "data/paths.h"
#include "data/store.h"
#include "demo/pictures/demo_pictures.h"
#include "forms/access/session_context.h"
#include "forms/all_forms.h"
#include "forms/testing/fixture.h"
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;

namespace ludramek::qt {
namespace {

// The installation every form is drawn on: the demo data, its pictures and
// the folders the forms write to. Made once for the whole run.
struct DemoInstallation {
    fs::path dir;
    std::unique_ptr<Store> store;
    std::vector<std::string> loadErrors;   // "FILE.json: message"

    DemoInstallation() {
        dir = fs::temp_directory_path() / ("ludramek-screens-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        for (const char* sub : {"DATA", "IMAGENES", "DOCUMENTOS", "COMANDAS", "REPORTES", "LOGS",
                                "drives/C/CONFIGKOVRA", "drives/C/IntTFHKA"})
            fs::create_directories(dir / sub);
        store = Store::createFolder(dir / "DATA");
        // Every record file, empty, as the demo's installation script makes them.
        for (const FileDef* def : allFileDefs())
            if (!store->create(*def)) loadErrors.push_back("cannot create " + def->name);
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(fs::path(LUDRAMEK_DEMO_DIR) / "data"))
            if (e.path().extension() == ".json") files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            std::ifstream in(f);
            std::stringstream text;
            text << in.rdbuf();
            if (auto err = loadRecordsJsonText(*store, text.str()))
                loadErrors.push_back(f.filename().string() + ": " + *err);
        }
        for (const auto& failed : demo::writeDemoPictures(dir / "IMAGENES"))
            loadErrors.push_back("picture " + failed);
    }
    ~DemoInstallation() {
        store.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

DemoInstallation& installation() {
    static DemoInstallation inst;
    return inst;
}

fs::path screensDir() {
    fs::path d = LUDRAMEK_SCREENS_DIR;
    fs::create_directories(d);
    return d;
}

std::optional<Record> readRecord(Store& store, const FileDef& def, const Field& key, std::string_view value) {
    auto file = store.connect(def);
    file->open(OpenMode::Input);
    if (!file->ok()) return std::nullopt;
    Record rec(def);
    rec.setText(key, value);
    file->read(rec);
    bool found = file->ok();
    file->close();
    if (!found) return std::nullopt;
    return rec;
}

// The session as after a supervisor's log-in at cash box 01 with table 01
// chosen, so that every form finds what it reads.
void logIn(Runtime& rt) {
    buildSessionContext(rt);
    Session& s = rt.session();
    Store& store = rt.store();
    if (auto u = readRecord(store, layout::USUARIOS::def, layout::USUARIOS::CLAVE, "3333")) {
        s.regUsrPar.assign(u->bytes());
        s.usuarioQueAutoriza = u->text(layout::USUARIOS::NOMBRE);
    }
    if (auto c = readRecord(store, layout::CAJAS::def, layout::CAJAS::CAJA, "01")) s.reg07Par.assign(c->bytes());
    if (auto m = readRecord(store, layout::MESAS::def, layout::MESAS::CODIGO, "S01")) s.reg08Par.assign(m->bytes());
    s.mesaLectura = "S01";
    s.cajaLectura = "01";
    s.mesoneroLectura = "001";
    s.referencia07 = "0100000001";
    s.tipoFiscal = "1";
    s.tipoFactura = "1";
}

class FormScreens : public ::testing::TestWithParam<std::string> {};

TEST(DemoData, LoadsIntoAFreshInstallation) {
    for (const auto& e : installation().loadErrors) ADD_FAILURE() << e;
}

// What drawing one form on the demo installation gave.
struct Drawing {
    QImage picture;
    std::vector<std::string> shown;      // messages
    std::vector<std::string> failures;   // procedures that threw ("Error interno ...")
};

Drawing draw(std::unique_ptr<Form> form) {
    DemoInstallation& inst = installation();
    Session session;
    FixedClock clock(DateTime{2024, 3, 5, 12, 30, 0, 0});
    PathResolver paths(inst.dir);
    RecordingRunner commands;

    Drawing out;
    Form* target = form.get();
    int opened = 0;
    QtHostOptions options;
    options.scale = 1.6;
    auto capture = [&](Form& f, FormView& v) {
        if (&f != target || !out.picture.isNull()) return;
        v.refresh();
        QCoreApplication::processEvents();
        out.picture = v.capture();
    };
    options.modalHook = [&](Form& f, FormView& v) {
        if (++opened > 50) throw std::runtime_error("more than 50 forms opened");
        capture(f, v);   // returning leaves the form: the runtime takes it off
    };
    options.beforeClose = capture;   // forms that do their work on opening
    options.messageHook = [&](const Message& m) {
        out.shown.push_back(m.text);
        return m.buttons == MsgButtons::YesNo ? m.defaultAnswer : MsgAnswer::Ok;
    };
    QtHost host(options);
    Runtime rt(host, *inst.store, session, clock, paths, commands);
    host.attach(rt);
    logIn(rt);

    rt.openForm(std::move(form));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    out.failures = host.failures();
    return out;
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

std::vector<std::string> formNames() {
    registerAllForms();
    return FormRegistry::instance().names();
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
