#include "data/record_locks.h"
#include "data/store_test_support.h"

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

} // namespace
} // namespace ludramek
