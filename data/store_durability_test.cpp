// The durability each unit of work commits with, as the database has it in
// effect at the commit, on both stores.
#include "data/store.h"
#include "data/testing/store.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

using namespace store_testing;

class DurabilityTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        LUDRAMEK_USE_BACKEND(tmp.path);
        store = Store::createFolder(tmp.path);
        ASSERT_TRUE(store->create(kLines));
    }
    void write(const std::string& code) {
        auto f = store->connect(kLines);
        f->open(OpenMode::InputOutput);
        f->write(line(code));
        EXPECT_TRUE(f->ok()) << f->status();
    }
    Durability level() { return store->durabilityInEffect(); }
    // What an ordinary unit commits with: the server keeps its own default
    // and syncs every commit; the embedded store syncs only the units that
    // ask for it.
    Durability ordinary() const { return GetParam() == Backend::Server ? Durability::Synced : Durability::Fast; }

    TempFolder tmp;
    std::unique_ptr<Store> store;
};

TEST_P(DurabilityTest, ASyncedUnitCommitsSyncedAndTheNextOneAsBefore) {
    EXPECT_EQ(level(), ordinary());
    {
        auto work = store->begin();
        write("A");
        EXPECT_EQ(level(), ordinary());
        ASSERT_TRUE(work->commit());
    }
    {
        auto work = store->begin(Durability::Synced);
        write("B");
        EXPECT_EQ(level(), Durability::Synced);
        ASSERT_TRUE(work->commit());
    }
    EXPECT_EQ(level(), ordinary());
    {
        auto work = store->begin(Durability::Synced);
        write("C");
        work->rollback();
    }
    EXPECT_EQ(level(), ordinary());
    auto work = store->begin();
    write("D");
    EXPECT_EQ(level(), ordinary());
    ASSERT_TRUE(work->commit());
}

// A step that prints may run inside a unit its caller opened: the whole
// transaction then commits synced.
TEST_P(DurabilityTest, ASyncedUnitInsideAFastOneMakesTheCommitSynced) {
    auto outer = store->begin();
    write("A");
    {
        auto inner = store->begin(Durability::Synced);
        write("B");
        ASSERT_TRUE(inner->commit());
    }
    EXPECT_EQ(level(), Durability::Synced);
    ASSERT_TRUE(outer->commit());
    EXPECT_EQ(level(), ordinary());
    Record r = line("B");
    auto f = store->connect(kLines);
    f->open(OpenMode::Input);
    f->read(r);
    EXPECT_EQ(f->status(), "00");
}

INSTANTIATE_TEST_SUITE_P(Stores, DurabilityTest, ::testing::Values(Backend::Embedded, Backend::Server), backendName);

} // namespace
} // namespace ludramek
