/*
 * Runs short scripts through runScript on a temporary installation and checks the return code, the
 * transcript and the error text. Small forms, registered once for the suite, play the program's
 * screens; their buttons, messages and session items are what the scripts act on. Each script test
 * gets its own folder, store and clock, but the runs inside one test share them, so session items
 * and records left by one run are there for the next. The last tests need no script: they compare
 * the command list with the README, measure the help, and check how an installation is opened and
 * a fixed clock parsed.
 */
#include "app/script.h"

#include "app/calls/common.h"
#include "app/calls/lines.h"
#include "app/installation.h"
#include "app/item_builders.h"
#include "app/runtime.h"
#include "data/json_records.h"
#include "data/layouts/mesas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace ludramek;
namespace fs = std::filesystem;

namespace {

// A small start form for the scripts: a key box with a keypad, a table
// button array, a list, a timer, a calendar and an exit; the right key opens
// a second form that runs the display's batch file and closes on its button.
// btnTomar reads table 01 for input-output and keeps it held while it asks,
// as the table screen does with a table under its time lock.
std::unique_ptr<Form> startForm() {
    FormDef def;
    def.name = "frmScriptInicio";
    def.title = "Prueba de guiones";
    // Each returned reference is used up before the next add, so nothing here relies on earlier
    // controls staying in place while the list grows.
    auto add = [&](ControlKind kind, const std::string& name, int index, const std::string& caption) -> ControlDef& {
        ControlDef d;
        d.kind = kind;
        d.name = name;
        d.index = index;
        d.caption = caption;
        def.controls.push_back(d);
        return def.controls.back();
    };
    ControlDef& clave = add(ControlKind::TextBox, "txtClave", 0, "");
    clave.password = true;
    clave.maxLength = 12;
    clave.tabIndex = 0;
    for (int i = 1; i <= 3; ++i) add(ControlKind::Button, "btnAcceso", i, std::to_string(i));
    // The scripts reach this button in two ways: key Enter, because it is the default, and Alt+A,
    // through the ampersand. Expectations write its caption without the ampersand.
    add(ControlKind::Button, "btnAceptar", 0, "&Aceptar").isDefault = true;
    add(ControlKind::Button, "btnSalir", 0, "Salir").isCancel = true;
    add(ControlKind::Button, "mesa", 1, "MESA 1");
    add(ControlKind::Button, "mesa", 2, "MESA\n2");
    add(ControlKind::Label, "lblEstado", 0, "");
    add(ControlKind::ListView, "ListView1", 0, "").columns = {{"CODIGO"}, {"NOMBRE"}};
    ControlDef& t = add(ControlKind::Timer, "Timer", 0, "");
    t.interval = 1000;
    add(ControlKind::Calendar, "calFecha", 0, "");
    add(ControlKind::Button, "btnTomar", 0, "Tomar");
    auto f = std::make_unique<Form>(def);
    // The handlers hold a reference to the Form object itself. Returning f moves only the pointer,
    // so the reference stays good for as long as the form, which owns the handlers, lives.
    Form& form = *f;
    // The caption is the digit: clicking elements 1 and 2 leaves "12", and the first script then
    // types 34 behind it to get the accepted 1234. Setting the focus back is what its "expect
    // focus txtClave" checks after that.
    f->on("btnAcceso", Event::Click, [&form](EventArgs& a) {
        form.c("txtClave").text += form.c("btnAcceso", a.index).caption;
        form.setFocus("txtClave");
    });
    // Shared by the Click handler, and through it by Enter and Alt+A. After the right key the
    // first script still finds both forms open, and the program ended once the second form is
    // closed.
    auto accept = [&form] {
        if (form.c("txtClave").text == "1234") {
            form.rt().openForm("FRMSCRIPTSEGUNDA");
            form.close();
        } else {
            form.rt().message("Clave no existe!");
            // Cleared after the message, so a wrong key does not stay in front of the next one
            // typed.
            form.c("txtClave").text.clear();
        }
    };
    f->on("btnAceptar", Event::Click, [accept](EventArgs&) { accept(); });
    f->on("btnSalir", Event::Click, [&form](EventArgs&) {
        // Only a yes closes the form, and with it the program, since this is the start form.
        if (form.rt().ask("Desea Salir del Sistema?")) form.close();
    });
    // One handler serves both buttons of the array; a.index tells which was clicked. The other
    // element keeps its colour, which the scripts check as lightgrey on mesa(1) after a click on
    // mesa(2).
    f->on("mesa", Event::Click, [&form](EventArgs& a) {
        form.c("mesa", a.index).back = colors::Yellow;
        form.c("lblEstado").caption = "Mesa " + std::to_string(a.index);
    });
    f->on("Timer", Event::Timer, [&form](EventArgs&) { form.c("lblEstado").caption = "tic"; });
    f->on("btnTomar", Event::Click, [&form](EventArgs&) {
        auto mesas = form.rt().store().connect(layout::MESAS::def);
        mesas->open(OpenMode::InputOutput);
        Record mesa(layout::MESAS::def);
        mesa.setText(layout::MESAS::CODIGO, "01");
        mesas->read(mesa);
        // locked() tells that another connection holds the record, so this one got no hold.
        // Otherwise the question's answer is not used: the box only keeps the connection open, and
        // table 01 held, until close() below.
        if (mesas->locked()) form.rt().message("Mesa bloqueada por otra estación!", "Ludramek", MsgIcon::Stop);
        else form.rt().ask("Desea Desbloquear?");
        mesas->close();
    });
    // Runs when the form opens, not when it is built. Until a script line starts the program,
    // REFERENCIA-07 is therefore still empty, and 01 afterwards; one of the tests checks both.
    f->onForm(Event::Opened, [&form] {
        form.c("ListView1").addRow({"01", "MESA UNO"});
        form.c("ListView1").addRow({"02", "MESA DOS"});
        form.c("calFecha").year = 2024;
        form.c("calFecha").month = 3;
        form.rt().session().referencia07 = "01";
    });
    return f;
}

std::unique_ptr<Form> secondForm() {
    FormDef def;
    def.name = "frmScriptSegunda";
    ControlDef salir;
    salir.name = "btnSalir";
    def.controls.push_back(salir);
    auto f = std::make_unique<Form>(def);
    Form& form = *f;
    // The second argument is what the VISOR.sh written by SetUp puts into DOCUMENTOS/VISOR.TXT, so
    // the scripts can check both the command line and its effect.
    f->onForm(Event::Opened, [&form] { form.rt().commands().run({"VISOR.BAT", {"1", "HOLA MUNDO"}}, true); });
    f->on("btnSalir", Event::Click, [&form](EventArgs&) { form.close(); });
    return f;
}

// A screen that keeps INDICE-TEXTO as its own: btnMover writes it;
// btnSoltar lets its member go a way of its own, as a copy of the item
// would, and writes it.
class LooseForm : public Form {
public:
    LooseForm() : Form(definition()) {
        on("btnMover", Event::Click, [this](EventArgs&) { box_ = 5; });
        // detach() must come before the write: without it 7 would go to the shared item, as the 5
        // of btnMover does, and nothing would be out of step.
        on("btnSoltar", Event::Click, [this](EventArgs&) {
            box_.detach();
            box_ = 7;
        });
    }
    KeptItems keptItems() override {
        // The list can be static because it names the member, not an object; keep() ties it to
        // this form on each call.
        static const std::vector<ItemBinding> items = {count("INDICE-TEXTO", &LooseForm::box_)};
        return keep(*this, items);
    }

private:
    static FormDef definition() {
        FormDef def;
        def.name = "frmScriptSuelta";
        for (const char* name : {"btnMover", "btnSoltar"}) {
            ControlDef b;
            b.name = name;
            def.controls.push_back(b);
        }
        return def;
    }
    Shared<int> box_ = 1;
};

// Gives each test a fresh folder with an empty store but for table 01, and a clock set to 12:00 on
// 5 March 2024. The forms are registered once for the suite because the registry is shared by the
// whole process.
class Scripts : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        FormRegistry::instance().add("FRMSCRIPTINICIO", startForm);
        FormRegistry::instance().add("FRMSCRIPTSEGUNDA", secondForm);
        FormRegistry::instance().add("FRMSCRIPTSUELTA", [] { return std::unique_ptr<Form>(new LooseForm()); });
    }
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ludramek-script-XXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards and
        // needs writable memory.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        Store::createFolder(dir / "DATA");
        // The stream is a temporary, so the script is closed and complete at the end of this
        // statement, before a form can run it.
        std::ofstream(dir / "VISOR.sh") << "#!/bin/sh\necho \"$2\" > DOCUMENTOS/VISOR.TXT\n";
        // The shell script redirects into this folder and would fail if it did not exist.
        fs::create_directories(dir / "DOCUMENTOS");
        std::string error;
        // Comes after createFolder, because a folder without a store is refused.
        inst = Installation::open(dir, DateTime{2024, 3, 5, 12, 0, 0, 0}, error);
        ASSERT_TRUE(inst) << error;
        ASSERT_FALSE(loadRecordsJsonText(*inst->store, R"({"MESAS": [{"CODIGO": "01", "DESCRIPCION": "MESA UNO"}]})"));
    }
    // The installation goes first, so its files are no longer in use when the folder is removed.
    // The error code keeps a failed removal from throwing out of the teardown.
    void TearDown() override {
        inst.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Clears the texts of the run before, but not the installation. The script's path is only a
    // name here, no such file is written: it gives failures their "prueba.txt:2:" prefix and the
    // folder where "equals" looks for its file.
    int run(const std::string& script) {
        out.str("");
        err.str("");
        return runScript(*inst, script, (dir / "prueba.txt").string(), out, err, "FRMSCRIPTINICIO");
    }
    fs::path dir;
    std::unique_ptr<Installation> inst;
    std::ostringstream out, err;
};

} // namespace

// Walks through the start form and the second one with lines that should all succeed. On the way
// it covers typed and clicked keys, a line break in a caption, a Windows path in another letter
// case than the file's, a command given only by its beginning, and a timer ticked as held while
// another form lies over its own.
TEST_F(Scripts, APassingScriptPrintsWhatWasShown) {
    const std::string script = R"(# log-in with a wrong key, then the right one
expect form FRMSCRIPTINICIO
expect title "Prueba de guiones"
type txtClave 99
key Enter
expect message "Clave no existe!"
answer OK
expect text txtClave ""
click btnAcceso(1)
click btnAcceso(2)
type txtClave 34
expect focus txtClave
expect caption mesa(2) "MESA\n2"
expect caption btnAceptar "Aceptar"
click mesa(2)
expect color mesa(2) 255,255,0
expect color mesa(1) lightgrey
expect caption lblEstado "Mesa 2"
expect enabled btnAceptar yes
expect rows ListView1 2
expect row ListView1 2 "02" "MESA DOS"
row ListView1 2
expect selected ListView1 2
tick Timer
expect caption lblEstado "tic"
expect record MESAS 01 DESCRIPCION "MESA UNO"
expect no record MESAS 99
key Alt+A
expect forms FRMSCRIPTINICIO FRMSCRIPTSEGUNDA
tick Timer held
expect command "VISOR.BAT 1"
expect file DOCUMENTOS\visor.txt contains "HOLA MUNDO"
click btnSalir
expect ended
expect no message
)";
    EXPECT_EQ(run(script), 0) << out.str() << err.str();
    EXPECT_EQ(err.str(), "");
    const std::string transcript = out.str();
    for (const char* shown : {"  5 key Enter", "message: Clave no existe!", "open FRMSCRIPTSEGUNDA",
                              "run: VISOR.BAT 1 \"HOLA MUNDO\"", "close FRMSCRIPTINICIO", "ok: "})
        EXPECT_NE(transcript.find(shown), std::string::npos) << shown << "\n" << transcript;
}

// After every line the runner checks that each open form's bound members
// show their item's one value; a member gone its own way fails the line
// that moved it, naming the form and the item.
TEST_F(Scripts, AFormsMemberOutOfStepWithItsItemFailsTheLine) {
    // A bound member passes its value on: 5 written to box_ is read back as the item.
    EXPECT_EQ(run("start FRMSCRIPTSUELTA\nclick btnMover\nexpect item INDICE-TEXTO 5\n"), 0) << out.str() << err.str();
    EXPECT_NE(run("start FRMSCRIPTSUELTA\nclick btnMover\nclick btnSoltar\nexpect item INDICE-TEXTO 7\n"), 0);
    // Named as detached, without the two values, which read alike.
    EXPECT_NE(err.str().find("prueba.txt:3: click btnSoltar: a shared item out of step in FRMSCRIPTSUELTA: "
                             "INDICE-TEXTO is detached: it keeps a value of its own\n"),
              std::string::npos)
        << err.str();
}

TEST_F(Scripts, TheFirstFailedLineEndsTheRunNamingItsLineExpectedAndGot) {
    const std::pair<const char*, const char*> cases[] = {
        {"click mesa(1)\nexpect caption mesa(1) \"MESA 9\"",
         "prueba.txt:2: expect caption mesa(1) \"MESA 9\": expected caption \"MESA 9\", got \"MESA 1\""},
        {"expect form FRMOTRA", "prueba.txt:1: expect form FRMOTRA: expected form \"FRMOTRA\", got \"FRMSCRIPTINICIO\""},
        {"key Enter\nexpect message \"Otra cosa\"",
         "prueba.txt:2: expect message \"Otra cosa\": expected message \"Otra cosa\", got \"Clave no existe!\""},
        {"expect message \"Hola\"", "expected message \"Hola\", got no message"},
        {"key Enter\nclick mesa(1)", "prueba.txt:2: click mesa(1): a message box waits for its answer: \"Clave no existe!\""},
        {"click btnNada", "FRMSCRIPTINICIO has no control btnNada"},
        {"expect color mesa(1) 255,255,0", "expected colour \"255,255,0\", got \"192,192,192\""},
        {"expect enabled btnAceptar no", "expected enabled no, got yes"},
        {"expect row ListView1 1 \"01\" \"OTRA\"", "expected row 1 \"01 | OTRA\", got \"01 | MESA UNO\""},
        {"expect file DATA\\NADA.TXT contains \"x\"", "the file is missing"},
        {"expect file ..\\..\\..\\etc\\passwd missing", "file ..\\..\\..\\etc\\passwd is outside the installation"},
        {"expect record MESAS 01 DESCRIPCION \"MESA DOS\"", "expected MESAS.DESCRIPCION \"MESA DOS\", got \"MESA UNO\""},
        {"expect record MESAS 77 DESCRIPCION \"X\"", "MESAS record \"77\", it is missing"},
        {"answer Yes\nclick btnSalir\nexpect form FRMSCRIPTINICIO", "got \"(none)\""},
        {"bailar", "unknown command \"bailar\""},
        {"type txtClave \"sin cerrar", "unterminated quoted text"},
        {"key F13", "no function key F13"},
        {"\n\n# nada\nexpect forms FRMA", "prueba.txt:4:"},
    };
    // The runs share one installation, but each starts its own screen, so a message box left
    // waiting by one script does not disturb the next.
    for (const auto& [script, message] : cases) {
        EXPECT_EQ(run(script), 1) << script;
        // Only a part is searched for, as several cases leave out the prefix with file name and
        // line.
        EXPECT_NE(err.str().find(message), std::string::npos) << script << "\n got: " << err.str();
    }
}

TEST_F(Scripts, SessionItemsMessagesTimersCalendarsAndFiles) {
    // Written in binary so the bytes are exactly these. The line break at the end belongs to it:
    // echo adds one to VISOR.TXT, and "equals" minds it.
    std::ofstream(dir / "esperado.txt", std::ios::binary) << "HOLA MUNDO\n";
    // The first seven lines touch only session items and do not start the program, which is why
    // REFERENCIA-07 is empty there; key Enter opens the start form, and the same item then reads
    // 01. Item names match in any letter case. The month 202403 is the year 2024 and month 3 the
    // form sets when it opens.
    const std::string script = R"(set item REG-08-PAR.PIDE-MESONERO 1
expect item autorizacion ""
expect item REG-08-PAR.PIDE-MESONERO 1
expect item MONTO-VUELTO-LEC 0
expect item REFERENCIA-07 ""
set item CANTIDAD-DEFECTO 2.5
expect item cantidad-defecto 2.5
key Enter
expect item REFERENCIA-07 01
expect message "Clave no existe!" title Ludramek icon exclamation
answer OK
expect interval Timer 1000
expect month calFecha 202403
type txtClave 1234
key Enter
expect command VISOR.BAT
expect file DOCUMENTOS\visor.txt equals esperado.txt
expect file DOCUMENTOS\VISOR.TXT line 1 "HOLA MUNDO"
)";
    EXPECT_EQ(run(script), 0) << out.str() << err.str();
    // Reads the item the way a form's call would, by binding a request to the session, to show
    // that "set item" reached the program's own data and not just the runner's view of it.
    Slot<QuantityCall> quantity;
    Form plain{FormDef{}};
    boundItems(inst->session, plain, &quantity, OpenedBy::Name);
    // 2500 with three decimals is 2.5, the value the script wrote.
    EXPECT_EQ(quantity.request_.quantity.get(), Decimal(2500, 3));
}

// Two workstations on one installation: what one holds, the other cannot
// take; each has its own screen, messages and clock moves with the other's.
TEST_F(Scripts, TwoWorkstationsHoldTheirOwnLocks) {
    // Station A stops at its question and so keeps table 01. B, which starts its own program at
    // its first line that needs a screen, finds no message of A's but gets the refusal when it
    // clicks. Once A has answered, its connection closes and the same click succeeds on B. Station
    // names are taken in any letter case, as the last change to "a" shows.
    const std::string script = R"(click btnTomar
expect message "Desea Desbloquear?"
workstation B
expect form FRMSCRIPTINICIO
expect no message
click btnTomar
expect message "Mesa bloqueada por otra estación!" title Ludramek icon stop
answer OK
workstation A
answer No
workstation B
click btnTomar
expect message "Desea Desbloquear?"
answer No
advance 60
workstation a
expect no message
)";
    EXPECT_EQ(run(script), 0) << out.str() << err.str();
    // The transcript puts the station in front of what it showed, so the refusal can be told from
    // A's question.
    EXPECT_NE(out.str().find("[B] message: Mesa bloqueada por otra estación!"), std::string::npos) << out.str();
    // The clock is read from the installation A works on, though B advanced it: 60 seconds after
    // 12:00:00 is 12:01:00.
    EXPECT_EQ(inst->clock->now().minute, 1);
}

// Keys typed into a key box, a session's keys and the keys of USUARIOS
// records (and the cashier's key an invoice keeps) show as **** in the
// transcript and in failures.
TEST_F(Scripts, AccessKeysAreNeverPrinted) {
    // The two records cover a user's own key and a key kept in another file under a different
    // field name.
    ASSERT_FALSE(loadRecordsJsonText(*inst->store, R"({"USUARIOS": [{"CLAVE": "7391", "NOMBRE": "ANA"}],
        "FACTURAS-T": [{"DOCUMENTO": "0100000001", "USUARIO": "7391"}]})"));
    // The last line fails on purpose, with a key differing in one digit, so that the failure text
    // is checked along with the transcript.
    const std::string script = R"(type txtClave 7391
expect text txtClave 7391
set item REG-USR-PAR.CLAVE 7391
expect item REG-USR-PAR.CLAVE 7391
expect record USUARIOS 7391 NOMBRE ANA
expect record USUARIOS 7391 CLAVE 7391
expect item REG-USR-PAR.CLAVE 7392
)";
    EXPECT_EQ(run(script), 1);
    // Searches for the three digits that the right and the wrong key have in common, so either of
    // them shown would be found, whole or cut after them.
    EXPECT_EQ(out.str().find("739"), std::string::npos) << out.str();
    EXPECT_EQ(err.str().find("739"), std::string::npos) << err.str();
    // Neither side of the comparison may appear, so the failure says only that another value was
    // found.
    EXPECT_NE(err.str().find("expect item REG-USR-PAR.CLAVE ****: expected REG-USR-PAR.CLAVE ****, got another"),
              std::string::npos) << err.str();
    // Lines that fail in different ways: a wrong expected value, a record that does not exist, a
    // value too long for its item, and an item name without its field. Each runs after the key has
    // been typed into the password box.
    for (const char* wrong : {"expect text txtClave 1", "expect record USUARIOS 7391 CLAVE 1",
                              "expect record USUARIOS 1 NOMBRE ANA", "set item REG-USR-PAR.CLAVE 73910000000000000",
                              "expect record FACTURAS-T 0100000001 USUARIO 1",
                              "expect item REG-USR-PAR 7391"}) {
        EXPECT_EQ(run(std::string("type txtClave 7391\n") + wrong), 1) << wrong;
        EXPECT_EQ(out.str().find("739"), std::string::npos) << wrong << "\n" << out.str();
    }
}

TEST_F(Scripts, NewExpectationsNameWhatDiffers) {
    std::ofstream(dir / "esperado.txt", std::ios::binary) << "HOLA MUNDO\nSEGUNDA\n";
    std::ofstream(dir / "DOCUMENTOS" / "DOS.TXT", std::ios::binary) << "HOLA MUNDO\nSEGUNDO\n";
    std::ofstream(dir / "DOCUMENTOS" / "UNA.TXT", std::ios::binary) << "HOLA MUNDO\n";
    std::ofstream(dir / "DOCUMENTOS" / "SIN.TXT", std::ios::binary) << "HOLA MUNDO\nSEGUNDA";
    // REFERENCIA-07 reads 01 because earlier runs in this list have opened the start form, which
    // sets it, and the session outlives a run; moving that case to the front would change what it
    // gets. A line whose command name is known but whose values do not fit gets the usage of every
    // syntax with that name, four for "expect file", while an unknown word after "expect" gets a
    // message of its own.
    const std::pair<const char*, const char*> cases[] = {
        {"expect file DOCUMENTOS\\DOS.TXT equals esperado.txt",
         "differs from esperado.txt at line 2 : expected \"SEGUNDA\", got \"SEGUNDO\""},
        {"expect file DOCUMENTOS\\UNA.TXT equals esperado.txt", "ends before line 2 \"SEGUNDA\""},
        {"expect file DOCUMENTOS\\SIN.TXT equals esperado.txt", "only in the line break at its end"},
        {"expect file DOCUMENTOS\\DOS.TXT equals ../esperado.txt", "must lie in the script's folder"},
        {"expect file DOCUMENTOS\\DOS.TXT line 2 SEGUNDA", "expected line 2 \"SEGUNDA\", got \"SEGUNDO\""},
        {"expect file DOCUMENTOS\\DOS.TXT line 3 X", "the file has 2 lines"},
        {"expect file DOCUMENTOS\\NADA.TXT line 1 X", "the file is missing"},
        {"key Enter\nexpect message \"Clave no existe!\" icon stop", "expected icon stop, got exclamation"},
        {"key Enter\nexpect message \"Clave no existe!\" title Otro", "expected title \"Otro\", got \"Ludramek\""},
        {"key Enter\nexpect message \"Clave no existe!\" icon rara", "unknown icon \"rara\""},
        {"expect interval Timer 500", "expected interval \"500\", got \"1000\""},
        {"expect month calFecha 202404", "expected month \"202404\", got \"202403\""},
        {"expect month mesa(1) 202404", "mesa(1) is not a calendar"},
        {"expect item REFERENCIA-07 02", "expected REFERENCIA-07 \"02\", got \"01\""},
        {"expect item NO-EXISTE 1", "no item \"NO-EXISTE\": nothing reads it"},
        {"set item NO-EXISTE 1", "no item \"NO-EXISTE\": nothing reads it"},
        {"set item RESPUESTA-FISCAL 1", "RESPUESTA-FISCAL refuses \"1\": it is only answered (by FRMSTATUSFISCAL): "
                                        "no form opened by name reads it"},
        {"set item TAMANO-CAMPO doce", "TAMANO-CAMPO refuses \"doce\""},
        {"expect item INDICE-TEXTO 1", "INDICE-TEXTO: only a screen keeps it as its own, and none that does is open"},
        {"set item INDICE-TEXTO 1", "INDICE-TEXTO refuses \"1\": only a screen keeps it as its own"},
        {"set item REFERENCIA-07 \"UN DOCUMENTO LARGO\"", "longer than 10 characters"},
        {"expect file DOCUMENTOS\\DOS.TXT", "usage: expect file PATH contains|lacks TEXT | expect file PATH "
                                            "exists|missing | expect file PATH equals FILE | expect file PATH line N TEXT"},
        {"expect message", "usage: expect message TEXT [title T] [icon I]"},
        {"tick Timer helD extra", "usage: tick TIMER [held]"},
        {"expect nada", "unknown expectation \"nada\""},
        {"workstation B\nexpect form FRMOTRA", "got \"FRMSCRIPTINICIO\""},
    };
    for (const auto& [script, message] : cases) {
        EXPECT_EQ(run(script), 1) << script;
        EXPECT_NE(err.str().find(message), std::string::npos) << script << "\n got: " << err.str();
    }
}

// The README's list of commands is the runner's table, and the help fits a
// terminal.
TEST(ScriptLanguage, TheReadmeListsTheCommandsOfTheTable) {
    // LUDRAMEK_SOURCE must come from the build as the source folder.
    std::ifstream in(fs::path(LUDRAMEK_SOURCE) / "README.md");
    std::stringstream readme;
    readme << in.rdbuf();
    const std::string text = readme.str();
    const std::string begin = "<!-- script commands", end = "<!-- end of script commands -->";
    // Starts at the line break behind the opening marker, so whatever else stands on that line is
    // not compared. If a marker is missing, find gives npos, and the assertions below stop the
    // test before substr uses the positions.
    const size_t from = text.find('\n', text.find(begin)), to = text.find(end);
    ASSERT_NE(text.find(begin), std::string::npos);
    ASSERT_NE(to, std::string::npos);
    EXPECT_EQ(text.substr(from + 1, to - from - 1), scriptCommandList())
        << "put this between the markers of README.md:\n" << scriptCommandList();
    std::istringstream help(scriptHelp());
    for (std::string line; std::getline(help, line);) {
        // Counts characters, not bytes: UTF-8 continuation bytes have 10 as their top two bits and
        // are left out, so "sí" with its three bytes counts as two columns.
        const auto columns = std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; });
        EXPECT_LE(columns, 80) << line;
    }
}

// Takes one folder through the refusals in turn: a path that does not exist, a folder without
// DATA, one whose data folder holds no store, and at last one that opens. The error text is
// checked at each refusal, since it has to name what is wanting.
TEST(Installation, OpensAFolderWithDataAndRefusesOthers) {
    std::string error;
    EXPECT_FALSE(Installation::open("/nonexistent/ludramek", std::nullopt, error));
    EXPECT_NE(error.find("/nonexistent/ludramek"), std::string::npos);
    std::string pattern = (fs::temp_directory_path() / "ludramek-inst-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    EXPECT_FALSE(Installation::open(pattern, std::nullopt, error));
    EXPECT_NE(error.find("DATA"), std::string::npos);
    fs::create_directories(fs::path(pattern) / "data");   // any case
    EXPECT_FALSE(Installation::open(pattern, std::nullopt, error));   // a folder without a store
    EXPECT_NE(error.find("No hay base de datos"), std::string::npos) << error;
    Store::createFolder(fs::path(pattern) / "data");
    auto inst = Installation::open(pattern, std::nullopt, error);
    ASSERT_TRUE(inst) << error;
    // No date was given, so there is no fixed clock.
    EXPECT_EQ(inst->fixedClock, nullptr);
    inst.reset();
    fs::remove_all(pattern);
}

TEST(Installation, ParsesTheFixedClock) {
    // The leap day is good in 2024 and refused in 2023. The others have a month 13, a date of
    // seven digits, and an hour 24 with minute 60. The time may have six digits, or eight with
    // hundredths.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"20240305", "134522", true}, {"20240229", "00000000", true}, {"20230229", "000000", false},
        {"20241301", "000000", false}, {"2024035", "000000", false}, {"20240305", "246000", false},
    };
    for (const auto& [date, time, ok] : cases)
        EXPECT_EQ(parseDateTime(date, time).has_value(), ok) << date << " " << time;
    // Read in pairs, 13452207 is 13:45:22 and 7 hundredths.
    const auto t = parseDateTime("20240305", "13452207");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->hour, 13);
    EXPECT_EQ(t->hundredth, 7);
}
