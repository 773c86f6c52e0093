// A file made at run time by two workstations at once (the kitchen's send
// lock file on the installation's first send, a table's work file): one
// file, made once, on both stores. A make on first use finds a file another
// workstation made meanwhile made, and keeps its records.
#include "data/record_read.h"
#include "data/testing/store.h"

#include <gtest/gtest.h>

#include <functional>
#include <latch>
#include <string>
#include <thread>

namespace ludramek {
namespace {

using namespace store_testing;

class FileMakeTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        LUDRAMEK_USE_BACKEND(tmp.path);
        one = Store::createFolder(tmp.path);
        two = Store::openFolder(tmp.path);
    }
    std::string status(Store& store, const FileDef& def, const std::string& code) {
        auto f = store.connect(def);
        f->open(OpenMode::Input);
        Record rec = line(code);
        if (f->ok()) f->read(rec);
        return f->status();
    }
    TempFolder tmp;
    std::unique_ptr<Store> one, two;
};

// The second workstation found the file missing before the first made it
// and wrote a record in it, and makes it after that.
TEST_P(FileMakeTest, AMakeOnFirstUseFindsTheFileAnotherWorkstationMadeWithItsRecords) {
    auto second = two->connect(kLines);
    second->open(OpenMode::InputOutput);
    ASSERT_EQ(second->status(), "35");
    ASSERT_TRUE(makeFile(*one, kLines).found());
    auto first = one->connect(kLines);
    first->open(OpenMode::InputOutput);
    first->write(line("A"));
    ASSERT_TRUE(first->ok());

    EXPECT_TRUE(makeFile(*two, kLines).found());
    EXPECT_EQ(status(*two, kLines, "A"), "00");
}

// A file of another key layout (made before the keys changed) is made anew
// with the keys asked for.
TEST_P(FileMakeTest, AMakeOnFirstUseMakesAFileOfAnotherKeyLayoutAnew) {
    FileDef before = kLines;
    before.keys = {{1, 4}};
    ASSERT_TRUE(one->create(before));
    auto file = one->connect(kLines);
    file->open(OpenMode::InputOutput);
    ASSERT_EQ(file->status(), "39");
    EXPECT_TRUE(makeFile(*two, kLines).found());
    file->open(OpenMode::InputOutput);
    EXPECT_EQ(file->status(), "00");
}

// Round after round two workstations make a new file at the same moment,
// on its first use or anew (a work file opened for output): both makes
// answer as on one machine, and one file is left.
TEST_P(FileMakeTest, TwoWorkstationsMakingOneFileAtOnceBothSucceed) {
    struct Case {
        const char* name;
        std::function<bool(Store&, const FileDef&)> make;
    };
    const Case cases[] = {
        {"made on first use", [](Store& s, const FileDef& def) { return makeFile(s, def).found(); }},
        {"made anew for output",
         [](Store& s, const FileDef& def) {
             auto f = s.connect(kLines, def.name);
             f->open(OpenMode::Output);
             return f->ok();
         }},
    };
    constexpr int kRounds = 20;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        int failed = 0;
        for (int round = 0; round < kRounds; ++round) {
            FileDef def = kLines;
            def.name = "TRABAJO" + std::to_string(i) + "." + std::to_string(round);
            std::latch start(2);
            bool made[2] = {false, false};
            const auto workstation = [&](Store& store, bool& done) {
                start.arrive_and_wait();
                done = c.make(store, def);
            };
            std::thread a(workstation, std::ref(*one), std::ref(made[0]));
            std::thread b(workstation, std::ref(*two), std::ref(made[1]));
            a.join();
            b.join();
            failed += !made[0] + !made[1];
            EXPECT_TRUE(one->exists(def.name));
        }
        EXPECT_EQ(failed, 0);
    }
}

// A make waits for the unit of work of another workstation that is making
// the same file, up to the busy wait, and then fails as the folder busy:
// no wait between workstations lasts without a bound. Once that unit
// ended the make finds the file made.
TEST_P(FileMakeTest, AMakeThatWaitsForAnotherWorkstationsMakeEndsAtTheBusyWait) {
    FileDef def = kLines;
    def.name = "TRABAJO.ESPERA";
    two->setBusyWait(std::chrono::milliseconds(300));
    auto work = one->begin();
    ASSERT_TRUE(makeFile(*one, def).found());
    const ReadResult waited = makeFile(*two, def);
    EXPECT_EQ(waited.outcome, ReadOutcome::Damaged);
    EXPECT_EQ(waited.fault, StoreFault::Busy);
    ASSERT_TRUE(work->commit());
    EXPECT_TRUE(makeFile(*two, def).found());
}

INSTANTIATE_TEST_SUITE_P(Stores, FileMakeTest, ::testing::Values(Backend::Embedded, Backend::Server), backendName);

} // namespace
} // namespace ludramek
