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
    // `then` runs (with the connection) and the unit commits.
    std::jthread theirUnit(std::string name, std::function<void(RecordFile&)> then) {
        return std::jthread([this, name, then] {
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
};

// Theirs rewrites A inside a unit of work and commits once mine is seen
// waiting; its connection closes after the commit, or before it.
TEST_P(UnitHoldTest, ARecordAnotherUnitHoldsIsWaitedForAndReadAsTheUnitLeftIt) {
    for (const bool closedInsideTheUnit : {false, true}) {
        SCOPED_TRACE(closedInsideTheUnit ? "let go inside its unit" : "held to its unit's end");
        heard.clear();
        theirsHold = false;
        const std::string name = closedInsideTheUnit ? "LET GO" : "HELD";
        std::jthread holder = theirUnit(name, [&](RecordFile& f) {
            awaitMyWait();
            if (closedInsideTheUnit) f.close();
        });
        ASSERT_TRUE(awaitTheirHold());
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

INSTANTIATE_TEST_SUITE_P(Stores, UnitHoldTest, ::testing::Values(Backend::Embedded, Backend::Server), backendName);

} // namespace
} // namespace ludramek
