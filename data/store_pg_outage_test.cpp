// A workstation whose server goes away during a session: its reads and
// writes fail with "30" and say why, a unit of work in flight lands not at
// all, and the workstation goes on once the server is back. A server that
// restarts while the workstation sits idle costs it nothing.
#include "data/record_read.h"
#include "data/testing/store.h"
#include "data/testing/pg_server.h"

#include <gtest/gtest.h>

#include <functional>

namespace ludramek {
namespace {

using namespace store_testing;
using Codes = std::vector<std::string>;

// The records of the file, walked along the primary key.
Codes codes(RecordFile& f) {
    Codes out;
    Record r(kLines);
    f.start(line(""), 0, StartCond::NotLess);
    for (f.readNext(r); f.ok(); f.readNext(r)) out.push_back(codeOf(r));
    EXPECT_EQ(f.status(), "10");
    return out;
}

class ServerOutageTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        outage = test_support::ServerOutage::prepare(why);
        if (!outage) GTEST_SKIP() << "no server to take away: " << why;
        ASSERT_TRUE(writeStoreSetting(tmp.path, {StoreSetting::Backend::Server, outage->conninfo()}));
        store = Store::createFolder(tmp.path);
        auto f = store->connect(kLines);
        f->open(OpenMode::Output);
        f->write(line("A"));
        f->write(line("B"));
    }
    void serverAway() { outage->away(); }
    void serverBack() { outage->back(); }

    TempFolder tmp;
    std::unique_ptr<test_support::ServerOutage> outage;
    std::unique_ptr<Store> store;
};

TEST_F(ServerOutageTest, FailuresSayWhyNothingHalfLandsAndTheWorkstationGoesOnWhenItIsBack) {
    auto lines = store->connect(kLines);
    lines->open(OpenMode::InputOutput);
    auto look = store->connect(kLines);
    look->open(OpenMode::Input);
    Record a = line("A");
    lines->read(a);   // held
    ASSERT_EQ(lines->status(), "00");
    auto work = store->begin();
    lines->write(line("C"));
    lines->write(line("D"));
    ASSERT_TRUE(lines->ok()) << lines->status();

    serverAway();
    for (RecordFile* f : {lines.get(), look.get()}) {
        Record r = line("B", "G1", "KEEP");
        const std::string before(r.bytes());
        f->read(r);
        EXPECT_EQ(f->status(), "30");
        EXPECT_EQ(r.bytes(), before);
        EXPECT_EQ(readResultOf(*f).problem(), "Problemas al leer LINES: sin conexión con el servidor de datos");
        f->readNext(r);
        EXPECT_EQ(f->status(), "30");
    }
    lines->write(line("E"));
    EXPECT_EQ(lines->status(), "30");
    EXPECT_FALSE(work->commit());
    EXPECT_EQ(work->fault(), StoreFault::NoServer);
    try {
        store->begin();
        ADD_FAILURE() << "a unit of work began without a server";
    } catch (const StoreFailure& e) {
        EXPECT_NE(std::string(e.what()).find("No se pudo conectar con el servidor de datos"), std::string::npos)
            << e.what();
        EXPECT_EQ(e.fault, StoreFault::NoServer);
    }
    EXPECT_THROW(Store::openFolder(tmp.path), std::runtime_error);

    serverBack();
    // Nothing of the unit landed; reads, writes and holds go on.
    EXPECT_EQ(codes(*look), (Codes{"A", "B"}));
    lines->write(line("E"));
    EXPECT_TRUE(lines->ok()) << lines->status();
    EXPECT_EQ(codes(*look), (Codes{"A", "B", "E"}));
    // The holds of before are taken again with the next one.
    Record b = line("B");
    lines->read(b);
    EXPECT_EQ(lines->status(), "00");
    auto other = Store::openFolder(tmp.path)->connect(kLines);
    other->open(OpenMode::InputOutput);
    Record held = line("A");
    other->read(held);
    EXPECT_EQ(other->status(), "99");
    lines->close();
    other->read(held);
    EXPECT_EQ(other->status(), "00");
}

// A connection opened once the workstation has found its server gone: the
// open fails, and so does every operation after it, for the same cause. A
// step that goes on past an open it did not look at still meets the lost
// server, never a file "not open".
TEST_F(ServerOutageTest, AnOpenThatFindsNoServerFailsEveryOperationAfterItForThatCause) {
    serverAway();
    (void)store->exists("LINES");   // the workstation finds its connection gone
    for (OpenMode mode : {OpenMode::Input, OpenMode::InputOutput}) {
        SCOPED_TRACE(mode == OpenMode::Input ? "input" : "input-output");
        auto f = store->connect(kLines);
        f->open(mode);
        EXPECT_EQ(f->status(), "30");
        Record r = line("A");
        const std::string before(r.bytes());
        f->read(r);
        EXPECT_EQ(f->status(), "30");
        EXPECT_EQ(r.bytes(), before);
        EXPECT_EQ(readResultOf(*f).problem(), "Problemas al leer LINES: sin conexión con el servidor de datos");
        f->write(line("C"));
        EXPECT_EQ(f->status(), "30");
        EXPECT_EQ(f->fault(), StoreFault::NoServer);
        f->close();
        f->read(r);
        EXPECT_EQ(f->status(), "42");
    }
    // Whether a file is there cannot be told either: a lost server is no
    // missing file to make.
    EXPECT_FALSE(store->exists("LINES"));
    const ReadResult made = ensureFile(*store, kLines);
    EXPECT_TRUE(made.storeFault());
    EXPECT_EQ(made.fault, StoreFault::NoServer);
}

// A unit of work's begin goes out without waiting: its answer comes with the
// unit's first request that waits. The server lost before that request is
// told as the unit's, the database's, whatever the request is and whether
// or not the server had answered the begin before it went; once the unit
// has had an answer, the file whose statement meets the loss is named.
TEST(ServerLostInAUnit, BeforeItsFirstAnswerTheDatabaseIsNamedAndAfterItTheFile) {
    const struct {
        const char* what;
        bool answeredBefore;   // the unit read B, and had its answer, before the loss
        std::function<RecordFile&(RecordFile& look, RecordFile& lines)> meetTheLoss;
        std::string subject;
    } cases[] = {
        {"a read", false,
         [](RecordFile& look, RecordFile&) -> RecordFile& {
             Record b = line("B");
             look.read(b);
             return look;
         },
         kTheDatabase},
        {"a write", false,
         [](RecordFile&, RecordFile& lines) -> RecordFile& {
             lines.write(line("C"));
             return lines;
         },
         kTheDatabase},
        {"a read after the unit's first answer", true,
         [](RecordFile& look, RecordFile&) -> RecordFile& {
             Record a = line("A");
             look.read(a);
             return look;
         },
         "LINES"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        const auto outage = test_support::ServerOutage::prepare(why);
        if (!outage) GTEST_SKIP() << "no server to take away: " << why;
        TempFolder tmp;
        ASSERT_TRUE(writeStoreSetting(tmp.path, {StoreSetting::Backend::Server, outage->conninfo()}));
        const auto store = Store::createFolder(tmp.path);
        auto lines = store->connect(kLines);
        lines->open(OpenMode::Output);
        lines->write(line("A"));
        lines->write(line("B"));
        lines->close();
        lines->open(OpenMode::InputOutput);
        auto look = store->connect(kLines);
        look->open(OpenMode::Input);
        const auto work = store->begin();
        if (c.answeredBefore) {
            Record b = line("B");
            look->read(b);
            ASSERT_EQ(look->status(), "00");
        }
        outage->away();
        RecordFile& met = c.meetTheLoss(*look, *lines);
        const ReadResult r = readResultOf(met);
        EXPECT_EQ(r.status, "30");
        EXPECT_EQ(r.fault, StoreFault::NoServer);
        EXPECT_EQ(failedReadMessage(r),
                  "Problemas con " + c.subject + ": sin conexión con el servidor de datos! No se cambió nada.");
        EXPECT_FALSE(work->commit());
        outage->back();
    }
}

// A workstation on a fresh schema of the test server, sitting idle with
// LINES (A, B) open for input and for input-output, A held, every
// connection having spoken; skipped where the server cannot be restarted.
class ServerRestartTest : public ::testing::Test {
protected:
    struct Workstation {
        explicit Workstation(const std::string& server) {
            EXPECT_TRUE(writeStoreSetting(tmp.path, {StoreSetting::Backend::Server, server}));
            store = Store::createFolder(tmp.path);
            auto f = store->connect(kLines);
            f->open(OpenMode::Output);
            for (const char* code : {"A", "B"}) f->write(line(code));
            lines = store->connect(kLines);
            lines->open(OpenMode::InputOutput);
            look = store->connect(kLines);
            look->open(OpenMode::Input);
            Record a = line("A");
            lines->read(a);
            EXPECT_EQ(lines->status(), "00");
            look->read(a);
        }
        // The status another workstation's input-output connection reads
        // `code` with.
        std::string elsewhere(const std::string& code) {
            auto other = Store::openFolder(tmp.path)->connect(kLines);
            other->open(OpenMode::InputOutput);
            Record r = line(code);
            other->read(r);
            return other->status();
        }
        TempFolder tmp;
        std::unique_ptr<Store> store;
        std::unique_ptr<RecordFile> lines, look;
    };

    // How a workstation's holds lapse: the server restarts, or an
    // administrator ends its lock sessions only.
    enum class Lapse { Restart, LockSessionEnded };
    static constexpr const char* kTag = "ws-idle";

    // A new idle workstation, then the lapse; nullptr when skipped.
    std::unique_ptr<Workstation> idleThenRestart(Lapse lapse = Lapse::Restart) {
        std::string why;
        const auto server = test_support::freshServerStore(why);
        if (!server) {
            skip = "no PostgreSQL server for the tests: " + why;
            return nullptr;
        }
        auto ws = std::make_unique<Workstation>(*server + " application_name=" + kTag);
        if (lapse == Lapse::LockSessionEnded) {
            EXPECT_GT(test_support::endSessions(*server, kTag, true), 0);
        } else if (!test_support::restartServer(why)) {
            skip = "the server cannot be restarted here: " + why;
            return nullptr;
        }
        return ws;
    }
    std::string skip;
};

// The server restarts while the workstation sits idle: the first operation
// after it works whatever it is, and the held record is held again at once.
TEST_F(ServerRestartTest, TheFirstOperationAfterARestartWorksAndTheHeldRecordStaysHeld) {
    struct Case {
        const char* name;
        std::function<bool(Store&, RecordFile& lines, RecordFile& look)> first;
        Codes after;   // the file's records once it ran
    };
    const auto read = [](RecordFile& f, const char* code) {
        Record r = line(code);
        f.read(r);
        return f.ok();
    };
    const auto write = [](RecordFile& f, const Record& r) {
        f.write(r);
        return f.ok();
    };
    const std::vector<Case> cases = {
        {"a read", [&](Store&, RecordFile&, RecordFile& look) { return read(look, "B"); }, {"A", "B"}},
        {"a read that holds", [&](Store&, RecordFile& lines, RecordFile&) { return read(lines, "B"); }, {"A", "B"}},
        {"a write", [&](Store&, RecordFile& lines, RecordFile&) { return write(lines, line("C")); }, {"A", "B", "C"}},
        {"a rewrite of the held record",
         [](Store&, RecordFile& lines, RecordFile&) {
             lines.rewrite(line("A", "G2"));
             return lines.ok();
         },
         {"A", "B"}},
        {"a delete",
         [](Store&, RecordFile& lines, RecordFile&) {
             lines.remove(line("B"));
             return lines.ok();
         },
         {"A"}},
        {"a unit of work",
         [&](Store& store, RecordFile& lines, RecordFile&) {
             auto work = store.begin();
             return write(lines, line("C")) && write(lines, line("D")) && work->commit();
         },
         {"A", "B", "C", "D"}},
        {"a unit that answers at its commit",
         [&](Store& store, RecordFile& lines, RecordFile&) {
             auto work = store.begin(Durability::Synced, Answers::AtCommit);
             return write(lines, line("C")) && work->commit();
         },
         {"A", "B", "C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto ws = idleThenRestart();
        if (!ws) GTEST_SKIP() << skip;
        EXPECT_TRUE(c.first(*ws->store, *ws->lines, *ws->look));
        EXPECT_EQ(codes(*ws->look), c.after);
        EXPECT_EQ(ws->elsewhere("A"), "99");
    }
}

// A held record another workstation took between the restart and the
// workstation's next operation is no longer its own: rewriting it is
// refused, never written over the other's.
TEST_F(ServerRestartTest, ARecordTakenElsewhereMeanwhileIsNotWrittenOver) {
    const auto ws = idleThenRestart();
    if (!ws) GTEST_SKIP() << skip;
    auto other = Store::openFolder(ws->tmp.path)->connect(kLines);
    other->open(OpenMode::InputOutput);
    Record a = line("A");
    other->read(a);
    ASSERT_EQ(other->status(), "00");
    Record b = line("B");
    ws->look->read(b);
    EXPECT_EQ(ws->look->status(), "00");
    ws->lines->rewrite(line("A", "G1", "MINE"));
    EXPECT_EQ(ws->lines->status(), "99");
    ws->look->read(a);
    EXPECT_EQ(a.trimmed(NAME), "A");
    other->close();
    ws->lines->read(a);
    EXPECT_EQ(ws->lines->status(), "00");
}

// A held record whose hold lapsed and that another workstation took,
// changed and let go meanwhile is not this workstation's again, whatever
// its first touch after the lapse: its rewrite or delete gives "99", and
// the record keeps the other's change.
TEST_F(ServerRestartTest, ARecordChangedElsewhereWhileTheHoldLapsedIsNotTakenBack) {
    enum class Touch { ReadAnother, Rewrite, Delete };
    struct Case {
        const char* name;
        Lapse lapse;
        bool theyDelete;   // else they rewrite it
        Touch first;
    };
    const Case cases[] = {
        {"restart, they rewrite, a read first", Lapse::Restart, false, Touch::ReadAnother},
        {"restart, they delete, a rewrite first", Lapse::Restart, true, Touch::Rewrite},
        {"restart, they rewrite, a delete first", Lapse::Restart, false, Touch::Delete},
        {"lock session ended, they delete, a read first", Lapse::LockSessionEnded, true, Touch::ReadAnother},
        {"lock session ended, they rewrite, a rewrite first", Lapse::LockSessionEnded, false, Touch::Rewrite},
        {"lock session ended, they delete, a delete first", Lapse::LockSessionEnded, true, Touch::Delete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto ws = idleThenRestart(c.lapse);
        if (!ws) GTEST_SKIP() << skip;
        {
            auto other = Store::openFolder(ws->tmp.path)->connect(kLines);
            other->open(OpenMode::InputOutput);
            Record a = line("A");
            other->read(a);
            ASSERT_EQ(other->status(), "00");
            if (c.theyDelete) other->remove(a);
            else other->rewrite(line("A", "G1", "THEIRS"));
            ASSERT_EQ(other->status(), "00");
        }
        RecordFile& lines = *ws->lines;
        if (c.first == Touch::ReadAnother) {
            Record b = line("B");
            ws->look->read(b);
            EXPECT_EQ(ws->look->status(), "00");
        }
        if (c.first != Touch::Delete) {
            lines.rewrite(line("A", "G1", "MINE"));
            EXPECT_EQ(lines.status(), "99");
        }
        lines.remove(line("A"));
        EXPECT_EQ(lines.status(), "99");
        EXPECT_FALSE(lines.stillHolds(line("A")));
        Record a = line("A");
        ws->look->read(a);
        if (c.theyDelete) {
            EXPECT_EQ(ws->look->status(), "23");
        } else {
            EXPECT_EQ(ws->look->status(), "00");
            EXPECT_EQ(a.trimmed(NAME), "THEIRS");
        }
        // Read again, the record is held anew as it now is.
        lines.read(a);
        EXPECT_EQ(lines.status(), c.theyDelete ? "23" : "00");
    }
}

// Nobody touched the record: the hold is taken back, whatever ended it.
TEST_F(ServerRestartTest, AnUntouchedRecordIsTakenBackAfterItsLockSessionEnded) {
    const auto ws = idleThenRestart(Lapse::LockSessionEnded);
    if (!ws) GTEST_SKIP() << skip;
    EXPECT_TRUE(ws->lines->stillHolds(line("A")));
    EXPECT_EQ(ws->elsewhere("A"), "99");
    ws->lines->rewrite(line("A", "G1", "MINE"));
    EXPECT_EQ(ws->lines->status(), "00");
}

// The look while a screen waits (Store::renewLapsedHolds) may come in the
// middle of a step: while the step has a unit of work or a read snapshot
// open it sends nothing; once it ended, the look takes the hold back.
TEST_F(ServerRestartTest, TheLookWhileWaitingSendsNothingWhileAUnitOfWorkOrAReadSnapshotIsOpen) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<void>(Store&, RecordFile& look)> open;
    };
    const Case cases[] = {
        {"a unit of work", [](Store& store, RecordFile&) { return std::shared_ptr<void>(store.begin()); }},
        {"a read snapshot",
         [](Store& store, RecordFile& look) {
             std::shared_ptr<void> snapshot(store.readSnapshot());
             Record b = line("B");
             look.read(b);   // through the view
             EXPECT_EQ(look.status(), "00");
             return snapshot;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto ws = idleThenRestart(Lapse::LockSessionEnded);
        if (!ws) GTEST_SKIP() << skip;
        std::shared_ptr<void> open = c.open(*ws->store, *ws->look);
        const std::uint64_t trips = ws->store->roundTrips();
        ws->store->renewLapsedHolds();
        EXPECT_EQ(ws->store->roundTrips(), trips);
        open.reset();
        ws->store->renewLapsedHolds();
        EXPECT_EQ(ws->elsewhere("A"), "99");
    }
}

} // namespace
} // namespace ludramek
