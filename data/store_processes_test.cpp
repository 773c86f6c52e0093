// The store shared by several processes (workstations) on one data folder.
// The other workstations are workers (data/testing/child_process.h): this
// test program started again, each with a store of its own.
#include "data/store.h"
#include "data/testing/store.h"

#include "data/testing/child_process.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>

namespace ludramek {
namespace {

using namespace store_testing;
using test_support::startWorker;
using test_support::WorkerChannel;
using Args = std::vector<std::string>;

const FileDef kOther{"OTHER", 40, {{1, 6}}, {&CODE}};

// Holds record A until the parent lets it go, then closes and waits again.
int holdA(const Args& args, WorkerChannel& me) {
    auto s = Store::openFolder(args.at(0));
    auto f = s->connect(kLines);
    f->open(OpenMode::InputOutput);
    Record r = line("A");
    f->read(r);
    if (!f->ok()) return 1;
    me.signal();
    me.awaitParent();
    f->close();
    me.signal();
    me.awaitParent();
    return 0;
}

int writeAbRewriteB(const Args& args, WorkerChannel&) {
    auto s = Store::openFolder(args.at(0));
    auto w = s->connect(kLines);
    w->open(OpenMode::InputOutput);
    w->write(line("AB"));
    w->rewrite(line("B", "G1", "CHANGED"));
    return w->ok() ? 0 : 1;
}

// Commits C, then is killed inside a unit of work that wrote D and X and
// deleted A.
int killedInUnitOfWork(const Args& args, WorkerChannel& me) {
    auto s = Store::openFolder(args.at(0));
    if (!s->create(kOther)) return 1;
    auto lines = s->connect(kLines);
    auto others = s->connect(kOther);
    lines->open(OpenMode::InputOutput);
    others->open(OpenMode::InputOutput);
    lines->write(line("C"));   // committed at once
    auto work = s->begin();
    lines->write(line("D"));
    others->write(line("X"));
    lines->remove(line("A"));
    me.signal();
    me.awaitParent();           // killed here
    return work->commit() ? 0 : 1;
}

constexpr int kRounds = 150;

// Reads the counter record held, adds one, rewrites it and lets it go,
// trying again while another holds it.
int countUnderTheLock(const Args& args, WorkerChannel&) {
    auto s = Store::openFolder(args.at(0));
    auto f = s->connect(kLines);
    f->open(OpenMode::InputOutput);
    for (int i = 0; i < kRounds; ++i) {
        Record r = line("A");
        for (f->read(r); f->locked(); f->read(r)) ::usleep(50);
        if (!f->ok()) return 1;
        r.setNum(AMOUNT, r.num(AMOUNT) + Decimal::integer(1));
        f->rewrite(r);
        if (!f->ok()) return 2;
        f->unlock();
        // A write of its own record now and then, outside the lock.
        Record own = line("W" + std::to_string(::getpid() % 100000) + "-" + std::to_string(i % 3));
        f->write(own);
    }
    return 0;
}

const bool kRegistered = test_support::registerWorker("hold-a", &holdA) &&
                         test_support::registerWorker("write-ab", &writeAbRewriteB) &&
                         test_support::registerWorker("killed-in-unit", &killedInUnitOfWork) &&
                         test_support::registerWorker("count", &countUnderTheLock);

class StoreProcessesTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        LUDRAMEK_USE_BACKEND(tmp.path);
        auto store = Store::createFolder(tmp.path);
        auto f = store->connect(kLines);
        f->open(OpenMode::Output);
        f->write(line("A"));
        f->write(line("B"));
        f->close();
    }
    // Another machine's installation of the same records: on a server, a
    // second data folder naming it; embedded, the same folder.
    std::filesystem::path otherInstallation() {
        const auto setting = tmp.path / kStoreSettingFile;
        if (!std::filesystem::exists(setting)) return tmp.path;
        std::filesystem::copy_file(setting, other.path / kStoreSettingFile);
        return other.path;
    }
    TempFolder tmp, other;
};

TEST_P(StoreProcessesTest, AnotherWorkstationsHoldGives99UntilReleasedOrKilled) {
    const auto here = otherInstallation();
    for (bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "holder killed" : "holder closes");
        auto holder = startWorker("hold-a", {tmp.path.string()});
        ASSERT_TRUE(holder->awaitSignal());

        auto store = Store::openFolder(here);
        auto f = store->connect(kLines);
        f->open(OpenMode::InputOutput);
        Record r = line("A");
        f->read(r);
        EXPECT_EQ(f->status(), "99");
        Record b = line("B");
        f->read(b);
        EXPECT_EQ(f->status(), "00");

        if (killed) {
            holder->kill();
            EXPECT_EQ(holder->wait().exitCode, -1);
        } else {
            holder->release();
            ASSERT_TRUE(holder->awaitSignal());
        }
        f->read(r);
        // A server lets a killed workstation's holds go once it sees the
        // connection closed, a moment after the process ended (however long
        // a busy machine makes that moment; a minute is a hold never let go).
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (killed && f->locked() && GetParam() == Backend::Server && std::chrono::steady_clock::now() < giveUp) {
            ::usleep(10000);
            f->read(r);
        }
        EXPECT_EQ(f->status(), "00");
        if (!killed) {
            holder->release();
            EXPECT_EQ(holder->wait().exitCode, 0);
        }
    }
}

// A workstation that changed records nobody held sees a hold another one
// takes afterwards: a change of that record is refused.
TEST_P(StoreProcessesTest, AHoldTakenAfterFreeChangesIsSeenByTheNextChange) {
    auto store = Store::openFolder(otherInstallation());
    auto f = store->connect(kLines);
    f->open(OpenMode::InputOutput);
    f->rewrite(line("B", "G1", "MINE"));
    EXPECT_EQ(f->status(), "00");
    auto holder = startWorker("hold-a", {tmp.path.string()});
    ASSERT_TRUE(holder->awaitSignal());
    f->rewrite(line("A", "G1", "MINE"));
    EXPECT_EQ(f->status(), "99");
    f->remove(line("A"));
    EXPECT_EQ(f->status(), "99");
    f->remove(line("B"));
    EXPECT_EQ(f->status(), "00");
    holder->release();
    ASSERT_TRUE(holder->awaitSignal());
    holder->release();
    EXPECT_EQ(holder->wait().exitCode, 0);
}

TEST_P(StoreProcessesTest, WalkSeesWhatAnotherWorkstationWroteMeanwhile) {
    auto store = Store::openFolder(tmp.path);
    auto f = store->connect(kLines);
    f->open(OpenMode::Input);
    Record r(kLines);
    f->readNext(r);
    ASSERT_EQ(codeOf(r), "A");   // B is already read ahead
    ASSERT_EQ(startWorker("write-ab", {tmp.path.string()})->wait().exitCode, 0);
    f->readNext(r);
    EXPECT_EQ(codeOf(r), "AB");
    f->readNext(r);
    EXPECT_EQ(r.trimmed(NAME), "CHANGED");
}

TEST_P(StoreProcessesTest, KilledUnitOfWorkLeavesNothingAndCommittedWritesSurvive) {
    auto writer = startWorker("killed-in-unit", {tmp.path.string()});
    ASSERT_TRUE(writer->awaitSignal());
    writer->kill();
    EXPECT_EQ(writer->wait().exitCode, -1);

    auto store = Store::openFolder(tmp.path);
    auto f = store->connect(kLines);
    f->open(OpenMode::Input);
    std::vector<std::string> codes;
    Record r(kLines);
    for (f->readNext(r); f->ok(); f->readNext(r)) codes.push_back(codeOf(r));
    EXPECT_EQ(codes, (std::vector<std::string>{"A", "B", "C"}));
    auto o = store->connect(kOther);
    o->open(OpenMode::Input);
    o->readNext(r);
    EXPECT_EQ(o->status(), "10");
}

TEST_P(StoreProcessesTest, CountersIncreasedUnderTheLockLoseNoUpdate) {
    constexpr int kWorkers = 4;
    std::vector<std::unique_ptr<test_support::ChildProcess>> workers;
    for (int w = 0; w < kWorkers; ++w) workers.push_back(startWorker("count", {tmp.path.string()}));
    for (auto& w : workers) {
        const auto ended = w->wait();
        EXPECT_EQ(ended.exitCode, 0) << ended.err;
    }
    auto store = Store::openFolder(tmp.path);
    auto f = store->connect(kLines);
    f->open(OpenMode::Input);
    Record r = line("A");
    f->read(r);
    EXPECT_EQ(r.num(AMOUNT), Decimal::integer(kWorkers * kRounds));
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreProcessesTest, ::testing::Values(Backend::Embedded, Backend::Server), backendName);

} // namespace
} // namespace ludramek
