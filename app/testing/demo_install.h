// Demonstration installations for the tests that run the `ludramek` program
// itself: the demonstration's records (loaded with `ludramek-data`, as a
// person would), its templates and its device stand-ins.
#pragma once
#include "data/store_setting.h"
#include "data/testing/child_process.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace ludramek::test_support {

struct DemoInstall {
    // Each demonstration file is handed to it before it is loaded.
    std::function<void(nlohmann::json&)> adjust;
    // The records on this PostgreSQL server (a connection string); "" for
    // the embedded store.
    std::string server;
};

// Gives `install` the demonstration's templates (in DATA) and its device
// stand-ins; what it printed or kept before (DATA, COMANDAS, DOCUMENTOS,
// SALIDA, drives) is removed first.
inline bool prepareDemoFolders(const std::filesystem::path& install) {
    namespace fs = std::filesystem;
    const fs::path demo = fs::path(LUDRAMEK_SOURCE) / "demo";
    for (const char* folder : {"DATA", "COMANDAS", "DOCUMENTOS", "SALIDA", "drives"}) fs::remove_all(install / folder);
    fs::create_directories(install / "DATA");
    for (const auto& entry : fs::directory_iterator(demo / "templates")) fs::copy(entry.path(), install / "DATA");
    return runProgram(demo / "devices" / "instalar.sh", {install.string()}).exitCode == 0;
}

// A fresh demonstration installation in `install`: its folders, a store
// made by `ludramek-data create` holding the demonstration's records, and
// the national id register in CNE. The adjusted record files are written
// beside `install`.
inline bool makeDemoInstallation(const std::filesystem::path& install, const DemoInstall& how = {}) {
    namespace fs = std::filesystem;
    const fs::path tool = fs::path(LUDRAMEK_TEST_BIN) / "ludramek-data";
    const fs::path data = install / "DATA";
    if (!prepareDemoFolders(install)) return false;
    std::vector<std::string> create = {"create", "--folder", data.string()};
    if (!how.server.empty()) create.insert(create.end(), {"--server", how.server});
    if (runProgram(tool, create).exitCode != 0) return false;
    const fs::path adjusted = install.parent_path() / (install.filename().string() + "-records");
    fs::create_directories(adjusted);
    for (const auto& entry : fs::directory_iterator(fs::path(LUDRAMEK_SOURCE) / "demo" / "data")) {
        nlohmann::json doc = nlohmann::json::parse(std::ifstream(entry.path()));
        if (how.adjust) how.adjust(doc);
        const fs::path file = adjusted / entry.path().filename();
        std::ofstream(file) << doc.dump();
        if (runProgram(tool, {"load", "--folder", data.string(), file.string()}).exitCode != 0) return false;
    }
    // The national id register, a store of its own in CNE, as make-demo.sh makes it.
    const fs::path cne = install / "CNE";
    fs::remove_all(cne);
    fs::create_directories(cne);
    const fs::path register_ = fs::path(LUDRAMEK_SOURCE) / "demo" / "cne" / "clientes.json";
    return runProgram(tool, {"create", "--folder", cne.string()}).exitCode == 0 &&
           runProgram(tool, {"load", "--folder", cne.string(), register_.string()}).exitCode == 0;
}

// Another machine's installation of the records of `of` (made by
// makeDemoInstallation with a server): its own folders and stand-ins, and
// the same store setting in its DATA folder.
inline bool addWorkstationInstallation(const std::filesystem::path& install, const std::filesystem::path& of) {
    namespace fs = std::filesystem;
    if (!prepareDemoFolders(install)) return false;
    std::error_code ec;
    fs::copy_file(of / "DATA" / kStoreSettingFile, install / "DATA" / kStoreSettingFile, ec);
    return !ec;
}

// What the README says the workstations' user of a server needs
// ("Workstations on several machines"), and no more: SQL for serverUser().
inline constexpr const char* kReadmePrivileges =
    "GRANT CONNECT, TEMPORARY ON DATABASE {database} TO {user}; "
    "GRANT USAGE ON SCHEMA {schema} TO {user}; "
    "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA {schema} TO {user}; "
    "GRANT USAGE ON SEQUENCE {schema}.ludramek_seq TO {user}";

// The demonstration's scripts (each *.txt of demo/scripts), in name order.
inline std::vector<std::string> demoScriptFiles() {
    namespace fs = std::filesystem;
    std::vector<std::string> scripts;
    for (const auto& entry : fs::directory_iterator(fs::path(LUDRAMEK_SOURCE) / "demo" / "scripts"))
        if (entry.path().extension() == ".txt") scripts.push_back(entry.path().string());
    std::sort(scripts.begin(), scripts.end());
    return scripts;
}

// A test's name for a script: "teclado-pago.txt" is teclado_pago.
inline std::string demoScriptName(const std::string& script) {
    std::string name = std::filesystem::path(script).stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

} // namespace ludramek::test_support
