// The file layer that gathers journal frames: what it writes must be the
// journal SQLite meant to write, both for the connections that read it live
// and for a recovery from the journal file alone (which checks every frame's
// checksum).
#include "data/sqlite_wal_vfs.h"
#include "data/store_test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>

namespace ludramek::sqlite {
namespace {

using store_testing::TempFolder;

sqlite3* openDb(const std::filesystem::path& file, const char* vfs) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs), SQLITE_OK);
    return db;
}

void exec(sqlite3* db, const std::string& sql) {
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "") << " in " << sql;
    sqlite3_free(err);
}

std::string single(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return out;
}

struct Case {
    const char* name;
    int commits;       // transactions
    int rowsEach;      // rows inserted by each
    bool rewriteAll;   // each transaction also updates every row so far
};

TEST(WalGatheringVfs, JournalReadsBackLiveAndAfterRecovery) {
    ASSERT_NE(walGatheringVfs(), nullptr);
    const Case cases[] = {
        {"many small commits", 300, 1, false},
        // Larger than the cache: pages go to the journal before the commit,
        // are written again in place and their checksums rewritten, and the
        // frames of one commit exceed what is gathered in one write.
        {"transactions larger than the cache", 3, 1500, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder tmp;
        const auto file = tmp.path / "t.db";
        sqlite3* db = openDb(file, walGatheringVfs());
        exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;"
                 "PRAGMA cache_size=20; CREATE TABLE t(k INTEGER PRIMARY KEY, v BLOB NOT NULL)");
        int next = 0;
        for (int t = 0; t < c.commits; ++t) {
            exec(db, "BEGIN");
            for (int i = 0; i < c.rowsEach; ++i, ++next)
                exec(db, "INSERT INTO t VALUES(" + std::to_string(next) + ", zeroblob(900) || x'" +
                             std::string(2, char('A' + next % 6)) + "')");
            if (c.rewriteAll) exec(db, "UPDATE t SET v = v || x'00'");
            exec(db, "COMMIT");
        }
        const std::string expected = std::to_string(next);
        const std::string bytes = single(db, "SELECT sum(length(v)) FROM t");

        // Live: another connection through SQLite's own layer.
        sqlite3* other = openDb(file, nullptr);
        EXPECT_EQ(single(other, "SELECT count(*) FROM t"), expected);
        EXPECT_EQ(single(other, "SELECT sum(length(v)) FROM t"), bytes);
        sqlite3_close_v2(other);

        // Recovery: a copy of the database and its journal as they are now.
        const auto copy = tmp.path / "copy";
        std::filesystem::create_directory(copy);
        std::filesystem::copy_file(file, copy / "t.db");
        std::filesystem::copy_file(tmp.path / "t.db-wal", copy / "t.db-wal");
        sqlite3* recovered = openDb(copy / "t.db", nullptr);
        EXPECT_EQ(single(recovered, "PRAGMA integrity_check"), "ok");
        EXPECT_EQ(single(recovered, "SELECT count(*) FROM t"), expected);
        EXPECT_EQ(single(recovered, "SELECT sum(length(v)) FROM t"), bytes);
        sqlite3_close_v2(recovered);
        sqlite3_close_v2(db);
    }
}

} // namespace
} // namespace ludramek::sqlite
