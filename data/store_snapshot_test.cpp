// Read snapshots and the change count, on both stores, with another
// workstation (a worker process, data/testing/child_process.h) changing
// records meanwhile.
#include "data/record_read.h"
#include "data/store.h"
#include "data/testing/store.h"

#include "data/testing/child_process.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

using namespace store_testing;
using test_support::startWorker;
using test_support::WorkerChannel;
using Args = std::vector<std::string>;

// Another workstation renames B, committed at once.
int renameB(const Args& args, WorkerChannel&) {
    auto s = Store::openFolder(args.at(0));
    auto f = s->connect(kLines);
    f->open(OpenMode::InputOutput);
    f->rewrite(line("B", "G1", args.at(1)));
    return f->ok() ? 0 : 1;
}

const bool kRegistered = test_support::registerWorker("rename-b", &renameB);

class StoreSnapshotTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        LUDRAMEK_USE_BACKEND(tmp.path);
        store = Store::createFolder(tmp.path);
        auto f = store->connect(kLines);
        f->open(OpenMode::Output);
        for (const char* code : {"A", "B", "C"}) f->write(line(code));
        f->close();
    }
    void renameBElsewhere(const std::string& name) {
        const auto ended = startWorker("rename-b", {tmp.path.string(), name})->wait();
        ASSERT_EQ(ended.exitCode, 0) << ended.err;
    }
    std::unique_ptr<RecordFile> opened(OpenMode mode) {
        auto f = store->connect(kLines);
        f->open(mode);
        return f;
    }
    static std::string nameOf(RecordFile& f, std::string_view code) {
        Record r = line(code);
        f.read(r);
        return f.ok() ? std::string(r.trimmed(NAME)) : f.status();
    }
    TempFolder tmp;
    std::unique_ptr<Store> store;
};

TEST_P(StoreSnapshotTest, ReadsShareOneViewThatAnOwnChangeEnds) {
    auto in = opened(OpenMode::Input);
    auto io = opened(OpenMode::InputOutput);
    auto snapshot = store->readSnapshot();
    Record r(kLines);
    in->readNext(r);
    ASSERT_EQ(codeOf(r), "A");   // B and C are read ahead in the view
    renameBElsewhere("ELSEWHERE");
    EXPECT_EQ(nameOf(*in, "B"), "B") << "another workstation's change stays out of the view";

    // A change of this store ends the view: the walk goes on in a new one,
    // which sees it and everything committed before.
    io->write(line("AA"));
    ASSERT_TRUE(io->ok());
    in->start(line("A"), 0, StartCond::Greater);
    in->readNext(r);
    EXPECT_EQ(codeOf(r), "AA");
    in->readNext(r);
    EXPECT_EQ(r.trimmed(NAME), "ELSEWHERE");

    // So does a unit of work.
    {
        auto work = store->begin();
        io->rewrite(line("C", "G1", "IN A UNIT"));
        ASSERT_TRUE(work->commit());
    }
    EXPECT_EQ(nameOf(*in, "C"), "IN A UNIT");
}

TEST_P(StoreSnapshotTest, AHoldingReadSeesWhatAnotherWorkstationCommittedDuringTheSnapshot) {
    auto in = opened(OpenMode::Input);
    auto io = opened(OpenMode::InputOutput);
    auto snapshot = store->readSnapshot();
    ASSERT_EQ(nameOf(*in, "B"), "B");
    renameBElsewhere("ELSEWHERE");
    EXPECT_EQ(nameOf(*in, "B"), "B");
    EXPECT_EQ(nameOf(*io, "B"), "ELSEWHERE");
    io->unlock();
    // A walk through the holding connection too: each record it hands out
    // is the latest.
    renameBElsewhere("AGAIN");
    io->start(line("A"), 0, StartCond::NotLess);
    Record r(kLines);
    io->readNext(r);
    io->readNext(r);
    EXPECT_EQ(r.trimmed(NAME), "AGAIN");
}

TEST_P(StoreSnapshotTest, ASnapshotInsideAnotherIsPartOfIt) {
    auto in = opened(OpenMode::Input);
    auto outer = store->readSnapshot();
    ASSERT_EQ(nameOf(*in, "B"), "B");
    { auto inner = store->readSnapshot(); }
    renameBElsewhere("ELSEWHERE");
    EXPECT_EQ(nameOf(*in, "B"), "B") << "the inner snapshot's end ended the view";
    outer.reset();
    EXPECT_EQ(nameOf(*in, "B"), "ELSEWHERE");
}

TEST_P(StoreSnapshotTest, AWalkInASnapshotTakesFewRoundTrips) {
    constexpr int kRecords = 3000;
    {
        auto work = store->begin();
        auto io = opened(OpenMode::InputOutput);
        for (int i = 0; i < kRecords; ++i) io->write(line("R" + std::to_string(10000 + i)));
        ASSERT_TRUE(work->commit());
    }
    auto in = opened(OpenMode::Input);
    const std::uint64_t before = store->roundTrips();
    int read = 0;
    {
        auto snapshot = store->readSnapshot();
        Record r(kLines);
        for (in->readNext(r); in->ok(); in->readNext(r)) ++read;
        EXPECT_EQ(in->status(), "10");
    }
    EXPECT_EQ(read, kRecords + 3);
    // A view to open and end, and batches growing to thousands of rows.
    if (GetParam() == Backend::Server) {
        EXPECT_LE(store->roundTrips() - before, 12u);
    }
}

TEST_P(StoreSnapshotTest, ABoundedWalkThatHoldsTakesFewRoundTrips) {
    constexpr int kRecords = 500;
    auto io = opened(OpenMode::InputOutput);
    {
        auto work = store->begin();
        for (int i = 0; i < kRecords; ++i) io->write(line("R" + std::to_string(10000 + i), "GW"));
        ASSERT_TRUE(work->commit());
    }
    const std::uint64_t before = store->roundTrips();
    int read = 0;
    {
        auto work = store->begin();
        Record r(kLines);
        io->startWithin(line("", "GW"), line("", "GW"), 1);
        for (io->readNext(r); io->ok(); io->readNext(r)) ++read;
        EXPECT_EQ(io->status(), "10");
        ASSERT_TRUE(work->commit());
    }
    EXPECT_EQ(read, kRecords);
    // Rows read and held a batch at a time, not one by one.
    if (GetParam() == Backend::Server) {
        EXPECT_LE(store->roundTrips() - before, 24u);
    }
}

// Inside a unit of work, where no snapshot's view is taken, a walk in
// batches hands out what it read ahead without asking again, but never past
// a change made through its own store.
TEST_P(StoreSnapshotTest, AWalkInBatchesInsideAUnitSeesItsOwnChangesAndTakesFewRoundTrips) {
    constexpr int kRecords = 500;
    auto io = opened(OpenMode::InputOutput);
    {
        auto work = store->begin();
        for (int i = 0; i < kRecords; ++i) io->write(line("R" + std::to_string(10000 + i)));
        ASSERT_TRUE(work->commit());
    }
    auto in = opened(OpenMode::Input);
    in->readInBatches(true);
    auto work = store->begin();
    Record r(kLines);
    in->start(line("A"), 0, StartCond::NotLess);
    in->readNext(r);
    ASSERT_EQ(codeOf(r), "A");   // B, C and the R records are read ahead
    io->rewrite(line("C", "G1", "OWN CHANGE"));
    ASSERT_TRUE(io->ok());
    in->readNext(r);
    in->readNext(r);
    EXPECT_EQ(r.trimmed(NAME), "OWN CHANGE");
    const std::uint64_t before = store->roundTrips();
    int read = 0;
    for (in->readNext(r); in->ok(); in->readNext(r)) ++read;
    EXPECT_EQ(in->status(), "10");
    EXPECT_EQ(read, kRecords);
    // Batches growing to hundreds of rows, not a request a record.
    if (GetParam() == Backend::Server) {
        EXPECT_LE(store->roundTrips() - before, 6u);
    }
    ASSERT_TRUE(work->commit());
}

// A walk through a connection of its own reads ahead (in a snapshot, or in
// batches inside a unit of work), yet hands out what its visitor changed
// through the store as changed: a record deleted is not handed out, one
// rewritten comes as rewritten.
TEST_P(StoreSnapshotTest, AWalksVisitorSeesItsOwnChangesAtTheNextRecord) {
    for (const bool inUnit : {false, true}) {
        SCOPED_TRACE(inUnit ? "inside a unit of work" : "outside a unit of work");
        {
            auto reset = opened(OpenMode::Output);
            for (const char* code : {"A", "B", "C", "D"}) reset->write(line(code));
        }
        auto io = opened(OpenMode::InputOutput);
        auto work = inUnit ? store->begin() : nullptr;
        std::vector<std::string> seen;
        const ReadResult walked = forEach(*store, line("A"), 0, StartCond::NotLess, [&](const Record& r) {
            seen.push_back(codeOf(r) + "=" + std::string(r.trimmed(NAME)));
            if (codeOf(r) == "A") {
                io->rewrite(line("B", "G1", "CHANGED"));
                io->remove(line("C"));
            }
            return true;
        });
        EXPECT_TRUE(walked.found());
        EXPECT_EQ(seen, (std::vector<std::string>{"A=A", "B=CHANGED", "D=D"}));
        if (work) {
            ASSERT_TRUE(work->commit());
        }
    }
}

TEST_P(StoreSnapshotTest, RecordsReadAheadAndHeldAreReadAsThisConnectionLeftThem) {
    auto io = opened(OpenMode::InputOutput), other = opened(OpenMode::InputOutput);
    io->prefetch({line("A"), line("B"), line("C"), line("NONE")});
    EXPECT_EQ(io->status(), "00");
    EXPECT_EQ(nameOf(*other, "B"), "99");      // held by the read ahead
    EXPECT_EQ(nameOf(*other, "NONE"), "23");   // not on file: not kept held
    const std::uint64_t before = store->roundTrips();
    for (const char* code : {"A", "B", "C"}) EXPECT_EQ(nameOf(*io, code), code);
    if (GetParam() == Backend::Server) {
        EXPECT_EQ(store->roundTrips() - before, 0u);
    }
    {
        auto work = store->begin();
        io->rewrite(line("B", "G1", "CHANGED"));
        EXPECT_EQ(nameOf(*io, "B"), "CHANGED");
        work->rollback();
    }
    EXPECT_EQ(nameOf(*io, "B"), "B");
    io->unlock();
    renameBElsewhere("ELSEWHERE");   // possible only once let go
    EXPECT_EQ(nameOf(*io, "B"), "ELSEWHERE");
    other->prefetch({line("B"), line("C")});
    EXPECT_EQ(other->status(), "99");   // io holds B again
}

// Two counts read back to back are equal unless something changed; a
// server's count may also move for a transaction of the server's own (as
// its statistics collector runs), so equality is looked for a few times.
bool countStays(Store& s) {
    for (int attempt = 0; attempt < 20; ++attempt)
        if (s.changeCount() == s.changeCount()) return true;
    return false;
}

TEST_P(StoreSnapshotTest, ChangeCountMovesWithEveryWorkstationsCommit) {
    EXPECT_TRUE(countStays(*store));
    std::uint64_t count = store->changeCount();
    renameBElsewhere("ELSEWHERE");
    EXPECT_NE(store->changeCount(), count) << "another workstation's commit";

    auto io = opened(OpenMode::InputOutput);
    count = store->changeCount();
    io->write(line("D"));
    EXPECT_NE(store->changeCount(), count) << "a write of this store";
    count = store->changeCount();
    {
        auto work = store->begin();
        io->write(line("E"));
        ASSERT_TRUE(work->commit());
    }
    EXPECT_NE(store->changeCount(), count) << "a unit of work of this store";

    // Inside a snapshot the count is its view's: it stays while the view
    // does, and moves with the view an own change opens anew.
    auto snapshot = store->readSnapshot();
    count = store->changeCount();
    renameBElsewhere("AGAIN");
    EXPECT_EQ(store->changeCount(), count);
    io->write(line("F"));
    EXPECT_NE(store->changeCount(), count);
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreSnapshotTest, ::testing::Values(Backend::Embedded, Backend::Server),
                         backendName);

} // namespace
} // namespace ludramek
