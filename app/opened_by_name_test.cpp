// Every form that another form opens by its program name, opened so by a
// script after the items its callers give it are set: each row sets the
// items the form reads, opens it with `start` and looks at one thing that
// shows each item was read (a row, a caption, a message, a record, a file).
// The rows run the `ludramek` program itself, headless, on a copy of the
// demonstration installation.
#include "app/testing/demo_install.h"
#include "data/store.h"
#include "data/testing/child_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One form opened by name.
struct Row {
    const char* form;
    // Records (JSON in the data tool's form) loaded over the demonstration's
    // first; "" none.
    std::string records;
    // A script run first on the same installation (a table's order taken
    // at the screens, say); "" none.
    std::string setup;
    // The script: the items set, `start FORM`, what shows they were read.
    std::string script;
    // What the program must fail with instead (an item refused); "" it passes.
    std::string fails = "";
};

// The session of cash box 01 and its supervisor as the log-in leaves it, for
// the rows that open a form without logging in: what the forms read of it.
const std::string kSession = R"(set item FECHA-SISTEMA 20240305
set item REG-07-PAR.CAJA 01
set item REG-USR-PAR.NOMBRE "CARMEN PÉREZ"
set item REG-USR-PAR.CAJA 01
set item REG-USR-PAR.TODAS-LAS-CAJAS 1
set item REG-EMP-PAR.CODIGO 1
set item REG-EMP-PAR.NOMBRE "RESTAURANT EL FOGÓN DE LA ABUELA, C.A."
set item REG-EMP-PAR.ETIQUETA-RIF RIF
set item REG-EMP-PAR.RIF J-12345678-9
)";

class OpenedByName : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "ludramek-by-name-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        ASSERT_TRUE(ludramek::test_support::makeDemoInstallation(root_ / "demo"));
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // Runs `script` headless on `install`; "" when it passed, else what the
    // program said.
    static std::string run(const fs::path& install, const std::string& name, const std::string& script) {
        const fs::path file = install.parent_path() / (name + ".txt");
        std::ofstream(file, std::ios::binary) << script;
        const auto ended = ludramek::test_support::runProgram(
            fs::path(LUDRAMEK_TEST_BIN) / "ludramek",
            {"--headless", "--install", install.string(), "--script", file.string(), "--date", "20240305", "--time",
             "120000"});
        return ended.exitCode == 0 ? "" : ended.err + ended.out;
    }

    // Each row on a fresh copy of the demonstration.
    void runRows(const std::vector<Row>& rows) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.form);
            const fs::path install = root_ / row.form;
            fs::remove_all(install);
            fs::copy(root_ / "demo", install, fs::copy_options::recursive);
            if (!row.records.empty()) {
                const fs::path records = root_ / (std::string(row.form) + ".json");
                std::ofstream(records) << row.records;
                ASSERT_EQ(ludramek::test_support::runProgram(fs::path(LUDRAMEK_TEST_BIN) / "ludramek-data",
                                                             {"load", "--folder", (install / "DATA").string(),
                                                              records.string()})
                              .exitCode,
                          0);
            }
            if (!row.setup.empty()) ASSERT_EQ(run(install, std::string(row.form) + "-setup", row.setup), "");
            const std::string said = run(install, row.form, row.script);
            if (row.fails.empty())
                EXPECT_EQ(said, "");
            else
                EXPECT_NE(said.find(row.fails), std::string::npos) << said;
            fs::remove_all(install);
        }
    }

    static fs::path root_;
};

fs::path OpenedByName::root_;

} // namespace

// A table's order taken at the screens by the cashier: S01 with four lines
// (E01 twice, C01, B02), its kitchen tickets not yet sent.
const std::string kOrderOnS01 = R"(type txtClave 1111
key Enter
click mesa(1)
click mesonero(2)
expect form FRMPEDIDOS
type txtProducto E01
key Enter
type txtProducto C01
key Enter
type txtProducto B02
key Enter
type txtProducto E01
key Enter
expect rows ListViewPedido 4
)";

// An item that nothing opened by name reads is refused, saying why; the
// order screen's own state is set and read while it is on top.
TEST_F(OpenedByName, AnItemNothingReadsIsRefusedAndAScreensOwnIsReached) {
    runRows({
        {.form = "AGREGAR-PRODUCTO",
         .script = "set item AGREGAR-PRODUCTO NO\n",
         .fails = "AGREGAR-PRODUCTO is only answered (by FRMCANTIDAD): no form opened by name reads it"},
        // The next line's quantity, price level and mark without service, as
        // the quantity and price-level dialogs leave them.
        {.form = "FRMPEDIDOS-OWN",
         .script = R"s(type txtClave 1111
key Enter
click mesa(1)
click mesonero(2)
expect form FRMPEDIDOS
expect item CANTIDAD-DEFECTO 1
set item CANTIDAD-DEFECTO 3
set item NRO-PRECIO-DEFECTO 2
set item QUITAR-PORCENTAJE 1
expect item NRO-PRECIO-DEFECTO 2
type txtProducto E01
key Enter
expect row ListViewPedido 1 1 "3" "* TEQUEÑOS (6 UND)"
expect item CANTIDAD-DEFECTO 1
expect item QUITAR-PORCENTAJE 0
expect item MESONERO-LECTURA 002
set item NRO-PRECIO-DEFECTO 4
)s",
         .fails = "NRO-PRECIO-DEFECTO refuses \"4\": expects \"1\", \"2\" or \"3\""},
    });
}

// The tables, the order screen and what it opens: line dialogs, table
// operations, the options menu, the customer display.
TEST_F(OpenedByName, TablesOrdersAndLines) {
    runRows({
        {.form = "FRMPANTALLACLIENTE",
         .setup = kOrderOnS01,
         .script = kSession + R"(set item MESA-LECTURA S01
start FRMPANTALLACLIENTE
expect rows ListViewPedido 4
)"},
    });
}
