#include "data/record_read.h"
#include "data/damaged_file_test_support.h"
#include "data/store_test_support.h"

#include <gtest/gtest.h>
#include <vector>

namespace ludramek {
namespace {

using namespace store_testing;

class RecordReadTest : public ::testing::Test {
protected:
    void SetUp() override { store = Store::createFolder(tmp.path); }

    void fill(const std::vector<Record>& recs) {
        auto f = store->connect(kLines);
        f->open(OpenMode::Output);
        for (const Record& r : recs) f->write(r);
        f->close();
    }
    // Codes the walk hands out from START `cond` at `code` on the primary key,
    // stopping after `most` records.
    std::vector<std::string> walk(std::string_view code, StartCond cond, ReadResult& result, size_t most = 99) {
        std::vector<std::string> codes;
        result = forEach(*store, line(code), 0, cond, [&](const Record& r) {
            codes.push_back(codeOf(r));
            return codes.size() < most;
        });
        return codes;
    }

    TempFolder tmp;
    std::unique_ptr<Store> store;
};

TEST_F(RecordReadTest, KeyedReadTellsFoundNotFoundAndMissingFile) {
    Record wanted = line("A");
    ReadResult r = readRecord(*store, wanted);
    EXPECT_EQ(r.outcome, ReadOutcome::FileMissing);
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(r.problem(), "Problemas al abrir LINES!");
    EXPECT_EQ(r.missingAsEmpty().outcome, ReadOutcome::NotFound);

    fill({line("A", "G1", "FIRST"), line("B")});
    r = readRecord(*store, wanted);
    EXPECT_TRUE(r.found());
    EXPECT_EQ(wanted.trimmed(NAME), "FIRST");
    EXPECT_EQ(r.problem(), "");

    Record missing = line("Z", "G1", "KEPT");
    r = readRecord(*store, missing);
    EXPECT_EQ(r.outcome, ReadOutcome::NotFound);
    EXPECT_FALSE(r.failed());
    EXPECT_EQ(missing.trimmed(NAME), "KEPT");   // the record area as it was

    Record byGroup = line("", "G1");
    EXPECT_TRUE(readRecord(*store, byGroup, 1).found());   // alternate key
}

TEST_F(RecordReadTest, WalkHandsOutRecordsInKeyOrderUntilTheVisitorStops) {
    fill({line("C"), line("A"), line("B"), line("D")});
    ReadResult r;
    EXPECT_EQ(walk("B", StartCond::NotLess, r), (std::vector<std::string>{"B", "C", "D"}));
    EXPECT_TRUE(r.found());
    EXPECT_EQ(walk("B", StartCond::Greater, r, 1), std::vector<std::string>{"C"});
    EXPECT_TRUE(r.found());
    EXPECT_TRUE(walk("E", StartCond::NotLess, r).empty());
    EXPECT_EQ(r.outcome, ReadOutcome::NotFound);
    EXPECT_TRUE(walk("D", StartCond::Greater, r).empty());
    EXPECT_EQ(r.outcome, ReadOutcome::NotFound);
}

TEST_F(RecordReadTest, WalkOfAFileNotThereFailsUnlessMissingMeansEmpty) {
    ReadResult r;
    EXPECT_TRUE(walk("A", StartCond::NotLess, r).empty());
    EXPECT_EQ(r.outcome, ReadOutcome::FileMissing);
    EXPECT_FALSE(r.missingAsEmpty().failed());
}

// A damaged file is never a missing record or an end of file: the read,
// the walk and the open report it, naming the file.
TEST_F(RecordReadTest, DamagedFileIsAFailureNamingTheFile) {
    fill({line("A"), line("B")});
    testing::damageRecordFile(tmp.path, "LINES");

    Record a = line("A");
    const ReadResult read = readRecord(*store, a);
    EXPECT_EQ(read.outcome, ReadOutcome::Damaged);
    EXPECT_EQ(read.status, "30");
    EXPECT_EQ(read.problem(), "Problemas al leer LINES: archivo dañado");

    ReadResult walked;
    EXPECT_TRUE(walk("A", StartCond::NotLess, walked).empty());
    EXPECT_EQ(walked.outcome, ReadOutcome::Damaged);
    EXPECT_TRUE(walked.missingAsEmpty().failed());
}

TEST_F(RecordReadTest, RecordHeldByAnotherConnectionIsLocked) {
    fill({line("A")});
    auto holder = store->connect(kLines);
    holder->open(OpenMode::InputOutput);
    Record held = line("A");
    ASSERT_TRUE(readRecord(*holder, held).found());

    auto other = store->connect(kLines);
    other->open(OpenMode::InputOutput);
    Record wanted = line("A");
    const ReadResult r = readRecord(*other, wanted);
    EXPECT_EQ(r.outcome, ReadOutcome::Locked);
    EXPECT_TRUE(r.failed());
    // Reading without holding is never refused.
    EXPECT_TRUE(readRecord(*store, wanted).found());
}

} // namespace
} // namespace ludramek
