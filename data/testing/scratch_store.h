// Records written and read back for tests: a record written (its file made
// when missing), read by the key set in it, or every record of a file; and a
// store in a fresh temporary folder (embedded, or on a server) for the tests
// of the rules above data/ that need records but no screen.
#pragma once
#include "data/record_read.h"
#include "data/store.h"
#include "data/store_setting.h"
#include "data/testing/store.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ludramek::store_testing {

// Writes `rec`, or rewrites the record with its primary key; throws when
// the store refuses.
inline void writeRecord(Store& store, const Record& rec) {
    auto file = store.connect(rec.def());
    file->open(OpenMode::InputOutput);
    if (file->status() == "35") {
        if (!store.create(rec.def())) throw std::runtime_error("write: cannot create " + rec.def().name);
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

// The record with the primary key set in `keyed`; nullopt when there is
// none; throws when it cannot be read.
inline std::optional<Record> readKeyed(Store& store, Record keyed) {
    const ReadResult r = readRecord(store, keyed);
    if (r.failed() && r.outcome != ReadOutcome::FileMissing) throw std::runtime_error("read: " + r.problem());
    if (!r.found()) return std::nullopt;
    return keyed;
}

// Every record of a file in primary-key order (none when the file is
// missing); throws when the file cannot be read.
inline std::vector<Record> allRecords(Store& store, const FileDef& def) {
    std::vector<Record> out;
    const Record from(def, std::string(size_t(def.recordLength), '\0'));
    const ReadResult r = forEach(store, from, 0, StartCond::NotLess, [&](const Record& rec) {
        out.push_back(rec);
        return true;
    }).missingAsEmpty();
    if (r.failed()) throw std::runtime_error("all: " + r.problem());
    return out;
}

class ScratchStore {
public:
    // On the PostgreSQL server of `server` (a connection string) when given.
    explicit ScratchStore(const std::string& server = "") : store(storeIn(folder.path, server)) {}

    void write(const Record& rec) { writeRecord(*store, rec); }
    std::optional<Record> read(Record keyed) { return readKeyed(*store, std::move(keyed)); }
    std::vector<Record> all(const FileDef& def) { return allRecords(*store, def); }

    TempFolder folder;
    std::unique_ptr<Store> store;

private:
    static std::unique_ptr<Store> storeIn(const std::filesystem::path& folder, const std::string& server) {
        if (!server.empty() && !writeStoreSetting(folder, {StoreSetting::Backend::Server, server}))
            throw std::runtime_error("cannot write the store setting");
        return Store::createFolder(folder);
    }
};

} // namespace ludramek::store_testing
