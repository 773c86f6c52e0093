// Moves of a key range between two files, and units of work whose changes
// answer at commit, on both stores.
#include "data/store.h"
#include "data/testing/store.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

namespace ludramek {
namespace {

using namespace store_testing;
using Codes = std::vector<std::string>;

const FileDef kHistory{"HISTORY", 40, kLines.keys, kLines.fields};

class RangeMoveTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        LUDRAMEK_USE_BACKEND(tmp.path);
        store = Store::createFolder(tmp.path);
        lines = filled(kLines, {line("A1", "G1"), line("A2", "G2"), line("A3", "G1"), line("B1", "G1")});
        history = filled(kHistory, {line("H1", "G1")});
    }

    std::unique_ptr<RecordFile> filled(const FileDef& def, const std::vector<Record>& recs) {
        auto f = store->connect(def);
        f->open(OpenMode::Output);
        for (const Record& r : recs) f->write(Record(def, std::string(r.bytes())));
        f->close();
        f->open(OpenMode::InputOutput);
        return f;
    }

    // Codes along key `key`, each with its whole record when `bytes` is given.
    static Codes codes(RecordFile& f, int key = 0, std::vector<std::string>* bytes = nullptr) {
        Codes out;
        Record r(f.def());
        f.start(r, key, StartCond::NotLess);
        for (f.readNext(r); f.ok(); f.readNext(r)) {
            out.push_back(codeOf(r));
            if (bytes) bytes->emplace_back(r.bytes());
        }
        return out;
    }

    void moveA(RecordFile::RangeMove how) { lines->moveRange(line("A"), line("A\xFF"), how); }

    TempFolder tmp;
    std::unique_ptr<Store> store;
    std::unique_ptr<RecordFile> lines, history;
};

TEST_P(RangeMoveTest, MovesTheRecordsOfItsKeysByteForByteAfterTheDuplicatesThere) {
    std::vector<std::string> before;
    codes(*lines, 0, &before);
    moveA({.copyTo = history.get()});
    EXPECT_EQ(lines->status(), "00");
    EXPECT_EQ(codes(*lines), Codes{"B1"});
    std::vector<std::string> moved;
    EXPECT_EQ(codes(*history, 0, &moved), (Codes{"A1", "A2", "A3", "H1"}));
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(moved[i], before[i]);
    // Along the alternate key the copies follow the records already there.
    EXPECT_EQ(codes(*history, 1), (Codes{"H1", "A1", "A3", "A2"}));
    history->write(Record(kHistory, std::string(line("H2", "G1").bytes())));
    EXPECT_EQ(history->status(), "02");
    EXPECT_EQ(codes(*history, 1), (Codes{"H1", "A1", "A3", "H2", "A2"}));

    moveA({.copyTo = history.get()});   // nothing left there
    EXPECT_EQ(lines->status(), "00");
    lines->moveRange(line("B"), line("B\xFF"), {});   // delete only
    EXPECT_EQ(lines->status(), "00");
    EXPECT_EQ(codes(*lines), Codes{});
}

// Several ranges: one look for holds over them all, then each moved.
TEST_P(RangeMoveTest, SeveralRangesMoveTogetherAndOneHeldRecordStopsThemAll) {
    const std::vector<RecordFile::KeyRange> ranges = {{line("A1"), line("A1")}, {line("A3"), line("B1")}};
    auto other = store->connect(kLines);
    other->open(OpenMode::InputOutput);
    Record held = line("B1");
    other->read(held);
    ASSERT_EQ(other->status(), "00");
    lines->moveRanges(ranges, {.copyTo = history.get()});
    EXPECT_EQ(lines->status(), "99");
    auto look = store->connect(kLines);
    look->open(OpenMode::Input);
    EXPECT_EQ(codes(*look), (Codes{"A1", "A2", "A3", "B1"}));
    EXPECT_EQ(codes(*history), Codes{"H1"});

    other->unlock();
    auto work = store->begin();
    lines->moveRanges(ranges, {.copyTo = history.get()});
    EXPECT_EQ(lines->status(), "00");
    ASSERT_TRUE(work->commit());
    EXPECT_EQ(codes(*lines), Codes{"A2"});
    EXPECT_EQ(codes(*history), (Codes{"A1", "A3", "B1", "H1"}));
}

// Ranges that overlap or hold no key: every record moves once, in key order.
TEST_P(RangeMoveTest, OverlappingRangesMoveEachRecordOnce) {
    const std::vector<RecordFile::KeyRange> ranges = {
        {line("A3"), line("B1")}, {line("A1"), line("A3")}, {line("B"), line("A")}, {line("A2"), line("A2")}};
    lines->moveRanges(ranges, {.copyTo = history.get()});
    EXPECT_EQ(lines->status(), "00");
    EXPECT_EQ(codes(*lines), Codes{});
    EXPECT_EQ(codes(*history), (Codes{"A1", "A2", "A3", "B1", "H1"}));
    EXPECT_EQ(codes(*history, 1), (Codes{"H1", "A1", "A3", "B1", "A2"}));
}

// Ranges whose bounds meet (no key of their length lies between the last
// key of one and the first of the next, as for the lines of consecutive
// documents) move as one; ranges with room for a key between them leave
// the records there.
TEST_P(RangeMoveTest, NeighbouringRangesMoveNothingBetweenThem) {
    const std::string ff(4, '\xFF'), zeros(4, '\0');
    const Codes all = {"A1", "A1" + ff, "A2" + zeros, "A2", "A3", "B1", "C2"};
    struct Case {
        const char* what;
        std::string firstHighest, secondLowest;
        Codes left;
    };
    const Case cases[] = {
        {"they meet", "A1" + ff, "A2" + zeros, {}},
        {"a key before the carry", "A1\xFF\xFF\xFF\xFE", "A2" + zeros, {"A1" + ff}},
        {"a key after the carry", "A1" + ff, std::string("A2\0\0\0\x01", 6), {"A2" + zeros}},
        {"a byte more than one apart", "A1" + ff, "A3" + zeros, {"A2" + zeros, "A2"}},
        {"an earlier byte apart", "A1" + ff, "C2" + zeros, {"A2" + zeros, "A2", "A3", "B1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Record> recs;
        for (const std::string& code : all) recs.push_back(line(code));
        lines = filled(kLines, recs);
        history = filled(kHistory, {line("H1", "G1")});
        lines->moveRanges({{line("A1"), line(c.firstHighest)}, {line(c.secondLowest), line("C9")}},
                          {.copyTo = history.get()});
        EXPECT_EQ(lines->status(), "00");
        EXPECT_EQ(codes(*lines), c.left);
        Codes moved;
        for (const std::string& code : all)
            if (std::find(c.left.begin(), c.left.end(), code) == c.left.end()) moved.push_back(code);
        moved.push_back("H1");
        EXPECT_EQ(codes(*history), moved);
    }
}

// Several records written at once: in order, or none of them.
TEST_P(RangeMoveTest, WriteEachWritesEveryRecordInOrderOrNone) {
    const auto historyLine = [](const char* code, const char* group) {
        return Record(kHistory, std::string(line(code, group).bytes()));
    };
    history->writeEach({historyLine("H3", "G1"), historyLine("H0", "G2"), historyLine("H2", "G1")});
    EXPECT_EQ(history->status(), "00");
    EXPECT_EQ(codes(*history, 1), (Codes{"H1", "H3", "H2", "H0"}));
    history->writeEach({historyLine("H4", "G1"), historyLine("H1", "G1")});
    EXPECT_EQ(history->status(), "22");
    history->writeEach({historyLine("H5", "G1"), historyLine("H5", "G2")});
    EXPECT_EQ(history->status(), "22");
    {
        auto work = store->begin();
        history->writeEach({historyLine("H6", "G1"), historyLine("H0", "G1")});
        EXPECT_EQ(history->status(), "22");
        history->writeEach({historyLine("H8", "G1"), historyLine("H8", "G2")});
        EXPECT_EQ(history->status(), "22");
        history->writeEach({historyLine("H7", "G3")});
        EXPECT_EQ(history->status(), "00");
        ASSERT_TRUE(work->commit());
    }
    EXPECT_EQ(codes(*history), (Codes{"H0", "H1", "H2", "H3", "H7"}));
    lines->close();
    lines->open(OpenMode::Input);
    lines->writeEach({line("C1")});
    EXPECT_EQ(lines->status(), "48");
}

// Inside a unit the copies number their duplicates after those the unit
// wrote before, and the unit's later writes after the copies.
TEST_P(RangeMoveTest, InsideAUnitDuplicatesFollowInTheOrderWritten) {
    auto work = store->begin(Durability::Fast);
    history->write(Record(kHistory, std::string(line("H0", "G1").bytes())));
    moveA({.copyTo = history.get()});
    EXPECT_EQ(lines->status(), "00");
    history->write(Record(kHistory, std::string(line("H2", "G1").bytes())));
    EXPECT_EQ(history->status(), "02");
    ASSERT_TRUE(work->commit());
    EXPECT_EQ(codes(*history, 1), (Codes{"H1", "H0", "A1", "A3", "H2", "A2"}));
}

TEST_P(RangeMoveTest, AHeldRecordOrAKeyAlreadyThereChangesNothing) {
    auto other = store->connect(kLines);
    other->open(OpenMode::InputOutput);
    Record held = line("A2");
    other->read(held);
    ASSERT_TRUE(other->ok());
    moveA({.copyTo = history.get()});
    EXPECT_EQ(lines->status(), "99");
    other->unlock();

    history->write(Record(kHistory, std::string(line("A3").bytes())));
    moveA({.copyTo = history.get()});
    EXPECT_EQ(lines->status(), "22");
    EXPECT_EQ(codes(*lines), (Codes{"A1", "A2", "A3", "B1"}));
    EXPECT_EQ(codes(*history), (Codes{"A3", "H1"}));

    moveA({.copyTo = history.get(), .keep = true});   // a copy refused inside a unit leaves the unit going
    {
        auto work = store->begin();
        lines->moveRange(line("B"), line("B\xFF"), {.copyTo = history.get(), .keep = true});
        EXPECT_EQ(lines->status(), "00");
        moveA({.copyTo = history.get()});
        EXPECT_EQ(lines->status(), "22");
        EXPECT_TRUE(work->commit());
    }
    EXPECT_EQ(codes(*lines), (Codes{"A1", "A2", "A3", "B1"}));
    EXPECT_EQ(codes(*history), (Codes{"A3", "B1", "H1"}));
}

// A failed change of a unit that answers at commit shows at once or fails
// the commit; either way none of the unit lands.
TEST_P(RangeMoveTest, AFailedChangeAnsweredAtCommitUndoesTheUnit) {
    struct Case {
        const char* what;
        void (*change)(RecordFile&);
    };
    const Case cases[] = {
        {"a key already there", [](RecordFile& f) { f.write(line("B1")); }},
        {"a rewrite of no record", [](RecordFile& f) { f.rewrite(line("Z9")); }},
        {"a delete of no record", [](RecordFile& f) { f.remove(line("Z9")); }},
        {"several writes, one with a key already there", [](RecordFile& f) { f.writeEach({line("C2"), line("B1")}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto work = store->begin(Durability::Fast, Answers::AtCommit);
        lines->write(line("C1"));
        moveA({.copyTo = history.get()});
        c.change(*lines);
        if (lines->ok()) EXPECT_FALSE(work->commit());
        else work->rollback();
        EXPECT_EQ(codes(*lines), (Codes{"A1", "A2", "A3", "B1"}));
        EXPECT_EQ(codes(*history), Codes{"H1"});
    }
}

// On a server the changes of such a unit wait for no answer: it costs the
// same round trips whatever the number of changes.
TEST_P(RangeMoveTest, ChangesAnsweredAtCommitLandTogetherInTheSameRoundTrips) {
    auto unitOf = [&](const Codes& written) {
        const std::uint64_t before = store->roundTrips();
        auto work = store->begin(Durability::Synced, Answers::AtCommit);
        for (const std::string& code : written) lines->write(line(code));
        lines->rewrite(line(written[0], "G1", "CHANGED"));
        lines->moveRange(line(written[0]), line(written[0]), {.copyTo = history.get()});
        EXPECT_TRUE(lines->ok());
        EXPECT_TRUE(work->commit());
        return store->roundTrips() - before;
    };
    unitOf({"C1"});   // the statements are made on the server once
    const std::uint64_t one = unitOf({"D1"});
    const std::uint64_t many = unitOf({"E1", "E2", "E3", "E4", "E5", "E6", "E7", "E8", "E9"});
    if (GetParam() == Backend::Server) {
        EXPECT_EQ(many, one);
    }
    EXPECT_EQ(codes(*lines), (Codes{"A1", "A2", "A3", "B1", "E2", "E3", "E4", "E5", "E6", "E7", "E8", "E9"}));
    std::vector<std::string> moved;
    EXPECT_EQ(codes(*history, 0, &moved), (Codes{"C1", "D1", "E1", "H1"}));
    EXPECT_EQ(Record(kHistory, moved[2]).trimmed(NAME), "CHANGED");
}

INSTANTIATE_TEST_SUITE_P(Stores, RangeMoveTest, ::testing::Values(Backend::Embedded, Backend::Server), backendName);

} // namespace
} // namespace ludramek
