/*
 * Makes a throwaway installation on disk, wires a runtime to it and removes the folder when the
 * test ends. The record helpers go straight to the store, not through the runtime or its screens.
 * Set-up that fails its checks throws, so a test stops there.
 */
#include "forms/testing/fixture.h"

#include "app/record_key.h"
#include "data/json_records.h"
#include "data/record_read.h"
#include "data/store_setting.h"
#include "data/testing/scratch_store.h"
#include "forms/all_forms.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace ludramek::testing {

namespace fs = std::filesystem;

namespace {

fs::path makeInstallation(const std::string& server) {
    std::string pattern = (fs::temp_directory_path() / "ludramek-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` holds the real folder name from here on.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    fs::create_directories(fs::path(pattern) / "DATA");
    if (!server.empty() && !writeStoreSetting(fs::path(pattern) / "DATA", {StoreSetting::Backend::Server, server}))
        throw std::runtime_error("cannot write the store setting");
    return pattern;
}

} // namespace

Fixture::Fixture() : Fixture(std::string()) {}

// Members are built in the order the class declares them: `dir` before the store and paths made
// from it, `rt` last because it is given the others.
Fixture::Fixture(const std::string& server)
    : dir(makeInstallation(server)),
      store(Store::createFolder(dir / "DATA")),
      clock(DateTime{2024, 3, 5, 12, 0, 0, 0}),
      paths(dir),
      rt(host, *store, session, clock, paths, commands) {
    host.attach(rt);
    registerAllForms();
}

Fixture::~Fixture() {
    // A test's stand-in for the programs captures the test's locals, which
    // end before the fixture: the screens still open close without it.
    commands.onRun = nullptr;
    host.stop();
    // Released before the folder that holds its data is deleted.
    store.reset();
    std::error_code ec;
    // With an error_code a failed delete does not throw, which in a destructor would end the test
    // program.
    fs::remove_all(dir, ec);
}

void Fixture::load(const std::string& json) {
    if (auto error = loadRecordsJsonText(*store, json)) throw std::runtime_error("load: " + *error);
}

std::optional<Record> Fixture::read(const FileDef& def, const std::string& key) {
    Record rec(def);
    placeKey(rec, def.keys.at(0), key);
    return store_testing::readKeyed(*store, std::move(rec));
}

std::vector<Record> Fixture::all(const FileDef& def) { return store_testing::allRecords(*store, def); }

void Fixture::write(const Record& rec) { store_testing::writeRecord(*store, rec); }

void Fixture::writeFile(const std::string& windowsPath, const std::string& content) {
    const std::optional<fs::path> resolved = paths.resolve(windowsPath);
    if (!resolved) throw std::runtime_error("writeFile: outside the installation: " + windowsPath);
    const fs::path& p = *resolved;
    fs::create_directories(p.parent_path());
    // Binary keeps line ends as given; an earlier file is replaced.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) throw std::runtime_error("writeFile: cannot write " + p.string());
}

} // namespace ludramek::testing
