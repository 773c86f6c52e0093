// A small installation for form tests: a temporary folder with a data store,
// a fixed clock, the session context, the headless host and the runtime, with
// every form of the system registered.
#pragma once
#include "app/headless.h"
#include "app/testing/recording_runner.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/clock.h"
#include "data/paths.h"
#include "data/store.h"
#include <filesystem>
#include <memory>
#include <string>

namespace ludramek::testing {

class Fixture {
public:
    Fixture();                  // 2024-03-05 12:00:00.00; empty data folder
    // The same with the records on the PostgreSQL server of `server` (a
    // connection string; "" for the embedded store).
    explicit Fixture(const std::string& server);
    ~Fixture();

    // Loads records from JSON text in the data tool's form:
    // {"MESAS": [{"CODIGO": "01", "DESCRIPCION": "MESA 1"}], ...}
    // Fails the test (throws) on a bad row.
    void load(const std::string& json);
    // Reads a record by primary key (nullopt when missing); throws when the
    // file cannot be read.
    std::optional<Record> read(const FileDef& def, const std::string& key);
    // Every record of a file in primary-key order; throws when the file
    // cannot be read.
    std::vector<Record> all(const FileDef& def);
    void write(const Record& rec);   // writes or rewrites
    // Writes a file of the installation (relative Windows-style path).
    void writeFile(const std::string& windowsPath, const std::string& content);

    std::filesystem::path dir;
    std::unique_ptr<Store> store;
    FixedClock clock;
    PathResolver paths;
    Session session;
    RecordingRunner commands;
    HeadlessHost host;
    Runtime rt;
};

} // namespace ludramek::testing
