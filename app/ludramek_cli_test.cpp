// Runs the `ludramek` program itself on scripts: the exit status and the
// message of a failed line are what a person or a build script relies on.
#include "app/testing/demo_install.h"
#include "data/store.h"
#include "data/store_setting.h"
#include "data/testing/child_process.h"
#include "data/testing/pg_server.h"
#include "data/testing/store.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <tuple>

namespace fs = std::filesystem;

namespace {

class Cli : public ::testing::Test {
protected:
    void SetUp() override {
        program = fs::path(LUDRAMEK_TEST_BIN) / "ludramek";
        ASSERT_TRUE(fs::exists(program)) << program << " is missing: build the ludramek target first";
        std::string pattern = (fs::temp_directory_path() / "ludramek-cli-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        ludramek::Store::createFolder(dir / "install" / "DATA");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Runs the program on a script; returns its exit status (its output in
    // `out` and `err`).
    int run(const std::string& script, std::vector<std::string> extra = {}) {
        std::ofstream(dir / "script.txt") << script;
        return runFile(dir / "script.txt", std::move(extra));
    }
    // Runs the program on a script file where it lies (the files it compares
    // with lie beside it).
    int runFile(const fs::path& script, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--headless", "--install", (dir / "install").string(), "--script",
                                         script.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto ended = ludramek::test_support::runProgram(program, args);
        out = ended.out;
        err = ended.err;
        return ended.exitCode;
    }
    // A fresh store with the demonstration's records, each file first
    // handed to `adjust`, its templates and its device stand-ins (printed
    // tickets and documents start anew).
    bool loadDemoData(const std::function<void(nlohmann::json&)>& adjust = {}) {
        return ludramek::test_support::makeDemoInstallation(dir / "install", {adjust, ""});
    }
    fs::path program, dir;
    std::string out, err;
};

} // namespace

TEST_F(Cli, APassingScriptExitsZeroAndPrintsTheTranscript) {
    EXPECT_EQ(run("start frmNoExiste\n"
                  "expect message \"Pantalla no disponible: FRMNOEXISTE\"\n"
                  "answer OK\n"
                  "expect ended\n",
                  {"--date", "20240305", "--time", "120000"}),
              0)
        << err;
    EXPECT_NE(out.find("message: Pantalla no disponible: FRMNOEXISTE"), std::string::npos);
    EXPECT_EQ(err, "");
}

TEST_F(Cli, AFailingScriptExitsNonZeroNamingTheLine) {
    EXPECT_EQ(run("start frmNoExiste\nexpect message \"Mesa no existe o está desactivada!\"\n"), 1);
    EXPECT_NE(err.find("script.txt:2: expect message \"Mesa no existe o está desactivada!\": "
                                   "expected message \"Mesa no existe o está desactivada!\", "
                                   "got \"Pantalla no disponible: FRMNOEXISTE\""),
              std::string::npos)
        << err;
}

// Every sample script of the demonstration (each *.txt of demo/scripts; the
// files they compare with go in a folder below) passes on the demonstration's
// records, on a fresh installation (the data tool loads them), with the
// records in the data folder and on a fresh database of the test server (as
// the README's several-machines setting puts them, the workstations' user
// given exactly the privileges the README states). One test per script and
// store, named after them ("teclado-pago.txt" on the server is
// teclado_pago_Server), so the scripts run side by side.
namespace {

using ludramek::store_testing::Backend;

class DemoScript : public Cli, public ::testing::WithParamInterface<std::tuple<std::string, Backend>> {};

} // namespace

TEST_P(DemoScript, PassesOnTheDemoData) {
    const auto& [script, backend] = GetParam();
    ludramek::test_support::DemoInstall how;
    if (backend == Backend::Server) {
        std::string why;
        const auto server = ludramek::test_support::freshServerStore(why);
        if (!server) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
        how.server = *server;
    }
    ASSERT_TRUE(ludramek::test_support::makeDemoInstallation(dir / "install", how));
    if (backend == Backend::Server && !std::getenv("LUDRAMEK_TEST_PG")) {
        std::string why;
        const auto user = ludramek::test_support::serverUser(how.server, ludramek::test_support::kReadmePrivileges, why);
        ASSERT_TRUE(user) << why;
        ASSERT_TRUE(ludramek::writeStoreSetting(dir / "install" / "DATA", {ludramek::StoreSetting::Backend::Server, *user}));
    }
    EXPECT_EQ(runFile(script, {"--date", "20240305", "--time", "120000"}), 0) << out << err;
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoScript,
                         ::testing::Combine(::testing::ValuesIn(ludramek::test_support::demoScriptFiles()),
                                            ::testing::Values(Backend::Embedded, Backend::Server)),
                         [](const auto& info) {
                             return ludramek::test_support::demoScriptName(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) == Backend::Server ? "_Server" : "_Embedded");
                         });

// A table whose code holds a Windows-1252 letter (PEÑA, a table added to the
// demonstration's first area) on both stores, the server's user given the
// README's privileges: the waiter's order and its kitchen send, then the
// cashier's invoice, which groups the table's lines through the table's
// work file, named after it.
namespace {

class TableCodeLetters : public Cli, public ::testing::WithParamInterface<Backend> {};

} // namespace

TEST_P(TableCodeLetters, AnOrderItsKitchenSendAndItsInvoiceWork) {
    ludramek::test_support::DemoInstall how;
    how.adjust = [](nlohmann::json& doc) {
        if (!doc.contains("MESAS")) return;
        for (const auto& mesa : doc["MESAS"])
            if (mesa["CODIGO"] == "S03") {
                nlohmann::json pena = mesa;
                pena["CODIGO"] = "PEÑA";
                pena["DESCRIPCION"] = "MESA PEÑA";
                doc["MESAS"].push_back(pena);
                return;
            }
    };
    const bool server = GetParam() == Backend::Server;
    if (server) {
        std::string why;
        const auto conninfo = ludramek::test_support::freshServerStore(why);
        if (!conninfo) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
        how.server = *conninfo;
    }
    ASSERT_TRUE(ludramek::test_support::makeDemoInstallation(dir / "install", how));
    if (server && !std::getenv("LUDRAMEK_TEST_PG")) {
        std::string why;
        const auto user = ludramek::test_support::serverUser(how.server, ludramek::test_support::kReadmePrivileges, why);
        ASSERT_TRUE(user) << why;
        ASSERT_TRUE(ludramek::writeStoreSetting(dir / "install" / "DATA", {ludramek::StoreSetting::Backend::Server, *user}));
    }
    EXPECT_EQ(run(R"(type txtClave 2222
key Enter
type txtMesa PEÑA
key Enter
click mesonero(2)
expect form FRMPEDIDOS
expect no message
type txtProducto E01
key Enter
type txtProducto B02
key Enter
expect rows ListViewPedido 2
click btnEnviarComandas
expect no message
expect file COMANDAS\01-02-00000001.TXT contains "PEÑA"
expect file COMANDAS\01-03-00000001.TXT contains "PEÑA"
expect record PEDIDOS-T PEÑA NUMERO-PEDIDO 1
click BtnMesas
expect form FRMESCOGERMESA
workstation B
advance 60
type txtClave 1111
key Enter
type txtMesa PEÑA
key Enter
expect form FRMPEDIDOS
expect rows ListViewPedido 2
key F10
expect form FRMDATOSCLIENTE
type txtDatosCliente(1) V12345678
key Enter
click btnAceptar
expect form FRMCANCELACION
click btnCuentasPorCobrar
expect message "Desea enviar documento a cuentas por cobrar?" icon question
answer Yes
expect form FRMESCOGERMESA
expect no message
expect record FACTURAS-T 0100000001 MESA PEÑA
expect no record PEDIDOS-T PEÑA
)",
                  {"--date", "20240305", "--time", "120000"}),
              0)
        << out << err;
}

INSTANTIATE_TEST_SUITE_P(Stores, TableCodeLetters, ::testing::Values(Backend::Embedded, Backend::Server),
                         ludramek::store_testing::backendName);

// Two workstations of one script on the demonstration: A asks whether to
// lift table S01's time lock, holding the table; B cannot take it meanwhile,
// and can once A has answered.
TEST_F(Cli, ASecondWorkstationFindsTheTableHeldByTheFirst) {
    ASSERT_TRUE(loadDemoData([](nlohmann::json& doc) {
        if (doc.contains("EMPRESAS")) doc["EMPRESAS"][0]["BLOQUEO-MESAS"] = 1;
        if (doc.contains("MESAS"))
            for (auto& mesa : doc["MESAS"])
                if (mesa["CODIGO"] == "S01") {
                    mesa["BLOQUEADA"] = 1;
                    mesa["FECHA-BLOQUEO"] = 20240305;
                    mesa["HORA-BLOQUEO"] = 14000000;
                }
    }));
    const std::string script = R"(type txtClave 1111
key Enter
expect item REG-EMP-PAR.BLOQUEO-MESAS 1
type txtMesa S01
key Enter
expect message "Desea Desbloquear?" icon question
workstation B
advance 1
type txtClave 3333
key Enter
expect form FRMESCOGERMESA
type txtMesa S01
key Enter
expect message "Mesa bloqueada por otra estación!" title Ludramek icon stop
answer OK
workstation A
answer No
expect record MESAS S01 BLOQUEADA 1
workstation B
type txtMesa S01
key Enter
expect message "Desea Desbloquear?"
answer Yes
expect record MESAS S01 BLOQUEADA 0
)";
    EXPECT_EQ(run(script, {"--date", "20240305", "--time", "120000"}), 0) << out << err;
}

// The demonstration's sample documents lie out of the way of the cash
// boxes' counters: box 01 invoices its 900th document of the demonstration
// and the ones after it, which the sample documents once stood in the way of.
TEST_F(Cli, TheDemoInvoicesPastItsSampleDocuments) {
    ASSERT_TRUE(loadDemoData([](nlohmann::json& doc) {
        if (doc.contains("CONSECUTIVOS")) doc["CONSECUTIVOS"][0]["CONTADOR-DOCUMENTOS-1"] = 900;
    }));
    std::string script = "type txtClave 1111\nkey Enter\nexpect form FRMESCOGERMESA\n";
    for (int n = 0; n < 5; ++n) {
        const std::string table = "B0" + std::to_string(n + 1);
        script += "type txtMesa " + table +
                  "\nkey Enter\n"
                  "expect form FRMPEDIDOS\n"
                  "type txtProducto P01\n"
                  "key Enter\n"
                  "click btnFacturar\n"
                  "expect form FRMDATOSCLIENTE\n"
                  "type txtDatosCliente(1) J298765432\n"
                  "key Enter\n"
                  "click btnAceptar\n"
                  "expect form FRMCANCELACION\n"
                  "click btnSalir\n"
                  "expect form FRMESCOGERMESA\n"
                  "expect record FACTURAS-T 010000090" + std::to_string(n) + " MESA " + table + "\n";
    }
    EXPECT_EQ(run(script, {"--date", "20240305", "--time", "120000"}), 0) << out << err;
}

TEST_F(Cli, BadArgumentsAndAMissingInstallationAreRefused) {
    EXPECT_EQ(run("", {"--date", "20241399"}), 2);
    EXPECT_NE(err.find("--date"), std::string::npos);
    fs::remove_all(dir / "install" / "DATA");
    EXPECT_EQ(run("expect ended\n"), 2);
    EXPECT_NE(err.find("DATA"), std::string::npos);
}

// Without a display, or with one that no X server serves, the demo says how
// to run it before it installs or builds anything. The script runs as a copy
// alone in a folder of its own, so a check that came after the build would
// fail here at once (there is nothing to build), never start one.
TEST_F(Cli, TheDemoWithoutADisplaySaysHowToRunItBeforeBuilding) {
    const fs::path copy = dir / "clone" / "run-demo.sh";
    fs::create_directories(copy.parent_path());
    fs::copy_file(fs::path(LUDRAMEK_SOURCE) / "run-demo.sh", copy);
    struct Case {
        std::vector<std::string> display;   // what env does to DISPLAY
        const char* why;
    };
    for (const Case& c : {Case{{"-u", "DISPLAY"}, "no display found"},
                          Case{{"DISPLAY=:987"}, "no X server answers on DISPLAY=:987"}}) {
        SCOPED_TRACE(c.why);
        std::vector<std::string> args = {"-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM"};
        args.insert(args.end(), c.display.begin(), c.display.end());
        args.insert(args.end(), {"bash", copy.string()});
        const auto ended = ludramek::test_support::runProgram("/usr/bin/env", args);
        EXPECT_EQ(ended.exitCode, 1) << ended.err;
        for (const char* how : {c.why, "desktop", "xvfb-run", "--headless"})
            EXPECT_NE(ended.err.find(how), std::string::npos) << how << " missing from:\n" << ended.err;
        EXPECT_EQ(std::distance(fs::directory_iterator(copy.parent_path()), fs::directory_iterator()), 1)
            << "run-demo.sh made files before checking the display";
    }
}
