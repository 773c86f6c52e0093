// The tables of forms opened by their program name, one test file each
// (app/opened_by_name_*_test.cpp): each row sets the items the form reads,
// opens it with `start` and looks at one thing that shows each item was read
// (a row, a caption, a message, a record, a file). The rows run the
// `ludramek` program itself, headless, on a copy of the demonstration
// installation, its records in its data folder or (the screen roads, on
// both stores) on a database of the test server.
#pragma once
#include "app/testing/demo_install.h"
#include "data/store_setting.h"
#include "data/testing/child_process.h"
#include "data/testing/pg_server.h"
#include "data/testing/store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ludramek::test_support {

using store_testing::Backend;

// One form opened by name.
struct Row {
    std::string form;
    // Records (JSON in the data tool's form) loaded over the demonstration's
    // first; "" none.
    std::string records;
    // A script run first on the same installation (a table's order taken
    // at the screens, say), before the records are loaded; "" none. Rows
    // with the same setup start from one installation it was run on once.
    std::string setup;
    // The script: the items set, `start FORM`, what shows they were read.
    std::string script;
    // What the program must fail with instead (an item refused); "" it passes.
    std::string fails = "";
};

// The session of cash box 01 and its supervisor as the log-in leaves it, for
// the rows that open a form without logging in: what the forms read of it.
inline const std::string kSession = R"(set item FECHA-SISTEMA 20240305
set item REG-07-PAR.CAJA 01
set item REG-USR-PAR.NOMBRE "CARMEN PÉREZ"
set item REG-USR-PAR.CAJA 01
set item REG-USR-PAR.TODAS-LAS-CAJAS 1
set item REG-EMP-PAR.CODIGO 1
set item REG-EMP-PAR.NOMBRE "RESTAURANT EL FOGÓN DE LA ABUELA, C.A."
set item REG-EMP-PAR.ETIQUETA-RIF RIF
set item REG-EMP-PAR.RIF J-12345678-9
)";

// A table's order taken at the screens by the cashier: S01 with four lines
// (E01 twice, C01, B02), its kitchen tickets not yet sent.
inline const std::string kOrderOnS01 = R"(type txtClave 1111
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

// `text` with every `from` replaced by `to`.
inline std::string replaced(std::string text, const std::vector<std::pair<std::string, std::string>>& changes) {
    for (const auto& [from, to] : changes)
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    return text;
}

class OpenedByName : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "ludramek-by-name-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
        prepared_.clear();
    }

    // Runs `script` headless on `install`; "" when it passed, else what the
    // program said.
    static std::string run(const std::filesystem::path& install, const std::string& name, const std::string& script) {
        namespace fs = std::filesystem;
        const fs::path file = install.parent_path() / (name + ".txt");
        std::ofstream(file, std::ios::binary) << script;
        const auto ended = runProgram(fs::path(LUDRAMEK_TEST_BIN) / "ludramek",
                                      {"--headless", "--install", install.string(), "--script", file.string(), "--date",
                                       "20240305", "--time", "120000"});
        return ended.exitCode == 0 ? "" : ended.err + ended.out;
    }

    // The demonstration installation the rows start from, its records in
    // its data folder or on a database of the test server (made on first
    // use).
    static std::filesystem::path demo(Backend backend = Backend::Embedded) { return prepared(backend, ""); }

    // The demonstration with `setup` run on it, made on its first use.
    static std::filesystem::path prepared(Backend backend, const std::string& setup) {
        namespace fs = std::filesystem;
        auto [at, made] = prepared_.try_emplace({backend, setup}, root_ / ("setup-" + std::to_string(prepared_.size())));
        if (!made) return at->second;
        if (setup.empty()) {
            DemoInstall how;
            if (backend == Backend::Server) {
                std::string why;
                const auto server = freshServerStore(why);
                EXPECT_TRUE(server) << why;
                how.server = server.value_or("");
            }
            EXPECT_TRUE(makeDemoInstallation(at->second, how)) << "the demonstration";
            return at->second;
        }
        EXPECT_TRUE(copyInstallation(demo(backend), at->second, backend)) << "the setup's installation";
        const std::string said = run(at->second, at->second.filename().string(), setup);
        EXPECT_EQ(said, "") << "the setup";
        return at->second;
    }

    // `to` becomes a copy of installation `from`: its folders, and its
    // records in its data folder, or on a fresh database of the test server.
    static bool copyInstallation(const std::filesystem::path& from, const std::filesystem::path& to, Backend backend) {
        namespace fs = std::filesystem;
        fs::remove_all(to);
        fs::copy(from, to, fs::copy_options::recursive);
        if (backend == Backend::Embedded) return true;
        std::string why;
        const auto copied = copyOfServerStore(readStoreSetting(from / "DATA").conninfo, why);
        EXPECT_TRUE(copied) << why;
        return copied && writeStoreSetting(to / "DATA", {StoreSetting::Backend::Server, *copied}).done();
    }

    // Each row on a fresh copy of the demonstration, its records in the
    // store `backend`.
    void runRows(const std::vector<Row>& rows, Backend backend = Backend::Embedded) {
        namespace fs = std::filesystem;
        for (const Row& row : rows) {
            SCOPED_TRACE(row.form);
            const fs::path install = root_ / row.form;
            ASSERT_TRUE(copyInstallation(prepared(backend, row.setup), install, backend));
            if (!row.records.empty()) {
                const fs::path records = root_ / (row.form + ".json");
                std::ofstream(records) << row.records;
                ASSERT_EQ(runProgram(fs::path(LUDRAMEK_TEST_BIN) / "ludramek-data",
                                     {"load", "--folder", (install / "DATA").string(), records.string()})
                              .exitCode,
                          0);
            }
            const std::string said = run(install, row.form, row.script);
            if (row.fails.empty())
                EXPECT_EQ(said, "");
            else
                EXPECT_NE(said.find(row.fails), std::string::npos) << said;
            fs::remove_all(install);
        }
    }

    inline static std::filesystem::path root_;
    // The installations made, by store and setup script.
    inline static std::map<std::pair<Backend, std::string>, std::filesystem::path> prepared_;
};

} // namespace ludramek::test_support
