#include "app/script.h"

#include "app/installation.h"
#include "app/runtime.h"
#include "data/json_records.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace ludramek;
namespace fs = std::filesystem;

namespace {

// A small start form for the scripts: a key box with a keypad, a table
// button array, a list, a timer and an exit; the right key opens a second
// form that runs the display's batch file and closes on its button.
std::unique_ptr<Form> startForm() {
    FormDef def;
    def.name = "frmScriptInicio";
    def.title = "Prueba de guiones";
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
    add(ControlKind::Button, "btnAceptar", 0, "&Aceptar").isDefault = true;
    add(ControlKind::Button, "btnSalir", 0, "Salir").isCancel = true;
    add(ControlKind::Button, "mesa", 1, "MESA 1");
    add(ControlKind::Button, "mesa", 2, "MESA\n2");
    add(ControlKind::Label, "lblEstado", 0, "");
    add(ControlKind::ListView, "ListView1", 0, "").columns = {{"CODIGO"}, {"NOMBRE"}};
    ControlDef& t = add(ControlKind::Timer, "Timer", 0, "");
    t.interval = 1000;
    auto f = std::make_unique<Form>(def);
    Form& form = *f;
    f->on("btnAcceso", Event::Click, [&form](EventArgs& a) {
        form.c("txtClave").text += form.c("btnAcceso", a.index).caption;
        form.setFocus("txtClave");
    });
    auto accept = [&form] {
        if (form.c("txtClave").text == "1234") {
            form.rt().openForm("FRMSCRIPTSEGUNDA");
            form.close();
        } else {
            form.rt().message("Clave no existe!");
            form.c("txtClave").text.clear();
        }
    };
    f->on("btnAceptar", Event::Click, [accept](EventArgs&) { accept(); });
    f->on("btnSalir", Event::Click, [&form](EventArgs&) {
        if (form.rt().ask("Desea Salir del Sistema?")) form.close();
    });
    f->on("mesa", Event::Click, [&form](EventArgs& a) {
        form.c("mesa", a.index).back = colors::Yellow;
        form.c("lblEstado").caption = "Mesa " + std::to_string(a.index);
    });
    f->on("Timer", Event::Timer, [&form](EventArgs&) { form.c("lblEstado").caption = "tic"; });
    f->onForm(Event::Opened, [&form] {
        form.c("ListView1").addRow({"01", "MESA UNO"});
        form.c("ListView1").addRow({"02", "MESA DOS"});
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
    f->onForm(Event::Opened, [&form] { form.rt().commands().run("VISOR.BAT 1 " + quoteArgument("HOLA MUNDO"), true); });
    f->on("btnSalir", Event::Click, [&form](EventArgs&) { form.close(); });
    return f;
}

class Scripts : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        FormRegistry::instance().add("FRMSCRIPTINICIO", startForm);
        FormRegistry::instance().add("FRMSCRIPTSEGUNDA", secondForm);
    }
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ludramek-script-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        Store::createFolder(dir / "DATA");
        std::ofstream(dir / "VISOR.sh") << "#!/bin/sh\necho \"$2\" > DOCUMENTOS/VISOR.TXT\n";
        fs::create_directories(dir / "DOCUMENTOS");
        std::string error;
        inst = Installation::open(dir, DateTime{2024, 3, 5, 12, 0, 0, 0}, error);
        ASSERT_TRUE(inst) << error;
        ASSERT_FALSE(loadRecordsJsonText(*inst->store, R"({"MESAS": [{"CODIGO": "01", "DESCRIPCION": "MESA UNO"}]})"));
    }
    void TearDown() override {
        inst.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    int run(const std::string& script) {
        out.str("");
        err.str("");
        return runScript(*inst, script, "prueba.txt", out, err, "FRMSCRIPTINICIO");
    }
    fs::path dir;
    std::unique_ptr<Installation> inst;
    std::ostringstream out, err;
};

} // namespace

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
        {"expect record MESAS 01 DESCRIPCION \"MESA DOS\"", "expected MESAS.DESCRIPCION \"MESA DOS\", got \"MESA UNO\""},
        {"expect record MESAS 77 DESCRIPCION \"X\"", "MESAS record \"77\", it is missing"},
        {"answer Yes\nclick btnSalir\nexpect form FRMSCRIPTINICIO", "got \"(none)\""},
        {"bailar", "unknown command \"bailar\""},
        {"type txtClave \"sin cerrar", "unterminated quoted text"},
        {"key F13", "no function key F13"},
        {"\n\n# nada\nexpect forms FRMA", "prueba.txt:4:"},
    };
    for (const auto& [script, message] : cases) {
        EXPECT_EQ(run(script), 1) << script;
        EXPECT_NE(err.str().find(message), std::string::npos) << script << "\n got: " << err.str();
    }
}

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
    EXPECT_EQ(inst->fixedClock, nullptr);
    inst.reset();
    fs::remove_all(pattern);
}

TEST(Installation, ParsesTheFixedClock) {
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"20240305", "134522", true}, {"20240229", "00000000", true}, {"20230229", "000000", false},
        {"20241301", "000000", false}, {"2024035", "000000", false}, {"20240305", "246000", false},
    };
    for (const auto& [date, time, ok] : cases)
        EXPECT_EQ(parseDateTime(date, time).has_value(), ok) << date << " " << time;
    const auto t = parseDateTime("20240305", "13452207");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->hour, 13);
    EXPECT_EQ(t->hundredth, 7);
}
