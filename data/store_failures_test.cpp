// The store's failures come back as failures: a commit the disk refuses, a
// damaged file, a folder without a store, a setting SQLite did not take.
#include "data/sqlite_db.h"
#include "data/store.h"
#include "data/testing/store.h"
#include "data/testing/child_process.h"

#include <gtest/gtest.h>
#include <chrono>

namespace ludramek {
namespace {

using namespace store_testing;
using Codes = std::vector<std::string>;

// Reads until a status other than success and then insists on "10", the end of the file; without
// that check a read that failed half way would pass for a shorter list.
Codes codes(Store& store) {
    auto f = store.connect(kLines);
    f->open(OpenMode::Input);
    Codes out;
    Record r(kLines);
    for (f->readNext(r); f->ok(); f->readNext(r)) out.push_back(codeOf(r));
    EXPECT_EQ(f->status(), "10");
    return out;
}

TEST(StoreFailures, ACommitTheDiskRefusesIsReportedAndLandsNothing) {
    TempFolder tmp;
    auto store = Store::createFolder(tmp.path);
    auto f = store->connect(kLines);
    f->open(OpenMode::Output);
    f->write(line("A"));
    ASSERT_EQ(f->status(), "00");
    {
        // The unit's pages (about a megabyte) reach the journal only at the
        // commit, which the full disk refuses.
        test_support::FileSizeLimit full(256 * 1024);
        // Declared after the limit, so the unit is destroyed first, while the limit is still in
        // force.
        auto work = store->begin();
        for (int i = 0; i < 20000; ++i) {
            // The last code, N19999, just fills the six bytes of a code, so all 20000 keys differ
            // and no write fails as a duplicate.
            f->write(line("N" + std::to_string(i)));
            ASSERT_TRUE(f->ok()) << f->status();
        }
        EXPECT_FALSE(work->commit());
        EXPECT_FALSE(work->commit());   // asked again: still not committed
    }
    EXPECT_EQ(codes(*store), Codes{"A"});
    f->write(line("B"));   // the disk has room again
    EXPECT_TRUE(f->ok()) << f->status();
    EXPECT_EQ(codes(*store), (Codes{"A", "B"}));
}

TEST(StoreFailures, ADamagedPageGives30ToEveryReadAndADamagedHeaderRefusesTheStore) {
    TempFolder tmp;
    {
        auto store = Store::createFolder(tmp.path);
        auto f = store->connect(kLines);
        f->open(OpenMode::Output);
        for (const char* code : {"A", "B", "C"}) f->write(line(code));
        f->close();
    }
    // The store is closed before its file is damaged; the one opened next has to read the page
    // from the disk.
    damageFile(tmp.path, "LINES");
    auto store = Store::openFolder(tmp.path);
    // The operation is a plain function pointer: the lambdas below convert to it because they
    // capture nothing, and so they get the connection as an argument.
    struct Case {
        const char* what;
        OpenMode mode;
        void (*op)(RecordFile&);
    };
    const Case cases[] = {
        {"read next", OpenMode::Input, [](RecordFile& f) { Record r(kLines); f.readNext(r); }},
        {"keyed read", OpenMode::Input, [](RecordFile& f) { Record r = line("B"); f.read(r); }},
        {"held read", OpenMode::InputOutput, [](RecordFile& f) { Record r = line("B"); f.read(r); }},
        {"start", OpenMode::Input, [](RecordFile& f) { f.start(line(""), 0, StartCond::NotLess); }},
        {"start on key 1", OpenMode::Input, [](RecordFile& f) { f.start(line("", "G0"), 1, StartCond::Greater); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new connection for each case, so that the 30 comes from this operation and not from
        // the one before.
        auto f = store->connect(kLines);
        f->open(c.mode);
        ASSERT_EQ(f->status(), "00");   // the catalog is intact
        c.op(*f);
        EXPECT_EQ(f->status(), "30");
    }
    store.reset();

    damageHeader(tmp.path);
    try {
        Store::openFolder(tmp.path);
        ADD_FAILURE() << "a damaged database was opened";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("archivo dañado"), std::string::npos) << e.what();
    }
}

TEST(StoreFailures, OnlyCreateFolderMakesAStore) {
    TempFolder tmp;
    struct Case {
        const char* what;
        void (*make)(const std::filesystem::path&);
    };
    const Case cases[] = {
        {"no folder", [](const std::filesystem::path& p) { std::filesystem::remove_all(p); }},
        {"empty folder", [](const std::filesystem::path&) {}},
        {"empty database", [](const std::filesystem::path& p) { std::ofstream(p / "ludramek.db"); }},
        {"another database", [](const std::filesystem::path& p) {
             // A sound SQLite database that holds some other table: that the file opens is not
             // enough to make it a store. The connection is local and is gone before openFolder
             // looks at the file.
             sqlite::Connection c;
             c.open(p / "ludramek.db", sqlite::OpenFile::CreateWhenMissing, std::chrono::milliseconds(100));
             c.exec("CREATE TABLE t(x)");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto folder = tmp.path / "DATA";
        // Each case starts from an empty folder; otherwise the database left by one would be found
        // by the next.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        c.make(folder);
        // False for the first two cases and true for the last two; the refused opening must leave
        // it so.
        const bool hadDatabase = std::filesystem::exists(folder / "ludramek.db");
        try {
            Store::openFolder(folder);
            ADD_FAILURE() << "opened a folder without a store";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("No hay base de datos"), std::string::npos) << e.what();
        }
        EXPECT_EQ(std::filesystem::exists(folder / "ludramek.db"), hadDatabase);   // nothing made
    }
    const auto folder = tmp.path / "NEW";
    // Both temporaries end with the statement, so the store is closed before the folder is opened
    // again. Opening for Output is what makes LINES.
    Store::createFolder(folder)->connect(kLines)->open(OpenMode::Output);
    auto store = Store::openFolder(folder);
    EXPECT_TRUE(store->exists("LINES"));
}

TEST(StoreFailures, ASettingSqliteIgnoresIsKnown) {
    sqlite::Connection c;
    ASSERT_EQ(c.open(":memory:", sqlite::OpenFile::CreateWhenMissing, std::chrono::milliseconds(100)), SQLITE_OK);
    EXPECT_FALSE(c.setPragma("journal_mode", "WAL", "wal"));   // a database in memory keeps "memory"
    EXPECT_TRUE(c.setPragma("synchronous", "NORMAL", "1"));
    EXPECT_FALSE(c.setPragma("synchronous", "NORMAL", "2"));
}

} // namespace
} // namespace ludramek
