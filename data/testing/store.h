// Shared pieces of the store tests: a temporary data folder, a small record
// file with one alternate key that allows duplicates, and a disk fault.
#pragma once
#include "data/store.h"
#include "data/store_setting.h"
#include "data/testing/pg_server.h"
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

namespace ludramek::store_testing {

inline constexpr Field FLAG{"FLAG", 0, 1};
inline constexpr Field CODE{"CODE", 1, 6};
inline constexpr Field GROUP{"GROUP", 7, 4};
inline constexpr Field NAME{"NAME", 11, 20};
inline constexpr Field AMOUNT{"AMOUNT", 31, 7, FieldKind::Signed, 2};
// Primary key CODE, alternate key GROUP with duplicates.
inline const FileDef kLines{"LINES", 40, {{1, 6}, {7, 4, true}}, {&FLAG, &CODE, &GROUP, &NAME, &AMOUNT}};

inline Record line(std::string_view code, std::string_view group = "G1", std::string_view name = "") {
    Record r(kLines);
    r.setText(CODE, code);
    r.setText(GROUP, group);
    r.setText(NAME, name.empty() ? code : name);
    return r;
}

inline std::string codeOf(const Record& r) { return std::string(r.trimmed(CODE)); }

// A fresh folder under the system's temporary folder, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "ludramek-store-XXXXXX").string();
        path = ::mkdtemp(tmpl.data());
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

// The store tests run on both stores from one set of tests.
enum class Backend { Embedded, Server };

inline std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Embedded ? "Embedded" : "Server";
}

// The server a store of `backend` keeps its records on: "" for the embedded
// store, a fresh database of the test server; nullopt when no test server
// could be started (`why` tells why, for the skip message).
inline std::optional<std::string> serverFor(Backend backend, std::string& why) {
    if (backend == Backend::Embedded) return std::string();
    return test_support::freshServerStore(why);
}

// Makes `folder` an installation of `backend` (the store itself is made by
// Store::createFolder). False when no test server could be started: `why`
// tells why, for the skip message.
inline bool useBackend(const std::filesystem::path& folder, Backend backend, std::string& why) {
    const auto conninfo = serverFor(backend, why);
    if (!conninfo) return false;
    return backend == Backend::Embedded || writeStoreSetting(folder, {StoreSetting::Backend::Server, *conninfo}).done();
}

// In SetUp() of a fixture parameterised by Backend: skips the test when its
// store cannot run here.
#define LUDRAMEK_USE_BACKEND(folder)                                                             \
    do {                                                                                          \
        std::string why_;                                                                         \
        if (!::ludramek::store_testing::useBackend(folder, GetParam(), why_))                    \
            GTEST_SKIP() << "no PostgreSQL server for the tests: " << why_;                       \
    } while (0)

// Overwrites the first page of a record file's table with bytes no page
// holds, as a failing disk would. No store may be open on the folder (so the
// journal is in the database file).
inline void damageFile(const std::filesystem::path& folder, const std::string& fileName) {
    const auto dbFile = folder / "ludramek.db";
    sqlite3* db = nullptr;
    sqlite3_stmt* q = nullptr;
    long long page = 0, pageSize = 0;
    if (sqlite3_open_v2(dbFile.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master "
                               "WHERE name = ?1", -1, &q, nullptr) == SQLITE_OK) {
        const std::string table = "f:" + fileName;
        sqlite3_bind_text(q, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(q) == SQLITE_ROW) {
            page = sqlite3_column_int64(q, 0);
            pageSize = sqlite3_column_int64(q, 1);
        }
    }
    sqlite3_finalize(q);
    sqlite3_close(db);
    if (page <= 0) throw std::runtime_error("damageFile: no table for " + fileName);
    std::fstream out(dbFile, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp((page - 1) * pageSize);
    out << std::string(size_t(pageSize), '\xFF');
    if (!out) throw std::runtime_error("damageFile: cannot write " + dbFile.string());
}

// Overwrites the header of the folder's database.
inline void damageHeader(const std::filesystem::path& folder) {
    std::fstream out(folder / "ludramek.db", std::ios::in | std::ios::out | std::ios::binary);
    out << std::string(100, '\xFF');
}

} // namespace ludramek::store_testing
