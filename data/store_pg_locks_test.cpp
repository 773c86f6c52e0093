// Record locks on a server: every record has a lock number of its own, even
// when the hashes its number starts from collide.
#include "data/store_pg_file.h"
#include "data/testing/store.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

using namespace store_testing;
using pg_store::AdvisoryLocks;

std::uint64_t sameSeed(std::string_view, std::string_view) { return 42; }

class ServerLocksTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        const auto server = test_support::freshServerStore(why);
        if (!server) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
        conninfo = *server;
        ASSERT_TRUE(writeStoreSetting(tmp.path, {StoreSetting::Backend::Server, conninfo}));
        store = Store::createFolder(tmp.path);
    }
    std::unique_ptr<AdvisoryLocks> locks(const std::string& file) {
        auto l = std::make_unique<AdvisoryLocks>(std::make_shared<pg_store::HoldSessions>(conninfo), file, &sameSeed);
        EXPECT_TRUE(l->open());
        return l;
    }
    TempFolder tmp;
    std::string conninfo;
    std::unique_ptr<Store> store;
};

TEST_F(ServerLocksTest, RecordsWhoseHashesCollideNeverBlockEachOther) {
    auto mine = locks("LINES"), theirs = locks("LINES"), otherFile = locks("OTHER");
    // Every record starts from the same number.
    EXPECT_EQ(mine->hold("A"), HoldResult::Taken);
    EXPECT_EQ(theirs->hold("B"), HoldResult::Taken);
    EXPECT_EQ(otherFile->hold("A"), HoldResult::Taken);
    EXPECT_EQ(mine->hold("A"), HoldResult::AlreadyHeld);

    // The same record is still refused, whoever gave it its number.
    EXPECT_EQ(theirs->hold("A"), HoldResult::HeldByOther);
    EXPECT_EQ(mine->hold("B"), HoldResult::HeldByOther);
    EXPECT_TRUE(theirs->heldByOther("A"));
    EXPECT_TRUE(mine->heldByOther("B"));
    EXPECT_FALSE(mine->heldByOther("A"));
    EXPECT_FALSE(mine->heldByOther("C"));   // never held: no number yet

    // Letting one go frees that record only.
    mine->release("A");
    EXPECT_EQ(theirs->hold("A"), HoldResult::Taken);
    EXPECT_EQ(mine->hold("B"), HoldResult::HeldByOther);
    theirs->close();
    EXPECT_EQ(mine->hold("B"), HoldResult::Taken);
    EXPECT_EQ(mine->hold("A"), HoldResult::Taken);
    EXPECT_EQ(otherFile->hold("A"), HoldResult::AlreadyHeld);
}

TEST_F(ServerLocksTest, HoldsTakenTogetherAreEachTheRecordsOwn) {
    auto mine = locks("LINES"), theirs = locks("LINES");
    using R = HoldResult;
    EXPECT_EQ(theirs->hold("BB"), R::Taken);
    // Every record starts from the same number: one is given it, the others
    // find theirs one by one.
    EXPECT_EQ(mine->holdEach({"AA", "BB", "CC", "DD"}), (std::vector<R>{R::Taken, R::HeldByOther, R::Taken, R::Taken}));
    EXPECT_EQ(mine->holdEach({"AA", "EE"}), (std::vector<R>{R::AlreadyHeld, R::Taken}));
    EXPECT_EQ(theirs->holdEach({"CC", "DD", "FF"}), (std::vector<R>{R::HeldByOther, R::HeldByOther, R::Taken}));
    mine->releaseEach({"CC", "DD", "ZZ"});
    EXPECT_EQ(theirs->holdEach({"CC", "DD", "AA"}), (std::vector<R>{R::Taken, R::Taken, R::HeldByOther}));
}

// A session of this workstation's that it lost, and that the server may keep
// on a while, is known by its process and the time it began: a hold of a
// session with that process number that began at another time (a number
// the server gave another workstation's session since) is another
// workstation's, refused as held; one of the lost session itself is told
// as the lost connection.
TEST_F(ServerLocksTest, AProcessNumberOfALostSessionGivenAgainIsAnotherWorkstations) {
    auto theirs = locks("LINES");
    ASSERT_EQ(theirs->hold("A"), HoldResult::Taken);
    const std::string theirSession = theirs->sessionId();
    ASSERT_FALSE(theirSession.empty());
    const std::string theirPid = theirSession.substr(0, theirSession.find(':'));

    auto sessions = std::make_shared<pg_store::HoldSessions>(conninfo);
    AdvisoryLocks mine(sessions, "LINES");
    ASSERT_TRUE(mine.open());
    sessions->lostSession(theirPid + ":1");
    EXPECT_EQ(mine.hold("A"), HoldResult::HeldByOther);
    EXPECT_FALSE(mine.lost());

    sessions->lostSession(theirSession);
    mine.nextOperation();
    EXPECT_EQ(mine.hold("A"), HoldResult::Error);
    EXPECT_TRUE(mine.lost());
}

} // namespace
} // namespace ludramek
