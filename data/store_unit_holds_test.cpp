// A record another workstation holds, on both stores. One its unit of work
// holds, or let go inside that unit, is waited for while the unit lasts, the
// wait told as a busy folder's is, and then read as the unit left it: on one
// machine the unit keeps the whole data folder busy, on a server the hold
// says whose unit it is. A hold that lasts (taken outside a unit, kept past
// the unit while the workstation waits for its user, or another connection
// of the same workstation) is refused at once.
#include "data/record_read.h"
#include "data/store.h"
#include "data/testing/store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace ludramek {
namespace {

using namespace std::chrono_literals;
using namespace store_testing;

constexpr const char* kWaitWords = "Esperando la carpeta de datos, ocupada por otra estación...";

// Two workstations on one data folder (on a server, one database): mine,
// whose waits are heard, and theirs. LINES holds A and B.
class UnitHoldTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        LUDRAMEK_USE_BACKEND(tmp.path);
        mine = Store::createFolder(tmp.path);
        theirs = Store::openFolder(tmp.path);
        auto f = mine->connect(kLines);
        f->open(OpenMode::Output);
        for (const char* code : {"A", "B"}) f->write(line(code));
        mine->setWaitNotice([this](const std::string& what) {
            std::lock_guard<std::mutex> lock(m);
            heard.push_back(what);
            told.notify_all();
        });
    }
    // Theirs begins a unit of work and rewrites A inside it to `name`; then
    // `then` runs (with the connection) and the unit commits, and after it
    // `afterCommit`.
    std::jthread theirUnit(std::string name, std::function<void(RecordFile&)> then,
                           std::function<void(RecordFile&)> afterCommit = {}) {
        return std::jthread([this, name, then, afterCommit] {
            auto work = theirs->begin();
            auto f = theirs->connect(kLines);
            f->open(OpenMode::InputOutput);
            Record a = line("A");
            f->read(a);
            a.setText(NAME, name);
            f->rewrite(a);
            {
                std::lock_guard<std::mutex> lock(m);
                theirsHold = f->ok();
                told.notify_all();
            }
            then(*f);
            EXPECT_TRUE(work->commit());
            if (afterCommit) afterCommit(*f);
        });
    }
    // Until theirs holds A in its unit (a minute at most).
    bool awaitTheirHold() {
        std::unique_lock<std::mutex> lock(m);
        return told.wait_for(lock, 60s, [this] { return theirsHold; });
    }
    // Until mine is heard waiting (a minute at most).
    bool awaitMyWait() {
        std::unique_lock<std::mutex> lock(m);
        return told.wait_for(lock, 60s, [this] { return !heard.empty(); });
    }
    std::vector<std::string> waitsHeard() {
        std::lock_guard<std::mutex> lock(m);
        return heard;
    }
    // One wait was told, again while it lasted, and told ended.
    ::testing::AssertionResult toldOneWait() {
        std::vector<std::string> waits = waitsHeard();
        if (waits.empty() || waits.back() != "") return ::testing::AssertionFailure() << "no wait told ended";
        waits.pop_back();
        if (waits.empty() || std::count(waits.begin(), waits.end(), kWaitWords) != std::ptrdiff_t(waits.size()))
            return ::testing::AssertionFailure() << ::testing::PrintToString(waitsHeard());
        return ::testing::AssertionSuccess();
    }
    // Record A through a connection of mine inside a unit of work: its
    // status and name.
    std::pair<std::string, std::string> readAInMyUnit() {
        std::unique_ptr<UnitOfWork> work;
        try {
            work = mine->begin();
        } catch (const StoreFailure& failure) {
            return {"begin", faultWords(failure.fault)};
        }
        auto f = mine->connect(kLines);
        f->open(OpenMode::InputOutput);
        Record a = line("A");
        f->read(a);
        const std::string status = f->status();
        EXPECT_TRUE(work->commit());
        return {status, f->ok() ? std::string(a.trimmed(NAME)) : ""};
    }

    TempFolder tmp;
    std::unique_ptr<Store> mine, theirs;
    std::mutex m;
    std::condition_variable told;
    std::vector<std::string> heard;
    bool theirsHold = false;
    bool committed = false;   // theirs's unit landed (KeptPastItsEnd)
};

// Theirs rewrites A inside a unit of work and commits once mine is seen
// waiting; its connection closes after the commit, or before it. Or it
// commits at once and keeps A past its unit until mine is seen waiting, as
// a step that closes its files after its commit does: mine, whose unit
// begins after theirs ended, waits for the hold all the same.
TEST_P(UnitHoldTest, ARecordAnotherUnitHoldsIsWaitedForAndReadAsTheUnitLeftIt) {
    enum class Theirs { HeldToItsEnd, LetGoInside, KeptPastItsEnd };
    for (const Theirs way : {Theirs::HeldToItsEnd, Theirs::LetGoInside, Theirs::KeptPastItsEnd}) {
        const std::string name = way == Theirs::HeldToItsEnd ? "HELD" : way == Theirs::LetGoInside ? "LET GO" : "KEPT";
        SCOPED_TRACE(name);
        heard.clear();
        theirsHold = false;
        std::jthread holder = theirUnit(
            name,
            [&](RecordFile& f) {
                if (way == Theirs::KeptPastItsEnd) return;
                awaitMyWait();
                if (way == Theirs::LetGoInside) f.close();
            },
            [&](RecordFile& f) {
                if (way != Theirs::KeptPastItsEnd) return;
                {
                    std::lock_guard<std::mutex> lock(m);
                    committed = true;
                    told.notify_all();
                }
                awaitMyWait();
                f.close();
            });
        ASSERT_TRUE(awaitTheirHold());
        if (way == Theirs::KeptPastItsEnd) {
            std::unique_lock<std::mutex> lock(m);
            ASSERT_TRUE(told.wait_for(lock, 60s, [&] { return committed; }));
        }
        EXPECT_EQ(readAInMyUnit(), std::make_pair(std::string("00"), name));
        holder.join();
        EXPECT_TRUE(toldOneWait());
    }
}

// Mine never waits for a hold that lasts: with a wait of a minute, a wait
// would be heard.
TEST_P(UnitHoldTest, AHoldThatLastsIsRefusedAtOnce) {
    mine->setBusyWait(60s);
    struct Case {
        const char* name;
        std::function<std::unique_ptr<RecordFile>()> hold;   // holds A, and keeps it
    };
    const auto holdA = [](Store& store) {
        auto f = store.connect(kLines);
        f->open(OpenMode::InputOutput);
        Record a = line("A");
        f->read(a);
        EXPECT_EQ(f->status(), "00");
        return f;
    };
    const Case cases[] = {
        {"held outside a unit", [&] { return holdA(*theirs); }},
        {"held past its unit while its workstation waits for its user",
         [&] {
             auto work = theirs->begin();
             auto f = holdA(*theirs);
             EXPECT_TRUE(work->commit());
             theirs->renewLapsedHolds();
             return f;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        const auto held = c.hold();
        EXPECT_EQ(readAInMyUnit(), std::make_pair(std::string("99"), std::string()));
        EXPECT_TRUE(waitsHeard().empty());
    }
    // Another connection of the same workstation, inside one unit.
    auto work = mine->begin();
    const auto first = holdA(*mine);
    auto second = mine->connect(kLines);
    second->open(OpenMode::InputOutput);
    Record a = line("A");
    second->read(a);
    EXPECT_EQ(second->status(), "99");
    EXPECT_TRUE(work->commit());
    EXPECT_TRUE(waitsHeard().empty());
}

// Theirs keeps its unit open past mine's wait: on one machine mine's unit
// cannot begin (the folder stays busy), on a server A is refused as held;
// either way after the wait was told, and nothing of mine waits longer.
TEST_P(UnitHoldTest, AUnitThatOutlastsTheWaitIsToldAsHeldOrBusy) {
    mine->setBusyWait(300ms);
    bool done = false;
    std::jthread holder = theirUnit("THEIRS", [&](RecordFile&) {
        std::unique_lock<std::mutex> lock(m);
        told.wait(lock, [&] { return done; });
    });
    ASSERT_TRUE(awaitTheirHold());
    const auto got = readAInMyUnit();
    {
        std::lock_guard<std::mutex> lock(m);
        done = true;
        told.notify_all();
    }
    holder.join();
    if (GetParam() == Backend::Embedded)
        EXPECT_EQ(got, std::make_pair(std::string("begin"), faultWords(StoreFault::Busy)));
    else
        EXPECT_EQ(got, std::make_pair(std::string("99"), std::string()));
    EXPECT_TRUE(toldOneWait());
}

// A wait for another workstation's unit sends nothing while it waits: mine
// waits about a second for A (four wait notices) at a few round trips.
TEST_P(UnitHoldTest, AWaitOfASecondSendsNothingWhileItWaits) {
    std::jthread holder = theirUnit("HELD", [&](RecordFile&) {
        std::unique_lock<std::mutex> lock(m);
        told.wait_for(lock, 60s, [&] { return heard.size() >= 4; });
    });
    ASSERT_TRUE(awaitTheirHold());
    auto work = mine->begin();
    auto f = mine->connect(kLines);
    f->open(OpenMode::InputOutput);
    Record a = line("A");
    const std::uint64_t before = mine->roundTrips();
    f->read(a);
    const std::uint64_t trips = mine->roundTrips() - before;
    EXPECT_EQ(f->status(), "00");
    EXPECT_EQ(a.trimmed(NAME), "HELD");
    EXPECT_LE(trips, 5u);
    EXPECT_TRUE(work->commit());
    holder.join();
    EXPECT_GE(waitsHeard().size(), 5u);
}

// Two units that cross: mine holds A and asks for B, theirs holds B and
// asks for A. On a server the server ends one of the two waits at once:
// that unit is told the folder is busy and lands nothing, the other goes
// on. On one machine theirs waits at its begin, and the two land in turn.
// The waits are a minute long: a wait that lasted it would end in "99".
TEST_P(UnitHoldTest, TwoUnitsThatCrossNeverWaitForEachOther) {
    mine->setBusyWait(60s);
    theirs->setBusyWait(60s);
    bool theirsWait = false;
    theirs->setWaitNotice([&](const std::string& what) {
        std::lock_guard<std::mutex> lock(m);
        theirsWait = theirsWait || !what.empty();
        told.notify_all();
    });
    struct Outcome {
        std::string second;   // the status of the read of the record the other unit holds
        bool landed = false;
        StoreFault fault = StoreFault::Damaged;
    };
    int holding = 0;   // units that hold their first record
    // A unit of `store` that rewrites `first` and `second` to `name`, and
    // asks for `second` once the other unit holds its first record or is
    // seen waiting at its begin.
    const auto unit = [&](Store& store, const char* first, const char* second, const std::string& name,
                          const bool& otherWaits) {
        Outcome out;
        auto work = store.begin();
        auto f = store.connect(kLines);
        f->open(OpenMode::InputOutput);
        Record a = line(first);
        f->read(a);
        a.setText(NAME, name);
        f->rewrite(a);
        {
            std::unique_lock<std::mutex> lock(m);
            ++holding;
            told.notify_all();
            told.wait_for(lock, 60s, [&] { return holding == 2 || otherWaits; });
        }
        Record b = line(second);
        f->read(b);
        out.second = f->status();
        if (f->ok()) {
            b.setText(NAME, name);
            f->rewrite(b);
        }
        if (f->ok()) {
            out.landed = work->commit();
        } else {
            out.fault = f->fault();
            work->rollback();
        }
        f->close();
        return out;
    };
    bool mineWaits = false;
    Outcome mineDid, theirsDid;
    {
        std::jthread theirThread([&] { theirsDid = unit(*theirs, "B", "A", "THEIRS", mineWaits); });
        std::jthread myThread([&] {
            mine->setWaitNotice([&](const std::string& what) {
                std::lock_guard<std::mutex> lock(m);
                mineWaits = mineWaits || !what.empty();
                told.notify_all();
            });
            mineDid = unit(*mine, "A", "B", "MINE", theirsWait);
        });
    }
    auto f = mine->connect(kLines);
    f->open(OpenMode::Input);
    Record a = line("A"), b = line("B");
    f->read(a);
    f->read(b);
    // Nothing half-written: both records are one unit's.
    EXPECT_EQ(a.trimmed(NAME), b.trimmed(NAME));
    if (GetParam() == Backend::Embedded) {
        EXPECT_TRUE(mineDid.landed && theirsDid.landed);
        return;
    }
    ASSERT_NE(mineDid.landed, theirsDid.landed) << mineDid.second << " " << theirsDid.second;
    const Outcome& told = mineDid.landed ? theirsDid : mineDid;
    EXPECT_EQ(told.second, "30");
    EXPECT_EQ(told.fault, StoreFault::Busy);
    EXPECT_EQ(a.trimmed(NAME), mineDid.landed ? "MINE" : "THEIRS");
}

INSTANTIATE_TEST_SUITE_P(Stores, UnitHoldTest, ::testing::Values(Backend::Embedded, Backend::Server), backendName);

} // namespace
} // namespace ludramek
