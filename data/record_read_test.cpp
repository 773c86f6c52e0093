#include "data/record_read.h"
#include "data/testing/damaged_file.h"
#include "data/testing/forwarding_store.h"
#include "data/testing/store.h"

#include <gtest/gtest.h>
#include <chrono>
#include <thread>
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

// A file made on its first use: made when missing, left as it is when there,
// and a file that could not be made stays missing, told by the step's own
// words (a store fault is told by its cause: store_pg_outage_test.cpp).
TEST_F(RecordReadTest, EnsureFileMakesOnlyAMissingFile) {
    ReadResult r = ensureFile(*store, kLines);
    EXPECT_TRUE(r.found());
    EXPECT_TRUE(store->exists("LINES"));
    fill({line("A")});
    EXPECT_TRUE(ensureFile(*store, kLines).found());
    Record a = line("A");
    EXPECT_TRUE(readRecord(*store, a).found());

    struct CreateRefused : ForwardingStore {
        using ForwardingStore::ForwardingStore;
        std::optional<StoreFault> createIfMissing(const FileDef&) override { return StoreFault::Damaged; }
    } refusing(*store);
    ASSERT_TRUE(store->drop("LINES"));
    r = ensureFile(refusing, kLines);
    EXPECT_EQ(r.outcome, ReadOutcome::FileMissing);
    EXPECT_EQ(failureMessage(r, "Problemas al crear LINES!"), "Problemas al crear LINES!");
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

// The records of one group, walked along the group key through input-output
// connections: each walk holds its own group's records and never the first
// record of the next group, so a neighbour's walk is not stopped by it.
TEST_F(RecordReadTest, WalkWithinARangeHoldsNoRecordOutsideIt) {
    fill({line("A", "G1"), line("B", "G1"), line("C", "G2"), line("D", "G2")});
    auto walker = store->connect(kLines);
    walker->open(OpenMode::InputOutput);
    std::vector<std::string> codes;
    const ReadResult r = forEachWithin(*walker, line("", "G1"), line("", "G1"), 1, [&](const Record& rec) {
        codes.push_back(codeOf(rec));
        return true;
    });
    EXPECT_TRUE(r.found());
    EXPECT_EQ(codes, (std::vector<std::string>{"A", "B"}));

    auto neighbour = store->connect(kLines);
    neighbour->open(OpenMode::InputOutput);
    codes.clear();
    EXPECT_TRUE(forEachWithin(*neighbour, line("", "G2"), line("", "G2"), 1, [&](const Record& rec) {
                    codes.push_back(codeOf(rec));
                    return true;
                }).found());
    EXPECT_EQ(codes, (std::vector<std::string>{"C", "D"}));
    Record a = line("A");
    EXPECT_EQ(readRecord(*neighbour, a).outcome, ReadOutcome::Locked);   // the walker's own records stay held

    EXPECT_EQ(forEachWithin(*store, line("", "G3"), line("", "G9"), 1, [](const Record&) { return true; }).outcome,
              ReadOutcome::NotFound);
}

// A table's or a document's records lie under one code whatever its width:
// a code typed short is blank padded as the records keep it, so the lines
// of S10 and S11 are never S1's, and a code longer than its field is cut.
TEST_F(RecordReadTest, AKeyRangeOfACodeHoldsThatCodesRecordsOnly) {
    static constexpr Field TABLE{"TABLE", 1, 4};
    static constexpr Field SEQ{"SEQ", 5, 2};
    static const FileDef lines{"CODE-LINES", 10, {{1, 6}}, {&TABLE, &SEQ}};
    auto f = store->connect(lines);
    f->open(OpenMode::Output);
    for (const char* table : {"S1", "S10", "S11", "S2"})
        for (const char* seq : {"01", "02"}) {
            Record r(lines);
            r.setText(TABLE, table);
            r.setText(SEQ, seq);
            f->write(r);
        }
    f->close();
    f->open(OpenMode::InputOutput);
    struct Case {
        const char* code;
        std::vector<std::string> tables;
    };
    const Case cases[] = {{"S1", {"S1", "S1"}}, {"S1  ", {"S1", "S1"}}, {"S10", {"S10", "S10"}},
                          {"S11XYZ", {}}, {"S3", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const auto [first, last] = keysOfCode(lines, 0, TABLE, c.code);
        std::vector<std::string> tables;
        forEachWithin(*f, first, last, 0, [&](const Record& r) {
            tables.emplace_back(r.trimmed(TABLE));
            return true;
        });
        EXPECT_EQ(tables, c.tables);
    }
    // The walk held only the code's own records.
    auto other = store->connect(lines);
    other->open(OpenMode::InputOutput);
    Record s10(lines);
    s10.setText(TABLE, "S10");
    s10.setText(SEQ, "01");
    f->unlock();
    const auto [first, last] = keysOfCode(lines, 0, TABLE, "S1");
    forEachWithin(*f, first, last, 0, [](const Record&) { return true; });
    EXPECT_EQ(readRecord(*other, s10).outcome, ReadOutcome::Found);
    EXPECT_THROW(keysOfCode(lines, 0, SEQ, "01"), std::logic_error);
}

// A record of the range held elsewhere is waited for: released in time, the
// walk hands out every record once; held beyond the patience, the walk fails
// as Locked (the records handed out are not all there are).
TEST_F(RecordReadTest, WalkWithinARangeWaitsForAHeldRecordThenSaysItIsInUse) {
    fill({line("A", "G1"), line("B", "G1"), line("C", "G1")});
    auto holder = store->connect(kLines);
    holder->open(OpenMode::InputOutput);
    Record b = line("B");
    ASSERT_TRUE(readRecord(*holder, b).found());

    auto walker = store->connect(kLines);
    walker->open(OpenMode::InputOutput);
    std::vector<std::string> codes;
    const RecordVisitor collect = [&](const Record& rec) {
        codes.push_back(codeOf(rec));
        return true;
    };
    ReadResult r = forEachWithin(*walker, line("", "G1"), line("", "G1"), 1, collect, std::chrono::milliseconds(60));
    EXPECT_EQ(r.outcome, ReadOutcome::Locked);
    EXPECT_EQ(r.problem(), "Problemas al leer LINES: registro en uso en otra estación");
    EXPECT_EQ(codes, std::vector<std::string>{"A"});

    walker->unlock();
    codes.clear();
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        holder->unlock();
    });
    r = forEachWithin(*walker, line("", "G1"), line("", "G1"), 1, collect, std::chrono::seconds(20));
    release.join();
    EXPECT_TRUE(r.found());
    EXPECT_EQ(codes, (std::vector<std::string>{"A", "B", "C"}));
}

} // namespace
} // namespace ludramek
