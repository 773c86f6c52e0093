#include "forms/testing/fixture.h"

#include "app/record_key.h"
#include "data/json_records.h"
#include "forms/all_forms.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace ludramek::testing {

namespace fs = std::filesystem;

namespace {

fs::path makeInstallation() {
    std::string pattern = (fs::temp_directory_path() / "ludramek-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    fs::create_directories(fs::path(pattern) / "DATA");
    return pattern;
}

} // namespace

CommandResult RecordingRunner::run(const std::string& line, bool, std::chrono::milliseconds) {
    lines.push_back(line);
    CommandResult r;
    r.started = true;
    r.exitCode = exitCode;
    return r;
}

Fixture::Fixture()
    : dir(makeInstallation()),
      store(Store::createFolder(dir / "DATA")),
      clock(DateTime{2024, 3, 5, 12, 0, 0, 0}),
      paths(dir),
      rt(host, *store, session, clock, paths, commands) {
    host.attach(rt);
    registerAllForms();
}

Fixture::~Fixture() {
    host.stop();
    session.impresorasFile.reset();
    session.clientesFile.reset();
    store.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
}

void Fixture::load(const std::string& json) {
    if (auto error = loadRecordsJsonText(*store, json)) throw std::runtime_error("load: " + *error);
}

std::optional<Record> Fixture::read(const FileDef& def, const std::string& key) {
    auto file = store->connect(def);
    file->open(OpenMode::Input);
    if (!file->ok()) return std::nullopt;
    Record rec(def);
    placeKey(rec, def.keys.at(0), key);
    file->read(rec, 0);
    const bool found = file->ok();
    file->close();
    if (!found) return std::nullopt;
    return rec;
}

std::vector<Record> Fixture::all(const FileDef& def) {
    std::vector<Record> out;
    auto file = store->connect(def);
    file->open(OpenMode::Input);
    if (!file->ok()) return out;
    Record rec(def);
    placeKey(rec, def.keys.at(0), std::string(size_t(def.keys.at(0).totalLength()), '\0'));
    file->start(rec, 0, StartCond::NotLess);
    while (file->ok()) {
        file->readNext(rec);
        if (!file->ok()) break;
        out.push_back(rec);
    }
    file->close();
    return out;
}

void Fixture::write(const Record& rec) {
    auto file = store->connect(rec.def());
    file->open(OpenMode::InputOutput);
    if (file->status() == "35") {
        if (!store->create(rec.def())) throw std::runtime_error("write: cannot create " + rec.def().name);
        file->open(OpenMode::InputOutput);
    }
    if (!file->ok()) throw std::runtime_error("write: cannot open " + rec.def().name + ": " + file->status());
    Record probe = rec;
    file->read(probe, 0);
    if (file->ok()) file->rewrite(rec);
    else file->write(rec);
    const std::string status = file->status();
    file->close();
    if (status[0] != '0') throw std::runtime_error("write " + rec.def().name + ": status " + status);
}

void Fixture::writeFile(const std::string& windowsPath, const std::string& content) {
    const fs::path p = paths.resolve(windowsPath);
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) throw std::runtime_error("writeFile: cannot write " + p.string());
}

} // namespace ludramek::testing
