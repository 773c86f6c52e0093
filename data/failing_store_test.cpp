// The test store that fails the nth operation of a step as a lost server
// fails it, only that one: the engine of the every-operation tests.
#include "data/testing/failing_store.h"
#include "data/testing/scratch_store.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

using namespace store_testing;

// A step of five operations: open, begin, write, read back, commit. What
// the nth failing leaves: the statuses seen and whether the line landed.
struct Step {
    std::string opened, written, readBack;
    std::string begun = "yes";
    bool committed = false;
    StoreFault commitFault = StoreFault::Damaged;
};

Step run(FailingStore& failing, int n, Failing until = Failing::Once) {
    failing.failOperation(n, StoreFault::NoServer, until);
    Step out;
    auto f = failing.connect(kLines);
    f->open(OpenMode::InputOutput);
    out.opened = f->status();
    std::unique_ptr<UnitOfWork> work;
    try {
        work = failing.begin(Durability::Fast, Answers::AtOnce);
    } catch (const StoreFailure& e) {
        out.begun = faultWords(e.fault);
        return out;
    }
    f->write(line("A"));
    out.written = f->status();
    Record back = line("A");
    f->read(back);
    out.readBack = f->status();
    out.committed = work->commit();
    out.commitFault = work->fault();
    f->close();
    return out;
}

TEST(FailingStore, FailsOnlyTheNthOperationAsALostServerFailsIt) {
    TempFolder tmp;
    auto real = Store::createFolder(tmp.path);
    ASSERT_TRUE(real->create(kLines));
    FailingStore failing(*real);
    const auto lines = [&] { return allRecords(*real, kLines).size(); };

    Step clean = run(failing, 0);
    EXPECT_EQ(failing.operations(), 5);
    EXPECT_EQ(failing.operationsMade(),
              (std::vector<std::string>{"open LINES", "begin", "write LINES", "read LINES", "commit"}));
    EXPECT_TRUE(clean.committed);
    ASSERT_TRUE(real->create(kLines));

    // The open fails: every operation of that connection fails after it,
    // uncounted, until it is opened again.
    Step s = run(failing, 1);
    EXPECT_EQ(s.opened, "30");
    EXPECT_EQ(s.written, "30");
    EXPECT_EQ(s.readBack, "30");
    EXPECT_EQ(failing.operations(), 3);   // the open, the unit's begin and commit
    EXPECT_EQ(lines(), 0u);

    s = run(failing, 2);
    EXPECT_EQ(s.begun, "sin conexión con el servidor de datos");

    // The write fails alone: the read after it finds the server back.
    s = run(failing, 3);
    EXPECT_EQ(s.written, "30");
    EXPECT_EQ(s.readBack, "23");
    EXPECT_TRUE(s.committed);
    EXPECT_EQ(lines(), 0u);

    // The commit fails: nothing of the unit landed, and it tells why.
    s = run(failing, 5);
    EXPECT_EQ(s.readBack, "00");
    EXPECT_FALSE(s.committed);
    EXPECT_EQ(s.commitFault, StoreFault::NoServer);
    EXPECT_EQ(lines(), 0u);
    EXPECT_EQ(failing.failedOperation(), "commit");

    // From the write on, the server stays lost: the read and the commit
    // fail too.
    s = run(failing, 3, Failing::FromThenOn);
    EXPECT_EQ(s.written, "30");
    EXPECT_EQ(s.readBack, "30");
    EXPECT_FALSE(s.committed);
    EXPECT_EQ(s.commitFault, StoreFault::NoServer);
    EXPECT_EQ(lines(), 0u);
    EXPECT_EQ(failing.failedOperation(), "write LINES");
}

// A create or drop answers no cause: the operation after a failed one
// fails too, and tells it.
TEST(FailingStore, AFailedCreateIsToldByTheOperationAfterIt) {
    TempFolder tmp;
    auto real = Store::createFolder(tmp.path);
    FailingStore failing(*real);
    failing.failOperation(1, StoreFault::DiskFull);
    EXPECT_FALSE(failing.create(kLines));
    auto f = failing.connect(kLines);
    f->open(OpenMode::InputOutput);
    EXPECT_EQ(f->status(), "30");
    EXPECT_EQ(f->fault(), StoreFault::DiskFull);
    f->open(OpenMode::InputOutput);
    EXPECT_EQ(f->status(), "35");
    EXPECT_FALSE(real->exists("LINES"));
}

} // namespace
} // namespace ludramek
