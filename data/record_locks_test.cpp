#include "data/record_locks.h"
#include "data/testing/store.h"

#include <gtest/gtest.h>
#include <set>

namespace ludramek {
namespace {

TEST(RecordLockOffset, DependsOnTheFileNameWithoutCaseAndOnTheWholeKey) {
    EXPECT_EQ(recordLockOffset("bloqueo", "MESA 5"), recordLockOffset("BLOQUEO", "MESA 5"));
    EXPECT_NE(recordLockOffset("BLOQUEO", "MESA 5"), recordLockOffset("BLOQUEO", "MESA 6"));
    EXPECT_NE(recordLockOffset("BLOQUEO", "MESA 5"), recordLockOffset("MESAS", "MESA 5"));
    // The name and the key do not run into each other.
    EXPECT_NE(recordLockOffset("AB", "C"), recordLockOffset("A", "BC"));
    std::set<std::uint64_t> seen;
    for (int i = 0; i < 10000; ++i) {
        const std::uint64_t off = recordLockOffset("PEDIDOS-R", "MESA" + std::to_string(i));
        EXPECT_LT(off, 0x7FFFFFFFFFFFFFFEULL);
        seen.insert(off);
    }
    EXPECT_EQ(seen.size(), 10000u);
    // Every record of a file locks inside the file's window.
    const LockWindow w = recordLockWindow("pedidos-r");
    EXPECT_EQ(w, recordLockWindow("PEDIDOS-R"));
    EXPECT_NE(w, recordLockWindow("PEDIDOS-T"));
    for (const std::uint64_t off : seen) {
        EXPECT_GE(off, w.start);
        EXPECT_LT(off, w.start + w.length);
    }
}

TEST(RecordLocks, TwoOpeningsOfTheLockFileConflictInOneProcess) {
    store_testing::TempFolder tmp;
    RecordLocks a, b;
    ASSERT_TRUE(a.open(tmp.path / "locks"));
    ASSERT_TRUE(b.open(tmp.path / "locks"));
    const auto off = recordLockOffset("F", "K");
    EXPECT_EQ(a.hold(off), RecordLocks::Result::Taken);
    EXPECT_EQ(a.hold(off), RecordLocks::Result::AlreadyHeld);
    EXPECT_EQ(b.hold(off), RecordLocks::Result::HeldByOther);
    EXPECT_TRUE(b.heldByOther(off));
    EXPECT_FALSE(a.heldByOther(off));
    a.release(off);
    EXPECT_FALSE(b.heldByOther(off));
    EXPECT_EQ(b.hold(off), RecordLocks::Result::Taken);
    b.close();
    EXPECT_EQ(a.hold(off), RecordLocks::Result::Taken);
}

// A connection asks the kernel about its file's whole window and then trusts
// a free window only until anybody takes a hold anywhere.
TEST(RecordLocks, AFreeWindowIsTrustedOnlyUntilTheNextHold) {
    store_testing::TempFolder tmp;
    std::uint64_t holdsTaken = 0;   // the folder's shared count
    RecordLocks a, b, other;
    ASSERT_TRUE(a.open(tmp.path / "locks", recordLockWindow("F"), &holdsTaken));
    ASSERT_TRUE(b.open(tmp.path / "locks", recordLockWindow("F"), &holdsTaken));
    ASSERT_TRUE(other.open(tmp.path / "locks", recordLockWindow("G"), &holdsTaken));
    const auto x = recordLockOffset("F", "X"), y = recordLockOffset("F", "Y");
    EXPECT_FALSE(a.heldByOther(x));   // the window is free
    EXPECT_EQ(b.hold(y), RecordLocks::Result::Taken);
    EXPECT_EQ(holdsTaken, 1u);
    EXPECT_TRUE(a.heldByOther(y));
    EXPECT_FALSE(a.heldByOther(x));
    b.release(y);
    EXPECT_FALSE(a.heldByOther(y));
    EXPECT_EQ(b.hold(y), RecordLocks::Result::Taken);
    EXPECT_TRUE(a.heldByOther(y));
    b.close();
    // A hold of another file moves the count: the window is asked about again.
    EXPECT_EQ(other.hold(recordLockOffset("G", "Y")), RecordLocks::Result::Taken);
    EXPECT_FALSE(a.heldByOther(y));
    EXPECT_EQ(a.hold(y), RecordLocks::Result::Taken);
    EXPECT_EQ(holdsTaken, 4u);
}

} // namespace
} // namespace ludramek
