// A full disk and a read-only data folder on the embedded store: opening,
// a write and a commit say which it is, land nothing, and the store goes on
// once the disk takes writes again.
#include "data/record_read.h"
#include "data/store.h"
#include "data/store_sqlite.h"
#include "data/testing/store.h"
#include "data/testing/disk_switch.h"

#include <gtest/gtest.h>
#include <cerrno>

namespace ludramek {
namespace {

using namespace store_testing;
using test_support::Disk;
using test_support::DiskSwitch;
using Codes = std::vector<std::string>;

// Walks key 0 upward from a blank code, which sorts before the letters the tests write, and
// collects the code of each record met. A write that should not have landed shows up as an extra
// entry.
Codes codes(Store& store) {
    Codes out;
    forEach(store, line(""), 0, StartCond::NotLess, [&](const Record& r) {
        out.push_back(codeOf(r));
        return true;
    });
    return out;
}

// One state of the disk and what the store must say of it. The words carry no punctuation, because
// each message sets them in a different sentence.
struct DiskCase {
    const char* name;
    Disk disk;
    StoreFault fault;
    std::string words;
};

class DiskFaults : public ::testing::TestWithParam<DiskCase> {
protected:
    DiskSwitch disk;   // before any store opens
    // Members are destroyed in reverse order, so the folder is removed while the switch still
    // exists.
    TempFolder tmp;
    // The folder's new store, LINES holding "A", and a connection to it.
    std::unique_ptr<RecordFile> storeWithA(std::unique_ptr<Store>& store) {
        // The store goes back through the parameter and the connection as the result; a caller
        // that declares its store first thus destroys the connection before the store.
        store = Store::createFolder(tmp.path);
        auto f = store->connect(kLines);
        f->open(OpenMode::Output);
        f->write(line("A"));
        return f;
    }
};

TEST_P(DiskFaults, OpeningSaysWhatHappenedAndChangesNothing) {
    {
        std::unique_ptr<Store> store;
        // The connection is dropped at once and the store closes with the block, so the opening
        // below starts from a finished database with nothing held open.
        storeWithA(store);
    }
    disk.set(GetParam().disk);
    try {
        Store::openFolder(tmp.path);
        ADD_FAILURE() << "the store opened";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "No se pudo abrir " + (tmp.path / "ludramek.db").string() + ": " + GetParam().words +
                      ", no se cambió nada");
    }
    disk.set(Disk::Normal);
    EXPECT_EQ(codes(*Store::openFolder(tmp.path)), Codes{"A"});
}

TEST_P(DiskFaults, AWriteAndACommitSayWhatHappenedAndLandNothing) {
    std::unique_ptr<Store> store;
    const auto f = storeWithA(store);
    disk.set(GetParam().disk);
    // No unit is open, so this write has to land by itself and the disk's refusal shows in its own
    // status.
    f->write(line("B"));
    EXPECT_EQ(f->status(), "30");
    EXPECT_EQ(f->fault(), GetParam().fault);
    EXPECT_EQ(failureMessage(*f, "Archivo LINES no disponible!"),
              "Problemas con LINES: " + GetParam().words + "! No se cambió nada.");

    disk.set(Disk::Normal);
    {
        auto work = store->begin();
        // Written while the disk still takes writes, so that the fault can only come from the
        // commit.
        f->write(line("C"));
        ASSERT_TRUE(f->ok()) << f->status();
        disk.set(GetParam().disk);
        EXPECT_FALSE(work->commit());
        EXPECT_EQ(work->fault(), GetParam().fault);
    }
    disk.set(Disk::Normal);
    // Neither B, refused at the write, nor C, refused at the commit, may be there.
    EXPECT_EQ(codes(*store), Codes{"A"});
    f->write(line("D"));
    EXPECT_TRUE(f->ok()) << f->status();
    EXPECT_EQ(codes(*store), (Codes{"A", "D"}));
}

INSTANTIATE_TEST_SUITE_P(Disks, DiskFaults,
                         ::testing::Values(DiskCase{"Full", Disk::Full, StoreFault::DiskFull, "el disco está lleno"},
                                           DiskCase{"ReadOnly", Disk::ReadOnly, StoreFault::ReadOnly,
                                                    "la carpeta de datos es de solo lectura"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The system errors SQLite passes on with an I/O or open error; another
// error's stale system error counts for nothing.
TEST(DiskFaultCodes, FullAndReadOnlyAreToldFromTheSystemError) {
    // SQLITE_IOERR_WRITE stands under both faults: with ENOSPC or EFBIG the disk is full, with
    // EROFS it is read-only, so the result code alone does not decide. SQLITE_CORRUPT stays
    // Damaged even beside ENOSPC.
    const struct {
        int rc, systemErrno;
        StoreFault fault;
    } cases[] = {
        {SQLITE_FULL, 0, StoreFault::DiskFull},
        {SQLITE_IOERR_WRITE, ENOSPC, StoreFault::DiskFull},
        {SQLITE_IOERR_WRITE, EFBIG, StoreFault::DiskFull},
        {SQLITE_IOERR_SHMSIZE, EDQUOT, StoreFault::DiskFull},
        {SQLITE_READONLY_DIRECTORY, 0, StoreFault::ReadOnly},
        {SQLITE_READONLY, 0, StoreFault::ReadOnly},
        {SQLITE_CANTOPEN, EACCES, StoreFault::ReadOnly},
        {SQLITE_IOERR_WRITE, EROFS, StoreFault::ReadOnly},
        {SQLITE_IOERR_READ, EIO, StoreFault::Damaged},
        {SQLITE_CORRUPT, ENOSPC, StoreFault::Damaged},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sqlite_store::faultOf(c.rc, c.systemErrno), c.fault) << c.rc << " " << c.systemErrno;
}

} // namespace
} // namespace ludramek
