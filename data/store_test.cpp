#include "data/store.h"
#include "data/layouts/pedidos_t.h"
#include "data/testing/store.h"

#include <gtest/gtest.h>
#include <vector>

namespace ludramek {
namespace {

using namespace store_testing;

class StoreTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        LUDRAMEK_USE_BACKEND(tmp.path);
        store = Store::createFolder(tmp.path);
    }

    // A file opened in `mode` holding the records given (written in order).
    std::unique_ptr<RecordFile> withLines(const std::vector<Record>& recs, OpenMode mode = OpenMode::InputOutput) {
        auto f = store->connect(kLines);
        f->open(OpenMode::Output);
        for (const Record& r : recs) f->write(r);
        f->close();
        f->open(mode);
        EXPECT_EQ(f->status(), "00");
        return f;
    }

    // Codes met walking from the current position with read next.
    static std::vector<std::string> walk(RecordFile& f) {
        std::vector<std::string> codes;
        Record r(kLines);
        for (f.readNext(r); f.ok(); f.readNext(r)) codes.push_back(codeOf(r));
        EXPECT_EQ(f.status(), "10");
        return codes;
    }

    TempFolder tmp;
    std::unique_ptr<Store> store;
};

using Codes = std::vector<std::string>;

TEST_P(StoreTest, OpenModesAndWrongUseGiveTheirStatuses) {
    auto f = store->connect(kLines);
    f->open(OpenMode::Input);
    EXPECT_EQ(f->status(), "35");
    f->open(OpenMode::InputOutput);
    EXPECT_EQ(f->status(), "35");
    Record r = line("A");
    f->read(r);
    EXPECT_EQ(f->status(), "42");
    f->close();
    EXPECT_EQ(f->status(), "42");

    f->open(OpenMode::Output);
    EXPECT_EQ(f->status(), "00");
    EXPECT_TRUE(store->exists("LINES"));
    EXPECT_TRUE(store->exists("lines"));
    f->open(OpenMode::Output);
    EXPECT_EQ(f->status(), "41");
    f->read(r);
    EXPECT_EQ(f->status(), "47");
    f->readNext(r);
    EXPECT_EQ(f->status(), "47");
    f->rewrite(r);
    EXPECT_EQ(f->status(), "49");
    f->write(r);
    EXPECT_EQ(f->status(), "00");
    f->close();

    f->open(OpenMode::Input);
    f->write(line("B"));
    EXPECT_EQ(f->status(), "48");
    f->rewrite(r);
    EXPECT_EQ(f->status(), "49");
    f->remove(r);
    EXPECT_EQ(f->status(), "49");
    f->close();
    EXPECT_EQ(f->status(), "00");
}

TEST_P(StoreTest, KeyedOperationsGiveTheirStatuses) {
    auto f = withLines({line("A", "G1"), line("B", "G1"), line("C", "G2")});
    Record r = line("A");
    f->write(r);
    EXPECT_EQ(f->status(), "22");
    Record missing = line("Z");
    f->read(missing);
    EXPECT_EQ(f->status(), "23");
    f->rewrite(missing);
    EXPECT_EQ(f->status(), "23");
    f->remove(missing);
    EXPECT_EQ(f->status(), "23");
    f->start(missing, 0, StartCond::Equal);
    EXPECT_EQ(f->status(), "23");
    f->readNext(r);
    EXPECT_EQ(f->status(), "46");

    // Alternate key: "02" while another record with the same key follows.
    Record byGroup = line("", "G1");
    f->read(byGroup, 1);
    EXPECT_EQ(f->status(), "02");
    EXPECT_EQ(codeOf(byGroup), "A");
    f->readNext(byGroup);
    EXPECT_EQ(f->status(), "00");
    EXPECT_EQ(codeOf(byGroup), "B");
    f->write(line("D", "G2"));
    EXPECT_EQ(f->status(), "02");
    f->write(line("E", "G3"));
    EXPECT_EQ(f->status(), "00");

    f->readNext(r);   // C
    f->readNext(r);   // D
    f->readNext(r);   // E
    EXPECT_EQ(codeOf(r), "E");
    f->readNext(r);
    EXPECT_EQ(f->status(), "10");
    f->readNext(r);
    EXPECT_EQ(f->status(), "46");
}

TEST_P(StoreTest, FailedReadLeavesTheRecordArea) {
    auto f = withLines({line("A", "G1", "ALPHA")});
    Record r = line("Z", "G9", "KEEP ME");
    const std::string before(r.bytes());
    f->read(r);
    EXPECT_EQ(f->status(), "23");
    EXPECT_EQ(r.bytes(), before);
    f->read(r, 1);
    EXPECT_EQ(f->status(), "23");
    EXPECT_EQ(r.bytes(), before);
    Record a = line("A");
    f->read(a);
    f->readNext(r);
    EXPECT_EQ(f->status(), "10");
    EXPECT_EQ(r.bytes(), before);
}

TEST_P(StoreTest, WholeRecordIsKeptByteForByte) {
    Record r = line("A");
    r.setNum(AMOUNT, Decimal(-1234, 2));
    r.raw()[39] = '\xE9';
    r.raw()[0] = '*';
    auto f = withLines({r});
    Record back = line("A");
    f->read(back);
    EXPECT_EQ(back.bytes(), r.bytes());
    EXPECT_EQ(back.num(AMOUNT), Decimal(-1234, 2));
}

TEST_P(StoreTest, OutputModeEmptiesTheFile) {
    auto f = withLines({line("A"), line("B")}, OpenMode::Output);
    f->close();
    f->open(OpenMode::Input);
    EXPECT_EQ(walk(*f), Codes{});
    ASSERT_TRUE(store->create(kLines));   // an existing file: emptied the same way
    EXPECT_TRUE(store->exists("LINES"));
}

TEST_P(StoreTest, ReadNextFollowsTheKeyOfReference) {
    auto f = withLines({line("C", "G1"), line("A", "G2"), line("B", "G1"), line("D", "G2"), line("E", "G1")},
                       OpenMode::Input);
    EXPECT_EQ(walk(*f), (Codes{"A", "B", "C", "D", "E"}));   // after open: the primary key
    Record g = line("", "G1");
    f->start(g, 1, StartCond::NotLess);
    EXPECT_EQ(walk(*f), (Codes{"C", "B", "E", "A", "D"}));   // duplicates in the order written
    Record b = line("B");
    f->read(b);
    EXPECT_EQ(walk(*f), (Codes{"C", "D", "E"}));
    Record d = line("", "G2");
    f->read(d, 1);
    EXPECT_EQ(codeOf(d), "A");
    EXPECT_EQ(walk(*f), (Codes{"D"}));
}

TEST_P(StoreTest, StartConditions) {
    auto f = withLines({line("A", "G1"), line("B", "G2"), line("C", "G2"), line("D", "G3")}, OpenMode::Input);
    struct Case {
        StartCond cond;
        const char* group;
        const char* status;
        Codes forward;    // read next from the start
        Codes backward;   // read previous from the start
    };
    const Case cases[] = {
        {StartCond::Equal, "G2", "00", {"B", "C", "D"}, {"B", "A"}},
        {StartCond::Equal, "G9", "23", {}, {}},
        {StartCond::NotLess, "G2", "00", {"B", "C", "D"}, {"B", "A"}},
        {StartCond::NotLess, "G0", "00", {"A", "B", "C", "D"}, {"A"}},
        {StartCond::Greater, "G2", "00", {"D"}, {"D", "C", "B", "A"}},
        {StartCond::Greater, "G3", "23", {}, {}},
        {StartCond::NotGreater, "G2", "00", {"C", "D"}, {"C", "B", "A"}},
        {StartCond::Less, "G2", "00", {"A", "B", "C", "D"}, {"A"}},
        {StartCond::Less, "G1", "23", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.group) + " cond " + std::to_string(int(c.cond)));
        Record k = line("", c.group);
        for (bool forward : {true, false}) {
            f->start(k, 1, c.cond);
            EXPECT_EQ(f->status(), c.status);
            Codes got;
            Record r(kLines);
            if (f->ok()) {
                for (forward ? f->readNext(r) : f->readPrevious(r); f->ok();
                     forward ? f->readNext(r) : f->readPrevious(r))
                    got.push_back(codeOf(r));
            }
            EXPECT_EQ(got, forward ? c.forward : c.backward);
        }
    }
}

// A bounded walk ends ("10") at the first record outside its keys, both
// ways, without holding it: another input-output connection reads it.
TEST_P(StoreTest, BoundedWalkEndsAtItsKeysAndHoldsNothingPastThem) {
    auto f = withLines({line("A", "G1"), line("B", "G2"), line("C", "G2"), line("D", "G3")});
    auto other = store->connect(kLines);
    other->open(OpenMode::InputOutput);
    f->startWithin(line("", "G2"), line("", "G2"), 1);
    EXPECT_EQ(f->status(), "00");
    EXPECT_EQ(walk(*f), (Codes{"B", "C"}));
    Record d = line("D");
    other->read(d);
    EXPECT_EQ(other->status(), "00");
    other->unlock();

    f->startWithin(line("", "G2"), line("", "G2"), 1);
    Codes back;
    Record r(kLines);
    for (f->readPrevious(r); f->ok(); f->readPrevious(r)) back.push_back(codeOf(r));
    EXPECT_EQ(f->status(), "10");
    EXPECT_EQ(back, Codes{"B"});
    Record a = line("A");
    other->read(a);
    EXPECT_EQ(other->status(), "00");

    f->startWithin(line("", "G2"), line("", "G9"), 1);
    EXPECT_EQ(walk(*f), (Codes{"B", "C", "D"}));
    f->startWithin(line("", "G4"), line("", "G9"), 1);
    EXPECT_EQ(f->status(), "23");
    f->startWithin(line("", "G1A"), line("", "G1Z"), 1);   // the next record lies past the range
    EXPECT_EQ(f->status(), "23");
    f->start(line("", "G2"), 1, StartCond::NotLess);      // a start lifts the bound
    EXPECT_EQ(walk(*f), (Codes{"B", "C", "D"}));
}

TEST_P(StoreTest, ABoundedWalkThatHoldsTakesItsRecordsAheadAndLetsGoOfThoseNotHandedOut) {
    auto f = withLines({line("A", "G1"), line("B", "G1"), line("C", "G1"), line("D", "G1"), line("E", "G2")});
    auto other = store->connect(kLines);
    other->open(OpenMode::InputOutput);
    const auto otherReads = [&](const char* code) {
        Record r = line(code);
        other->read(r);
        return other->status();
    };
    ASSERT_EQ(otherReads("C"), "00");

    f->startWithin(line("", "G1"), line("", "G1"), 1);
    Record r(kLines);
    f->readNext(r);
    EXPECT_EQ(codeOf(r), "A");
    // B and D are held ahead of the walk; E lies past its keys.
    EXPECT_EQ(otherReads("D"), "99");
    EXPECT_EQ(otherReads("E"), "00");
    Codes walked;
    for (f->readNext(r); f->status() != "10"; f->readNext(r)) walked.push_back(f->status() == "99" ? "held" : codeOf(r));
    EXPECT_EQ(walked, (Codes{"B", "held", "D"}));

    // A walk left half way lets go of what it did not hand out once it
    // starts elsewhere; what it handed out stays held.
    other->unlock();
    f->unlock();
    f->startWithin(line("", "G1"), line("", "G1"), 1);
    f->readNext(r);
    EXPECT_EQ(otherReads("C"), "99");
    f->start(line("A"), 0, StartCond::Equal);
    EXPECT_EQ(otherReads("C"), "00");
    EXPECT_EQ(otherReads("A"), "99");

    // A record of the walk rewritten through this store is handed out as it
    // is now.
    other->unlock();
    f->unlock();
    f->startWithin(line("", "G1"), line("", "G1"), 1);
    f->readNext(r);
    auto mine = store->connect(kLines);
    mine->open(OpenMode::InputOutput);
    f->rewrite(line("B", "G1", "CHANGED"));
    f->readNext(r);
    EXPECT_EQ(r.trimmed(NAME), "CHANGED");
}

TEST_P(StoreTest, RewriteKeepsEveryKeyCurrent) {
    auto f = withLines({line("A", "G1"), line("B", "G1"), line("C", "G1")});
    // Not changing the alternate key keeps its place among the duplicates;
    // changing it to the same value moves the record after the others.
    f->rewrite(line("A", "G1", "ALPHA"));
    EXPECT_EQ(f->status(), "00");
    f->rewrite(line("B", "G2"));
    f->rewrite(line("B", "G1"));
    Record g = line("", "G1");
    f->start(g, 1, StartCond::Equal);
    EXPECT_EQ(walk(*f), (Codes{"A", "C", "B"}));
    Record a = line("A");
    f->read(a);
    EXPECT_EQ(a.trimmed(NAME), "ALPHA");
    f->remove(line("C"));
    EXPECT_EQ(f->status(), "00");
    f->start(g, 1, StartCond::Equal);
    EXPECT_EQ(walk(*f), (Codes{"A", "B"}));
}

TEST_P(StoreTest, ReadNextContinuesFromTheLastRecordReadAfterDeleteOrRewrite) {
    // Renumbering the lines of a group along the alternate key: each line
    // read is rewritten with a lower number or deleted; the walk still meets
    // every original line once.
    auto f = withLines({line("A", "L002"), line("B", "L005"), line("C", "L009"), line("D", "L012")});
    Record r = line("", "L000");
    f->start(r, 1, StartCond::NotLess);
    Codes seen;
    int next = 1;
    for (f->readNext(r); f->ok(); f->readNext(r)) {
        seen.push_back(codeOf(r));
        if (codeOf(r) == "C") {
            f->remove(r);
            continue;
        }
        r.setText(GROUP, "L00" + std::to_string(next++));
        f->rewrite(r);
        ASSERT_EQ(f->status(), "00");
    }
    EXPECT_EQ(seen, (Codes{"A", "B", "C", "D"}));
    f->start(line("", "L000"), 1, StartCond::NotLess);
    EXPECT_EQ(walk(*f), (Codes{"A", "B", "D"}));

    // Along the primary key: deleting the record read moves on to its successor.
    f->start(line("A"), 0, StartCond::Equal);
    f->readNext(r);
    f->remove(r);
    f->readNext(r);
    EXPECT_EQ(codeOf(r), "B");
}

TEST_P(StoreTest, WalkSeesChangesMadeMeanwhileByOtherConnections) {
    auto a = withLines({line("A"), line("C"), line("E"), line("G"), line("I"), line("K")}, OpenMode::Input);
    auto b = store->connect(kLines);
    b->open(OpenMode::InputOutput);
    Record r(kLines);
    a->readNext(r);
    EXPECT_EQ(codeOf(r), "A");
    b->write(line("B"));
    b->remove(line("E"));
    a->readNext(r);
    a->readNext(r);
    EXPECT_EQ(codeOf(r), "C");
    b->rewrite(line("G", "G1", "NEW"));
    a->readNext(r);
    EXPECT_EQ(r.trimmed(NAME), "NEW");
    EXPECT_EQ(walk(*a), (Codes{"I", "K"}));
}

TEST_P(StoreTest, WorkFilesLiveUnderTheirOwnName) {
    auto work = store->connect(kLines, "TEMP 07");
    work->open(OpenMode::Input);
    EXPECT_EQ(work->status(), "35");
    work->open(OpenMode::Output);
    work->write(line("A"));
    work->close();
    EXPECT_TRUE(store->exists("TEMP 07"));
    EXPECT_FALSE(store->exists("LINES"));
    // A name that would mean something to SQL is only a name.
    auto odd = store->connect(kLines, "X\"; DROP TABLE ludramek_files; --");
    odd->open(OpenMode::Output);
    EXPECT_EQ(odd->status(), "00");
    odd->close();
    EXPECT_TRUE(store->exists("TEMP 07"));
    ASSERT_TRUE(store->drop("TEMP 07"));
    EXPECT_FALSE(store->exists("TEMP 07"));
    work->open(OpenMode::Input);
    EXPECT_EQ(work->status(), "35");
    // A name with Windows-1252 letters (a table PEÑA), in either case, is
    // the same file.
    auto pena = store->connect(kLines, "TEMP-MESA.pe\xF1" "a");
    pena->open(OpenMode::Output);
    pena->write(line("A"));
    EXPECT_EQ(pena->status(), "00");
    pena->close();
    EXPECT_TRUE(store->exists("TEMP-MESA.PE\xD1" "A"));
    auto again = store->connect(kLines, "TEMP-MESA.PE\xD1" "A");
    again->open(OpenMode::Input);
    Record r(kLines);
    again->readNext(r);
    EXPECT_EQ(again->status(), "00");
    EXPECT_EQ(codeOf(r), "A");
}

TEST_P(StoreTest, FileWithOtherKeysIsRefusedUntilRecreated) {
    withLines({line("A")})->close();
    const FileDef other{"LINES", 40, {{1, 6}}, {&CODE}};
    auto f = store->connect(other);
    f->open(OpenMode::Input);
    EXPECT_EQ(f->status(), "39");
    f->open(OpenMode::Output);
    EXPECT_EQ(f->status(), "00");
}

TEST_P(StoreTest, HeldRecordsBelongToTheConnection) {
    auto a = withLines({line("A"), line("B"), line("C")});
    auto b = store->connect(kLines);
    b->open(OpenMode::InputOutput);
    auto look = store->connect(kLines);
    look->open(OpenMode::Input);

    Record ra = line("B");
    a->read(ra);
    ASSERT_EQ(a->status(), "00");

    Record rb = line("B", "G1", "UNTOUCHED");
    const std::string before(rb.bytes());
    b->read(rb);
    EXPECT_EQ(b->status(), "99");
    EXPECT_EQ(rb.bytes(), before);
    Record byGroup = line("", "G1");
    b->start(byGroup, 1, StartCond::Equal);
    Codes walked;
    for (b->readNext(rb); b->status() != "10"; b->readNext(rb))
        walked.push_back(b->status() == "99" ? "held" : codeOf(rb));
    EXPECT_EQ(walked, (Codes{"A", "held", "C"}));
    b->rewrite(line("B", "G1", "THEIRS"));
    EXPECT_EQ(b->status(), "99");
    b->remove(line("B"));
    EXPECT_EQ(b->status(), "99");

    Record seen = line("B");
    look->read(seen);   // reading only: neither held nor refused
    EXPECT_EQ(look->status(), "00");

    a->open(OpenMode::InputOutput);   // opening again fails and changes nothing
    EXPECT_EQ(a->status(), "41");
    a->read(ra);        // the holder reads it again and keeps it
    EXPECT_EQ(a->status(), "00");
    a->rewrite(line("B", "G1", "MINE"));
    EXPECT_EQ(a->status(), "00");
    rb = line("B");
    b->read(rb);
    EXPECT_EQ(b->status(), "99");

    a->unlock();
    rb = line("B");
    b->read(rb);
    EXPECT_EQ(b->status(), "00");
    EXPECT_EQ(rb.trimmed(NAME), "MINE");
    a->read(ra);
    EXPECT_EQ(a->status(), "99");   // now b holds it (and A and C from its walk)
    b->close();
    a->read(ra);
    EXPECT_EQ(a->status(), "00");
}

TEST_P(StoreTest, UnitOfWorkIsAllOrNothing) {
    const FileDef other{"OTHER", 40, {{1, 6}}, {&CODE}};
    ASSERT_TRUE(store->create(kLines));
    ASSERT_TRUE(store->create(other));
    auto lines = store->connect(kLines);
    auto others = store->connect(other);
    lines->open(OpenMode::InputOutput);
    others->open(OpenMode::InputOutput);
    {
        auto work = store->begin();
        lines->write(line("A"));
        others->write(line("X"));
        work->rollback();
    }
    {
        auto work = store->begin();
        lines->write(line("B"));
        {
            auto inner = store->begin();
            others->write(line("Y"));
        }   // the inner unit is left uncommitted: only Y goes
        others->write(line("Z"));
        EXPECT_TRUE(work->commit());
    }
    {
        auto work = store->begin();
        lines->write(line("C"));
    }   // destroyed uncommitted
    lines->start(line(""), 0, StartCond::NotLess);
    EXPECT_EQ(lines->status(), "00");
    EXPECT_EQ(walk(*lines), Codes{"B"});
    others->start(line(""), 0, StartCond::NotLess);
    Codes o;
    Record r(kLines);
    for (others->readNext(r); others->ok(); others->readNext(r)) o.push_back(codeOf(r));
    EXPECT_EQ(o, Codes{"Z"});
}

// A rewrite under a hold remembers the record it wrote only once its unit
// of work lands: after a unit rolled back (its changes answering at once or
// at commit), refused at commit by a duplicate, or an inner unit rolled
// back or undone with the outer one, the record is as before and the next
// rewrite under the same hold lands; the hold stays this connection's.
TEST_P(StoreTest, ARewritesRecordCountsOnlyOnceItsUnitLands) {
    enum class End { RolledBack, RefusedByADuplicate, InnerRolledBack, InnerLandedOuterRolledBack, BothLanded };
    struct Case {
        const char* name;
        Answers answers;
        End end;
        const char* after;   // NAME once the unit ended
    };
    const Case cases[] = {
        {"rolled back, answering at once", Answers::AtOnce, End::RolledBack, "A"},
        {"rolled back, answering at commit", Answers::AtCommit, End::RolledBack, "A"},
        {"refused by a duplicate at commit", Answers::AtCommit, End::RefusedByADuplicate, "A"},
        {"refused by a duplicate, answering at once", Answers::AtOnce, End::RefusedByADuplicate, "A"},
        {"an inner unit rolled back, the outer landed", Answers::AtOnce, End::InnerRolledBack, "OUTER"},
        {"an inner unit rolled back, answering at commit", Answers::AtCommit, End::InnerRolledBack, "OUTER"},
        {"an inner unit landed, the outer rolled back", Answers::AtCommit, End::InnerLandedOuterRolledBack, "A"},
        {"both landed", Answers::AtCommit, End::BothLanded, "INNER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = withLines({line("A"), line("B")});
        auto other = store->connect(kLines);
        other->open(OpenMode::InputOutput);
        Record held = line("A");
        f->read(held);
        ASSERT_EQ(f->status(), "00");
        {
            auto work = store->begin(Durability::Fast, c.answers);
            f->rewrite(line("A", "G1", "OUTER"));
            ASSERT_EQ(f->status(), "00");
            switch (c.end) {
            case End::RolledBack: work->rollback(); break;
            case End::RefusedByADuplicate:
                f->write(line("B"));
                if (f->ok()) {
                    EXPECT_FALSE(work->commit());   // told at commit
                } else {
                    work->rollback();   // told at once
                }
                break;
            case End::InnerRolledBack:
            case End::InnerLandedOuterRolledBack:
            case End::BothLanded: {
                auto inner = store->begin(Durability::Fast, c.answers);
                f->rewrite(line("A", "G1", "INNER"));
                ASSERT_EQ(f->status(), "00");
                Record again = line("A");
                f->read(again);
                EXPECT_EQ(again.trimmed(NAME), "INNER");
                if (c.end == End::InnerRolledBack) inner->rollback();
                else ASSERT_TRUE(inner->commit());
                if (c.end == End::InnerLandedOuterRolledBack) work->rollback();
                else ASSERT_TRUE(work->commit());
                break;
            }
            }
        }
        Record now = line("A");
        auto look = store->connect(kLines);
        look->open(OpenMode::Input);
        look->read(now);
        EXPECT_EQ(now.trimmed(NAME), c.after);
        f->rewrite(line("A", "G1", "AFTER"));
        EXPECT_EQ(f->status(), "00");
        look->read(now);
        EXPECT_EQ(now.trimmed(NAME), "AFTER");
        Record theirs = line("A");
        other->read(theirs);
        EXPECT_EQ(other->status(), "99");
    }
}

// A file of the system made inside a unit that is undone is not there
// afterwards: opening it says so ("35"), as it did before the unit, however
// often it was opened inside.
TEST_P(StoreTest, AFileMadeInAUnitThatIsUndoneIsNotThereAfter) {
    const FileDef& orders = layout::PEDIDOS_T::def;
    {
        auto work = store->begin();
        ASSERT_TRUE(store->create(orders));
        auto f = store->connect(orders);
        f->open(OpenMode::InputOutput);
        EXPECT_EQ(f->status(), "00");
        f->close();
        work->rollback();
    }
    EXPECT_FALSE(store->exists(orders.name));
    auto f = store->connect(orders);
    f->open(OpenMode::Input);
    EXPECT_EQ(f->status(), "35");
    {
        auto work = store->begin();
        ASSERT_TRUE(store->create(orders));
        f->open(OpenMode::InputOutput);
        f->close();
        EXPECT_TRUE(work->commit());
    }
    f->open(OpenMode::Input);
    EXPECT_EQ(f->status(), "00");
}

// Writes inside a unit of work take their duplicate order and statuses the
// way lone writes do: a duplicate goes after the others (also when a rewrite
// moves a record onto the key), "02" says one was there, a unique alternate
// key refuses a second record.
TEST_P(StoreTest, DuplicatesKeepWritingOrderInsideAndOutsideAUnitOfWork) {
    const FileDef pairs{"PAIRS", 40, {{1, 6}, {7, 4, true}, {11, 20}}, {&CODE, &GROUP, &NAME}};
    for (const bool inWork : {false, true}) {
        SCOPED_TRACE(inWork ? "inside a unit of work" : "lone writes");
        ASSERT_TRUE(store->create(pairs));
        auto f = store->connect(pairs);
        f->open(OpenMode::InputOutput);
        auto work = inWork ? store->begin() : nullptr;
        const std::vector<std::pair<Record, std::string>> writes{
            {line("A", "G1"), "00"}, {line("B", "G1"), "02"}, {line("C", "G2"), "00"},
            {line("D", "G3", "A"), "22"}, {line("E", "G1"), "02"}};
        for (const auto& [rec, status] : writes) {
            f->write(rec);
            EXPECT_EQ(f->status(), status) << codeOf(rec);
        }
        f->rewrite(line("A", "G2"));
        EXPECT_EQ(f->status(), "00");
        f->write(line("F", "G2"));
        EXPECT_EQ(f->status(), "02");
        if (work) {
            EXPECT_TRUE(work->commit());
        }
        auto inGroup = [&](std::string_view group) {
            Codes codes;
            Record r = line("", group);
            f->start(r, 1, StartCond::Equal);
            for (f->readNext(r); f->ok() && r.trimmed(GROUP) == group; f->readNext(r)) codes.push_back(codeOf(r));
            return codes;
        };
        EXPECT_EQ(inGroup("G1"), (Codes{"B", "E"}));
        EXPECT_EQ(inGroup("G2"), (Codes{"C", "A", "F"}));
        f->close();
        ASSERT_TRUE(store->drop("PAIRS"));
    }
}

// A unit of work that writes many duplicates keeps their statuses and order
// true whatever else happens in it: records of the key removed or moved
// away, an inner unit rolled back, and another workstation writing the key
// between two units.
TEST_P(StoreTest, DuplicateStatusesAndOrderFollowRemovalsRollbacksAndOtherWriters) {
    const FileDef pairs{"PAIRS", 40, {{1, 6}, {7, 4, true}, {11, 20}}, {&CODE, &GROUP, &NAME}};
    ASSERT_TRUE(store->create(pairs));
    auto f = store->connect(pairs);
    f->open(OpenMode::InputOutput);
    auto expectWrite = [&](RecordFile& file, const Record& rec, const char* status) {
        file.write(rec);
        EXPECT_EQ(file.status(), status) << codeOf(rec);
    };
    {
        auto work = store->begin();
        expectWrite(*f, line("A", "G1"), "00");
        expectWrite(*f, line("B", "G1"), "02");
        for (const char* code : {"A", "B"}) {
            f->remove(line(code, "G1"));
            EXPECT_EQ(f->status(), "00");
        }
        expectWrite(*f, line("C", "G1"), "00");
        f->rewrite(line("C", "G3"));
        EXPECT_EQ(f->status(), "00");
        expectWrite(*f, line("F", "G1"), "00");
        expectWrite(*f, line("G", "G3"), "02");
        {
            auto inner = store->begin();
            expectWrite(*f, line("D", "G2"), "00");
            inner->rollback();
        }
        expectWrite(*f, line("E", "G2"), "00");
        expectWrite(*f, line("K", "G1"), "02");
        ASSERT_TRUE(work->commit());
    }
    auto other = Store::openFolder(tmp.path)->connect(pairs);
    other->open(OpenMode::InputOutput);
    expectWrite(*other, line("H", "G1"), "02");
    expectWrite(*other, line("J", "G1"), "02");
    {
        auto work = store->begin();
        expectWrite(*f, line("I", "G1"), "02");
        ASSERT_TRUE(work->commit());
    }
    Codes g1;
    Record r = line("", "G1");
    f->start(r, 1, StartCond::Equal);
    for (f->readNext(r); f->ok() && r.trimmed(GROUP) == "G1"; f->readNext(r)) g1.push_back(codeOf(r));
    EXPECT_EQ(g1, (Codes{"F", "K", "H", "J", "I"}));
    other->close();
    f->close();
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreTest, ::testing::Values(Backend::Embedded, Backend::Server), backendName);

} // namespace
} // namespace ludramek
