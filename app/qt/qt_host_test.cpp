// The Qt host driven as a person would: real key presses and mouse clicks on
// the drawn widgets of a small form, on the offscreen screen.
#include "app/qt/form_view.h"
#include "app/qt/qt_form_host.h"
#include "forms/orders/testing/order_screen_fixture.h"
#include "forms/testing/fixture.h"
#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <gtest/gtest.h>

namespace ludramek::qt {
namespace {

ControlDef control(const char* name, ControlKind kind, int left, int top, int width, int height) {
    ControlDef d;
    d.name = name;
    d.kind = kind;
    d.left = left;
    d.top = top;
    d.width = width;
    d.height = height;
    return d;
}

// A form with one control of each kind the tests touch; every procedure
// writes what it saw into `log`.
class ProbeForm : public Form {
public:
    static FormDef definition() {
        FormDef def;
        def.name = "frmPrueba";
        def.title = "Prueba";
        def.width = 9000;
        def.height = 6000;
        auto code = control("txtCodigo", ControlKind::TextBox, 120, 120, 3000, 480);
        code.tabIndex = 0;
        code.maxLength = 5;
        code.upperCase = true;
        def.controls.push_back(code);
        auto key = control("txtClave", ControlKind::TextBox, 120, 720, 3000, 480);
        key.tabIndex = 1;
        key.password = true;
        def.controls.push_back(key);
        auto ok = control("btnAceptar", ControlKind::Button, 3300, 120, 1500, 720);
        ok.caption = "&Aceptar";
        ok.isDefault = true;
        ok.tabIndex = 2;
        def.controls.push_back(ok);
        auto exit = control("btnSalir", ControlKind::Button, 3300, 960, 1500, 720);
        exit.caption = "Salir";
        exit.isCancel = true;
        def.controls.push_back(exit);
        auto f2 = control("btnF2", ControlKind::Button, 5000, 120, 1500, 720);
        f2.caption = "Grupos\n(F2)";
        f2.shortcut = "F2";
        def.controls.push_back(f2);
        auto off = control("btnApagado", ControlKind::Button, 5000, 960, 1500, 720);
        off.caption = "Apagado";
        off.shortcut = "F3";
        off.enabled = false;
        def.controls.push_back(off);
        auto nested = control("btnOtra", ControlKind::Button, 6700, 120, 1500, 720);
        nested.caption = "Otra";
        def.controls.push_back(nested);
        auto label = control("lblEstado", ControlKind::Label, 120, 1400, 4000, 400);
        label.caption = "inicio";
        def.controls.push_back(label);
        auto check = control("chkOpcion", ControlKind::Check, 4300, 1800, 2500, 400);
        check.caption = "Opción";
        check.tabIndex = 3;
        def.controls.push_back(check);
        auto combo = control("cmbCaja", ControlKind::Combo, 4300, 2400, 2500, 400);
        combo.tabIndex = 4;
        combo.items = {"CAJA 1", "CAJA 2"};
        def.controls.push_back(combo);
        auto list = control("lista", ControlKind::ListView, 120, 2000, 4000, 2400);
        list.columns = {{"Código", 1200, Align::Left, ""}, {"Monto", 1500, Align::Right, ""}};
        def.controls.push_back(list);
        auto timer = control("reloj", ControlKind::Timer, 0, 0, 0, 0);
        timer.interval = 20;
        def.controls.push_back(timer);
        return def;
    }

    ProbeForm() : Form(definition()) {
        onForm(Event::Opened, [this] {
            c("lista").addRow({"01", "1.234,50"});
            c("lista").addRow({"02", "7,00"});
            setFocus("txtCodigo");
        });
        on("txtCodigo", Event::KeyPress, [this](EventArgs& a) {
            if (a.keyCode == '#') a.keyCode = 0;   // swallowed
            if (a.keyCode == keys::Enter) log.push_back("enter en codigo");
        });
        on("btnAceptar", Event::Click, [this](EventArgs&) {
            log.push_back("aceptar " + c("txtCodigo").text);
            c("lblEstado").caption = "aceptado ñ";
        });
        on("btnSalir", Event::Click, [this](EventArgs&) { close(); });
        on("btnF2", Event::Click, [this](EventArgs&) { log.push_back("f2"); });
        on("btnApagado", Event::Click, [this](EventArgs&) { log.push_back("apagado"); });
        on("btnOtra", Event::Click, [this](EventArgs&) {
            rt().openForm(std::make_unique<ProbeForm>());
            log.push_back("de vuelta");
        });
        on("chkOpcion", Event::Click, [this](EventArgs&) {
            log.push_back(c("chkOpcion").value ? "marcado" : "desmarcado");
        });
        on("lista", Event::RowClick, [this](EventArgs& a) { log.push_back("fila " + std::to_string(a.row)); });
        on("lista", Event::HeaderClick, [this](EventArgs& a) {
            log.push_back("columna " + std::to_string(a.column));
        });
        on("reloj", Event::Timer, [this](EventArgs&) { ++ticks; });
        on("cmbCaja", Event::GotFocus, [this](EventArgs&) { log.push_back("foco caja"); });
    }

    std::vector<std::string> log;
    int ticks = 0;
};

template <class W>
W* widget(QtHost& host, Form& f, const char* name) {
    FormView* v = host.view(f);
    return v ? qobject_cast<W*>(v->widgetOf(&f.c(name))) : nullptr;
}

bool waitFor(const std::function<bool()>& done, int ms = 3000) {
    for (int waited = 0; waited < ms; waited += 10) {
        if (done()) return true;
        QTest::qWait(10);
    }
    return done();
}

class QtHostTest : public ::testing::Test {
protected:
    testing::Fixture fx;
    QtHostOptions options() {
        QtHostOptions o;
        o.scale = 1.0;
        o.messageHook = [this](const Message& m) {
            messages.push_back(m.text);
            return MsgAnswer::Ok;
        };
        return o;
    }
    std::vector<std::string> messages;

    // The demonstration's records, and a host that answers every question Yes.
    void loadDemo() {
        for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(LUDRAMEK_DEMO_DIR) / "data")) {
            std::ifstream in(e.path());
            std::stringstream text;
            text << in.rdbuf();
            fx.load(text.str());
        }
    }
    QtHostOptions demoOptions() {
        QtHostOptions o = options();
        o.messageHook = [this](const Message& m) {
            messages.push_back(m.text);
            return m.buttons == MsgButtons::YesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
        };
        return o;
    }

    // Opens a probe form and runs `script` inside its modal loop; the script
    // must leave the form closed. A script that hangs is cut off.
    void run(QtHost& host, Runtime& rt, const std::function<void(ProbeForm&)>& script) {
        auto owned = std::make_unique<ProbeForm>();
        ProbeForm* f = owned.get();
        bool ran = false;
        QTimer::singleShot(0, [&] {
            ran = true;
            script(*f);
        });
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            ADD_FAILURE() << "the form did not close";
            if (FormView* v = host.view(*f); v && v->loop) v->loop->quit();
        });
        guard.start(20000);
        rt.openForm(std::move(owned));
        EXPECT_TRUE(ran);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(QtHostTest, TypingReachesTheFormUnderItsRules) {
    QtHost host(options());
    Runtime rt(host, *fx.store, fx.session, fx.clock, fx.paths, fx.commands);
    host.attach(rt);
    run(host, rt, [&](ProbeForm& f) {
        auto* code = widget<QLineEdit>(host, f, "txtCodigo");
        ASSERT_TRUE(code);
        EXPECT_TRUE(QTest::qWaitForWindowActive(host.view(f)));
        EXPECT_TRUE(code->hasFocus());
        // Upper case, a swallowed key, at most five characters.
        QTest::keyClicks(code, "ab#1cdef");
        EXPECT_EQ(f.c("txtCodigo").text, "AB1CD");
        EXPECT_EQ(code->text(), QStringLiteral("AB1CD"));
        QTest::keyClick(code, Qt::Key_Backspace);
        EXPECT_EQ(f.c("txtCodigo").text, "AB1C");

        // Tab moves to the key box, which shows "*".
        QTest::keyClick(code, Qt::Key_Tab);
        auto* key = widget<QLineEdit>(host, f, "txtClave");
        EXPECT_EQ(f.focused(), &f.c("txtClave"));
        QTest::keyClicks(key, "123");
        EXPECT_EQ(f.c("txtClave").text, "123");
        EXPECT_EQ(key->displayText(), QStringLiteral("***"));

        // Enter in a box: its key press, then the default button.
        QTest::keyClick(key, Qt::Key_Return);
        ASSERT_FALSE(f.log.empty());
        EXPECT_EQ(f.log.back(), "aceptar AB1C");
        EXPECT_EQ(widget<QLabel>(host, f, "lblEstado")->text(), QStringLiteral("aceptado ñ"));

        QTest::keyClick(key, Qt::Key_Escape);   // the cancel button closes the form
    });
    EXPECT_EQ(host.topView(), nullptr);
}

// A text the form sets shows whole in its box, also one longer than a person
// may type there (who cannot make it longer); a box the person has left
// shows its text from the start, and the cursor is back where it was left
// when the person comes back.
TEST_F(QtHostTest, ABoxShowsTheFormsWholeTextAndItsStartOnceLeft) {
    QtHost host(options());
    Runtime rt(host, *fx.store, fx.session, fx.clock, fx.paths, fx.commands);
    host.attach(rt);
    run(host, rt, [&](ProbeForm& f) {
        auto* code = widget<QLineEdit>(host, f, "txtCodigo");   // five characters typed at most
        auto* key = widget<QLineEdit>(host, f, "txtClave");
        ASSERT_TRUE(code && key);
        EXPECT_TRUE(QTest::qWaitForWindowActive(host.view(f)));
        f.c("txtCodigo").text = "123.456.789,99";
        host.changed(f);
        EXPECT_EQ(code->text(), QStringLiteral("123.456.789,99"));
        QTest::keyClicks(code, "7");
        QTest::keyClick(code, Qt::Key_Backspace);
        QTest::keyClicks(code, "77");
        EXPECT_EQ(f.c("txtCodigo").text, "123.456.789,9");

        const std::string name = "INVERSIONES " + std::string(60, 'X') + " FIN";
        f.c("txtCodigo").text = name;
        host.changed(f);
        EXPECT_EQ(code->cursorPosition(), int(name.size()));
        QTest::keyClick(code, Qt::Key_Tab);
        ASSERT_EQ(f.focused(), &f.c("txtClave"));
        EXPECT_EQ(code->cursorPosition(), 0);
        f.c("txtCodigo").text = name + " C.A.";
        host.changed(f);
        EXPECT_EQ(code->cursorPosition(), 0);
        QTest::keyClick(key, Qt::Key_Backtab);
        ASSERT_EQ(f.focused(), &f.c("txtCodigo"));
        EXPECT_EQ(code->cursorPosition(), int(name.size() + 5));
        QTest::keyClick(code, Qt::Key_Escape);
    });
}

TEST_F(QtHostTest, ButtonsShortcutsAndAccessKeys) {
    QtHost host(options());
    Runtime rt(host, *fx.store, fx.session, fx.clock, fx.paths, fx.commands);
    host.attach(rt);
    run(host, rt, [&](ProbeForm& f) {
        QWidget* code = widget<QLineEdit>(host, f, "txtCodigo");
        QTest::keyClick(code, Qt::Key_F2);
        QTest::keyClick(code, Qt::Key_F3);                       // disabled button: nothing
        QTest::mouseClick(widget<QAbstractButton>(host, f, "btnApagado"), Qt::LeftButton);
        QTest::keyClick(code, Qt::Key_A, Qt::AltModifier);       // "&Aceptar"
        EXPECT_EQ(f.log, (std::vector<std::string>{"f2", "aceptar "}));
        QTest::mouseClick(widget<QAbstractButton>(host, f, "chkOpcion"), Qt::LeftButton);
        EXPECT_TRUE(f.c("chkOpcion").value);
        EXPECT_EQ(widget<QAbstractButton>(host, f, "chkOpcion")->text(), QStringLiteral("Opción"));
        EXPECT_EQ(f.log.back(), "marcado");
        QTest::mouseClick(widget<QAbstractButton>(host, f, "btnSalir"), Qt::LeftButton);
    });
}

// A combo box that takes the focus by Tab or by the mouse runs its got-focus
// procedure each time (a report screen starts its ranges again there).
TEST_F(QtHostTest, AComboTakingTheFocusRunsItsGotFocus) {
    QtHost host(options());
    Runtime rt(host, *fx.store, fx.session, fx.clock, fx.paths, fx.commands);
    host.attach(rt);
    run(host, rt, [&](ProbeForm& f) {
        auto* check = widget<QAbstractButton>(host, f, "chkOpcion");
        auto* combo = widget<QWidget>(host, f, "cmbCaja");
        ASSERT_TRUE(check && combo);
        EXPECT_TRUE(QTest::qWaitForWindowActive(host.view(f)));
        check->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(check, Qt::Key_Tab);
        EXPECT_EQ(f.focused(), &f.c("cmbCaja"));
        EXPECT_EQ(f.log, std::vector<std::string>{"foco caja"});
        QTest::mouseClick(widget<QAbstractButton>(host, f, "btnF2"), Qt::LeftButton);
        QTest::mouseClick(combo, Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);   // the open list
        EXPECT_EQ(f.log, (std::vector<std::string>{"foco caja", "f2", "foco caja"}));
        QTest::mouseClick(widget<QAbstractButton>(host, f, "btnSalir"), Qt::LeftButton);
    });
}

TEST_F(QtHostTest, ListViewRowsHeadersAndClicks) {
    QtHost host(options());
    Runtime rt(host, *fx.store, fx.session, fx.clock, fx.paths, fx.commands);
    host.attach(rt);
    run(host, rt, [&](ProbeForm& f) {
        auto* tree = widget<QTreeWidget>(host, f, "lista");
        ASSERT_TRUE(tree);
        ASSERT_EQ(tree->topLevelItemCount(), 2);
        EXPECT_EQ(tree->headerItem()->text(0), QStringLiteral("Código"));
        EXPECT_EQ(tree->topLevelItem(1)->text(1), QStringLiteral("7,00"));
        EXPECT_EQ(tree->topLevelItem(1)->textAlignment(1) & Qt::AlignRight, Qt::AlignRight);
        QRect second = tree->visualItemRect(tree->topLevelItem(1));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, second.center());
        EXPECT_EQ(f.c("lista").selectedRow, 2);
        EXPECT_EQ(f.log.back(), "fila 2");
        QHeaderView* head = tree->header();
        QTest::mouseClick(head->viewport(), Qt::LeftButton, {},
                          QPoint(head->sectionViewportPosition(1) + 5, head->height() / 2));
        EXPECT_EQ(f.log.back(), "columna 2");
        QTest::keyClick(tree, Qt::Key_Escape);
    });
}

TEST_F(QtHostTest, ModalFormsStackAndTimersTickOnlyOnTop) {
    QtHost host(options());
    Runtime rt(host, *fx.store, fx.session, fx.clock, fx.paths, fx.commands);
    host.attach(rt);
    run(host, rt, [&](ProbeForm& f) {
        EXPECT_TRUE(waitFor([&] { return f.ticks > 0; })) << "the timer of the top form never ticked";
        QTimer::singleShot(0, [&] {
            ProbeForm* upper = dynamic_cast<ProbeForm*>(rt.top());
            ASSERT_TRUE(upper && upper != &f);
            const int below = f.ticks;
            // The form below takes no click and no tick while the other is up.
            QTest::mouseClick(widget<QAbstractButton>(host, f, "btnF2"), Qt::LeftButton);
            EXPECT_TRUE(waitFor([&] { return upper->ticks > 2; }));
            EXPECT_EQ(f.ticks, below);
            EXPECT_TRUE(f.log.empty());
            QTest::keyClick(widget<QLineEdit>(host, *upper, "txtCodigo"), Qt::Key_Escape);
        });
        QTest::mouseClick(widget<QAbstractButton>(host, f, "btnOtra"), Qt::LeftButton);
        // Back here only once the upper form has closed.
        EXPECT_EQ(rt.top(), &f);
        EXPECT_EQ(f.log, std::vector<std::string>{"de vuelta"});
        const int now = f.ticks;
        EXPECT_TRUE(waitFor([&] { return f.ticks > now; })) << "the timer did not start again";
        EXPECT_EQ(f.focused(), &f.c("btnOtra"));   // the clicked button keeps the focus
        QTest::keyClick(widget<QLineEdit>(host, f, "txtCodigo"), Qt::Key_Escape);
    });
    EXPECT_TRUE(messages.empty());
}

TEST_F(QtHostTest, WindowCloseBoxAsksTheForm) {
    QtHost host(options());
    Runtime rt(host, *fx.store, fx.session, fx.clock, fx.paths, fx.commands);
    host.attach(rt);
    run(host, rt, [&](ProbeForm& f) { host.view(f)->close(); });
    EXPECT_EQ(rt.top(), nullptr);
}

// A procedure that waits for another workstation says what for: the form is
// drawn then and there with it in its title, until the form is refreshed.
TEST_F(QtHostTest, AWaitingFormIsDrawnWithWhatItWaitsFor) {
    QtHost host(options());
    Runtime rt(host, *fx.store, fx.session, fx.clock, fx.paths, fx.commands);
    host.attach(rt);
    run(host, rt, [&](ProbeForm& f) {
        const std::string wait = "Esperando la impresora 07, ocupada por otra estación...";
        host.waiting(f, wait);
        EXPECT_EQ(host.view(f)->windowTitle().toStdString(), wait);
        host.changed(f);
        EXPECT_EQ(host.view(f)->windowTitle().toStdString(), "Prueba");
        QTest::keyClick(widget<QLineEdit>(host, f, "txtCodigo"), Qt::Key_Escape);
    });
}

// The demonstration installation, logged in through the start form with the
// supervisor's key: the table screen opens on top, with the session's line
// in its title, and leaving it ends the run.
TEST_F(QtHostTest, DemoLogInReachesTheTableScreen) {
    loadDemo();
    QtHost host(demoOptions());
    Runtime rt(host, *fx.store, fx.session, fx.clock, fx.paths, fx.commands);
    host.attach(rt);
    std::string tableTitle;
    QTimer::singleShot(0, [&] {
        Form* start = rt.top();
        ASSERT_TRUE(start && start->programName() == "FRMACCESO");
        auto* key = widget<QLineEdit>(host, *start, "txtClave");
        ASSERT_TRUE(key);
        QTest::keyClicks(key, "3333");
        EXPECT_EQ(key->displayText(), QStringLiteral("****"));
        QTimer::singleShot(0, [&] {
            Form* table = rt.top();
            ASSERT_TRUE(table && table->programName() == "FRMESCOGERMESA");
            tableTitle = host.view(*table)->windowTitle().toStdString();
            QTest::keyClick(host.view(*table), Qt::Key_Escape);   // "Desea Salir del Sistema?" Yes
        });
        QTest::keyClick(key, Qt::Key_Return);
    });
    ASSERT_TRUE(rt.openForm("FRMACCESO"));
    EXPECT_NE(tableTitle.find("J-12345678-9"), std::string::npos) << tableTitle;
    EXPECT_EQ(rt.top(), nullptr);
}

// Steps each run, in whatever event loop runs, once the top form is one
// `ready` accepts and takes input; the next step starts waiting as its step
// begins (a step may open a form and wait inside it).
struct Step {
    std::function<bool(Form&)> ready;
    std::function<void(Form&)> act;
};

void runSteps(Runtime& rt, std::shared_ptr<std::vector<Step>> steps, size_t i = 0, int tries = 1000) {
    if (i >= steps->size()) return;
    QTimer::singleShot(10, [&rt, steps, i, tries] {
        Form* top = rt.top();
        if (top && (*steps)[i].ready(*top) && rt.acceptsInput(*top)) {
            runSteps(rt, steps, i + 1);
            (*steps)[i].act(*top);
        } else if (tries > 0) {
            runSteps(rt, steps, i, tries - 1);
        } else {
            ADD_FAILURE() << "step " << i + 1 << " waited in vain on " << (top ? top->programName() : "no form");
        }
    });
}

std::function<bool(Form&)> named(const char* program) {
    return [program](Form& f) { return f.programName() == program; };
}

// On the demonstration, table 1's order invoiced at cash box 01 and paid on
// the touch screen: the payment keypad's "1", "2", "," and "5" go into the
// bolívares box, which keeps the keyboard focus after every key.
TEST_F(QtHostTest, ThePaymentKeypadTypesIntoTheBoxThatKeepsTheFocus) {
    for (const FileDef* def : allFileDefs()) (void)fx.store->create(*def);   // as the demo installs them
    loadDemo();
    QtHost host(demoOptions());
    Runtime rt(host, *fx.store, fx.session, fx.clock, fx.paths, fx.commands);
    host.attach(rt);
    auto click = [&](Form& f, const char* name, int index) {
        host.act(*host.view(f), [&](Runtime& r, Form& form) { r.click(form, name, index); });
    };
    std::vector<std::string> typed;
    std::vector<bool> kept;
    std::vector<std::string> received;   // the box never left, so nothing counted yet
    auto steps = std::make_shared<std::vector<Step>>(std::vector<Step>{
        {named("FRMACCESO"),
         [&](Form& f) {
             QTest::keyClicks(widget<QLineEdit>(host, f, "txtClave"), "1111");
             QTest::keyClick(widget<QLineEdit>(host, f, "txtClave"), Qt::Key_Return);
         }},
        {named("FRMESCOGERMESA"), [&](Form& f) { click(f, "mesa", 1); }},
        {[](Form& f) { return f.has("mesonero", 2); }, [&](Form& f) { click(f, "mesonero", 2); }},
        {named("FRMPEDIDOS"),
         [&](Form& f) {
             auto* box = widget<QLineEdit>(host, f, "txtProducto");
             QTest::keyClicks(box, "E01");
             QTest::keyClick(box, Qt::Key_Return);
             QTest::keyClick(box, Qt::Key_F10);
         }},
        {named("FRMDATOSCLIENTE"),
         [&](Form& f) {
             host.act(*host.view(f), [](Runtime&, Form& form) { form.c("txtDatosCliente", 1).text = "J298765432"; });
             QTest::keyClick(host.view(f)->focusWidgetOfModel(), Qt::Key_Return);
             click(f, "btnAceptar", 0);
         }},
        {named("FRMCANCELACION"),
         [&](Form& f) {
             auto* box = qobject_cast<QLineEdit*>(host.view(f)->widgetOf(&f.c("txtMonto", 1)));
             ASSERT_TRUE(box);
             EXPECT_EQ(host.view(f)->focusWidget(), box);
             for (int key : {1, 2, 11, 5}) {
                 QTest::mouseClick(host.view(f)->widgetOf(&f.c("btnNumero", key)), Qt::LeftButton);
                 typed.push_back(box->text().toStdString());
                 kept.push_back(host.view(f)->focusWidget() == box && f.focused() == &f.c("txtMonto", 1));
                 received.push_back(std::string(trim(f.c("lblTotalRecibido").caption)));
             }
             QTest::mouseClick(host.view(f)->widgetOf(&f.c("btnSalir")), Qt::LeftButton);
         }},
        {named("FRMESCOGERMESA"), [&](Form& f) { QTest::keyClick(host.view(f), Qt::Key_Escape); }},
    });
    runSteps(rt, steps);
    ASSERT_TRUE(rt.openForm("FRMACCESO"));
    EXPECT_EQ(typed, (std::vector<std::string>{" 1", " 12", " 12,", " 12,5"}));
    EXPECT_EQ(kept, (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(received, (std::vector<std::string>{"0,00", "0,00", "0,00", "0,00"}));
    EXPECT_EQ(rt.top(), nullptr);
}

// The order screen as the cashier sees it: a product typed into the box
// appears in the list, and the order's amounts are drawn in their boxes.
TEST_F(QtHostTest, TheOrderScreenDrawsItsLinesAndTotals) {
    screentest::ScreenFixture sf;
    screentest::addMenu(sf);
    QtHost host(options());
    Runtime rt(host, *sf.store, sf.session, sf.clock, sf.paths, sf.commands);
    host.attach(rt);
    int rows = 0;
    std::map<std::string, std::string> drawn, held;   // on the screen; in the form
    QTimer::singleShot(0, [&] {
        Form* screen = rt.top();
        ASSERT_TRUE(screen && screen->programName() == "FRMPEDIDOS");
        auto* box = widget<QLineEdit>(host, *screen, "txtProducto");
        ASSERT_TRUE(box);
        QTest::keyClicks(box, "CAFE");
        QTest::keyClick(box, Qt::Key_Return);
        if (auto* list = widget<QTreeWidget>(host, *screen, "ListViewPedido")) rows = list->topLevelItemCount();
        for (const char* name : {"lblSubtotal", "lblIva", "lblTotal"})
            if (auto* amount = widget<QLabel>(host, *screen, name)) {
                drawn[name] = amount->text().toStdString();
                held[name] = screen->c(name).caption;
            }
        QTest::mouseClick(widget<QAbstractButton>(host, *screen, "BtnMesas"), Qt::LeftButton);
    });
    ASSERT_TRUE(rt.openForm("FRMPEDIDOS"));
    EXPECT_EQ(rt.top(), nullptr);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(held["lblTotal"], "2,00");
    EXPECT_EQ(drawn, held);
}

} // namespace
} // namespace ludramek::qt
