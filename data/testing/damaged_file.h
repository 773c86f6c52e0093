// Damages one record file of a data folder the way a failing disk does: the
// database pages that hold the file (its table and its key indexes) are
// overwritten with garbage. Reads of that file then fail with "30"; the
// other files stay readable. A store open on the folder sees the damage at
// its next read.
#pragma once
#include <sqlite3.h>
#include <chrono>
#include <thread>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace ludramek::testing {

inline void damageRecordFile(const std::filesystem::path& dataFolder, const std::string& fileName) {
    const std::string db = (dataFolder / "ludramek.db").string();
    auto openDb = [&] {
        sqlite3* h = nullptr;
        if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("damageRecordFile: cannot open " + db);
        sqlite3_busy_timeout(h, 5000);
        return h;
    };
    auto fail = [](sqlite3* h, const std::string& what) {
        const std::string msg = what + ": " + sqlite3_errmsg(h);
        sqlite3_close(h);
        throw std::runtime_error("damageRecordFile: " + msg);
    };

    // Everything written so far into the database file itself, then the
    // pages of the file's table and indexes.
    // The store's own checkpoint thread may hold the journal for a moment
    // (however long a busy machine makes it): try again for up to a minute
    // before calling it busy.
    sqlite3* h = openDb();
    sqlite3_stmt* st = nullptr;
    bool checkpointed = false;
    for (const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);;) {
        if (sqlite3_prepare_v2(h, "PRAGMA wal_checkpoint(TRUNCATE)", -1, &st, nullptr) != SQLITE_OK)
            fail(h, "checkpoint");
        checkpointed = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == 0;
        sqlite3_finalize(st);
        if (checkpointed || std::chrono::steady_clock::now() >= giveUp) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!checkpointed) fail(h, "checkpoint busy");
    int pageSize = 0;
    sqlite3_prepare_v2(h, "PRAGMA page_size", -1, &st, nullptr);
    if (sqlite3_step(st) == SQLITE_ROW) pageSize = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    std::vector<int> pages;
    if (sqlite3_prepare_v2(h, "SELECT rootpage FROM sqlite_schema WHERE tbl_name = ?1 AND rootpage > 0", -1,
                           &st, nullptr) != SQLITE_OK)
        fail(h, "schema");
    const std::string table = "f:" + fileName;
    sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW) pages.push_back(sqlite3_column_int(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(h);
    if (pages.empty() || pageSize <= 0) throw std::runtime_error("damageRecordFile: no file " + fileName);

    {
        std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
        const std::string garbage(size_t(pageSize), '\xff');
        for (int page : pages) {
            f.seekp(std::streamoff(page - 1) * pageSize);
            f.write(garbage.data(), std::streamsize(garbage.size()));
        }
        if (!f) throw std::runtime_error("damageRecordFile: cannot write " + db);
    }

    // A change through the journal makes every open connection drop the
    // pages it keeps in memory.
    h = openDb();
    if (sqlite3_exec(h, "CREATE TABLE IF NOT EXISTS \"damaged by a test\"(x)", nullptr, nullptr, nullptr) !=
        SQLITE_OK)
        fail(h, "mark");
    sqlite3_close(h);
}

} // namespace ludramek::testing
