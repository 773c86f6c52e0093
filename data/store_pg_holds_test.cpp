// Writes under a hold on a server whose session the server ends: a rewrite
// or delete, and every change that stands on a hold (Store::standOn),
// lands only if the server confirms as it lands that the hold still stands
// and the record is as this workstation last saw it. The lock files' holds
// (FileDef::locksLiveWithWorkstation) stay refused to others while their
// workstation's data session stands.
#include "data/pg_db.h"
#include "data/record_read.h"
#include "data/stored_record.h"
#include "data/testing/pg_server.h"
#include "data/testing/store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

namespace ludramek {
namespace {

using namespace store_testing;

// A file whose records are locks that live with their workstation.
const FileDef kLockFile = [] {
    FileDef def = kLines;
    def.name = "CERROJOS";
    def.locksLiveWithWorkstation = true;
    return def;
}();

// Runs `sql` on a connection of its own (an administrator's), with the
// application name as $1.
bool administer(const std::string& conninfo, const std::string& sql, const std::string& application) {
    pg::Connection admin;
    return admin.connect(conninfo) && admin.run(sql, {application}).ok();
}

// Ends, as an administrator does, without waiting for them to end: the
// sessions of `application` that hold record holds, or all of them.
constexpr const char* kEndHoldSessions =
    "SELECT pg_terminate_backend(a.pid) FROM pg_stat_activity a WHERE a.application_name = $1 AND "
    "a.datname = current_database() AND EXISTS(SELECT 1 FROM pg_locks l WHERE l.pid = a.pid AND l.locktype = 'advisory' AND l.objsubid = 1)";
// The same for the hold sessions, waiting until they are gone.
constexpr const char* kEndHoldSessionsWaiting =
    "SELECT pg_terminate_backend(a.pid, 60000) FROM pg_stat_activity a WHERE a.application_name = $1 AND "
    "a.datname = current_database() AND EXISTS(SELECT 1 FROM pg_locks l WHERE l.pid = a.pid AND l.locktype = 'advisory' AND l.objsubid = 1)";
constexpr const char* kEndAllSessions =
    "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = $1 AND datname = current_database()";

// Reads `code` through `file` until this connection holds it: the moment
// another workstation's hold is gone. False when it stays held (ten
// seconds).
bool takeWhenFree(RecordFile& file, Record& rec) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        file.read(rec);
        if (!file.locked() || std::chrono::steady_clock::now() > until) return file.ok();
    }
}

// Workstations A and B on a fresh schema of the test server, LINES holding
// A and B. A's sessions carry A's name.
class HoldGuardTest : public ::testing::Test {
protected:
    static constexpr const char* kTagA = "ws-guard-a";
    void SetUp() override {
        std::string why;
        const auto server = test_support::freshServerStore(why);
        if (!server) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
        conninfo = *server;
        ASSERT_TRUE(writeStoreSetting(a.path, {StoreSetting::Backend::Server, conninfo + " application_name=" + kTagA}));
        ASSERT_TRUE(writeStoreSetting(b.path, {StoreSetting::Backend::Server, conninfo}));
        storeA = Store::createFolder(a.path);
        storeB = Store::openFolder(b.path);
        for (const FileDef* def : {&kLines, &kLockFile}) {
            auto f = storeA->connect(*def);
            f->open(OpenMode::Output);
            for (const char* code : {"A", "B"}) f->write(line(code));
        }
    }
    void endA(const char* sql) { ASSERT_TRUE(administer(conninfo, sql, kTagA)); }
    // A's connection holding record A as read, the stand A's changes land
    // on, and another connection of A's to LINES.
    struct HeldByA {
        std::unique_ptr<RecordFile> holder;
        Record held = line("A");
        std::unique_ptr<HoldStand> stand;
        std::unique_ptr<RecordFile> lines;
    };
    HeldByA standOnA() {
        HeldByA a;
        a.holder = storeA->connect(kLines);
        a.holder->open(OpenMode::InputOutput);
        a.holder->read(a.held);
        a.stand = storeA->standOn(*a.holder, a.held, "Tomado por otra estación!");
        a.lines = storeA->connect(kLines);
        a.lines->open(OpenMode::InputOutput);
        return a;
    }
    // A connection of A's to LINES holding record `code` (nullptr, the test
    // failed, when it could not be read).
    std::unique_ptr<RecordFile> heldByA(const std::string& code) {
        auto lines = storeA->connect(kLines);
        lines->open(OpenMode::InputOutput);
        Record rec = line(code);
        lines->read(rec);
        EXPECT_EQ(lines->status(), "00");
        return lines->ok() ? std::move(lines) : nullptr;
    }
    // LINES record `code` as the fixture wrote it, whatever became of it.
    void putBack(const std::string& code) {
        auto reset = storeB->connect(kLines);
        reset->open(OpenMode::InputOutput);
        reset->remove(line(code));
        reset->write(line(code));
        ASSERT_TRUE(reset->ok()) << reset->status();
    }
    // The record `code` as another workstation reads it now.
    std::string nameNow(const FileDef& def, const std::string& code) {
        auto look = storeB->connect(def);
        look->open(OpenMode::Input);
        Record r = line(code);
        look->read(r);
        return look->ok() ? std::string(r.trimmed(NAME)) : look->status();
    }

    std::string conninfo;
    TempFolder a, b;
    std::unique_ptr<Store> storeA, storeB;
};

// Round after round (LUDRAMEK_HOLD_ROUNDS, 50 unless given), A's hold
// session is ended without waiting, B takes
// the record the moment it is free, changes it or not and lets it go, and
// A then rewrites or deletes it: A's write lands only where B left the
// record as A saw it, and is refused ("99") each time B changed it.
TEST_F(HoldGuardTest, AWriteUnderAnEndedHoldLandsOnlyWhereNobodyChangedTheRecord) {
    int rounds = 50;
    if (const char* given = std::getenv("LUDRAMEK_HOLD_ROUNDS")) rounds = std::atoi(given);
    auto linesA = storeA->connect(kLines);
    linesA->open(OpenMode::InputOutput);
    auto linesB = storeB->connect(kLines);
    linesB->open(OpenMode::InputOutput);
    int overwritten = 0, refusedWithoutChange = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const bool theyChange = round % 2 == 0, aDeletes = round % 4 >= 2;
        const std::string theirs = "THEIRS" + std::to_string(round), mine = "MINE" + std::to_string(round);
        Record rec = line("A");
        linesA->read(rec);
        ASSERT_EQ(linesA->status(), "00");
        endA(kEndHoldSessions);
        Record taken = line("A");
        ASSERT_TRUE(takeWhenFree(*linesB, taken));
        if (theyChange) {
            linesB->rewrite(line("A", "G1", theirs));
            ASSERT_EQ(linesB->status(), "00");
        }
        linesB->unlock();
        if (aDeletes) linesA->remove(line("A"));
        else linesA->rewrite(line("A", "G1", mine));
        const std::string status = linesA->status();
        if (theyChange && status == "00") ++overwritten;
        if (!theyChange && status != "00") ++refusedWithoutChange;
        const std::string now = nameNow(kLines, "A");
        if (theyChange) EXPECT_EQ(now, theirs);
        else EXPECT_EQ(now, aDeletes ? "23" : mine);
        if (now == "23") {
            linesB->write(line("A"));
            ASSERT_TRUE(linesB->ok()) << linesB->status();
        }
    }
    EXPECT_EQ(overwritten, 0);
    EXPECT_EQ(refusedWithoutChange, 0);
}

// The record changed under a hold that still stands (another program
// wrote it without holding it): the rewrite or delete is refused, and the
// record is no longer this connection's.
TEST_F(HoldGuardTest, AWriteUnderAHoldIsRefusedWhenTheRecordIsNoLongerAsSeen) {
    for (const bool deletes : {false, true}) {
        SCOPED_TRACE(deletes ? "delete" : "rewrite");
        const auto lines = heldByA("B");
        ASSERT_TRUE(lines);
        {
            // Another program writes the record without holding it.
            std::string stored;
            encodeStoredRecord(line("B", "G1", "RAW").bytes(), stored);
            pg::Connection raw;
            ASSERT_TRUE(raw.connect(conninfo));
            ASSERT_TRUE(raw.run("UPDATE \"f:LINES\" SET rec = $2 WHERE k0 = $1", {std::string("B     "), stored}).ok());
        }
        if (deletes) lines->remove(line("B"));
        else lines->rewrite(line("B", "G1", "MINE"));
        EXPECT_EQ(lines->status(), "99");
        EXPECT_FALSE(lines->stillHolds(line("B")));
        EXPECT_EQ(nameNow(kLines, "B"), "RAW");
        putBack("B");
    }
}

// Changes that stand on a hold: a unit of work, and a change outside one,
// land while the hold stands (also after its session was ended and taken
// back, nobody having touched the record); once another workstation took
// the record and changed it, nothing of them lands and the stand's refusal
// is what the step tells. A read of the record in between takes it anew:
// the stand was on the hold that was lost, and stays lost.
TEST_F(HoldGuardTest, ChangesThatStandOnAHoldLandOnlyWhileItStands) {
    struct Case {
        const char* name;
        bool theyChange;
        bool inUnit;
        bool aReadsAgain;   // A reads the held record after B let it go
    };
    const Case cases[] = {
        {"nobody touched it, a unit", false, true, false},
        {"nobody touched it, a change alone", false, false, false},
        {"they changed it, a unit", true, true, false},
        {"they changed it, a change alone", true, false, false},
        {"nobody touched it, read again, a unit", false, true, true},
        {"they changed it, read again, a unit", true, true, true},
        {"they changed it, read again, a change alone", true, false, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string code = "C" + std::to_string(++n);
        HeldByA a = standOnA();
        ASSERT_EQ(a.holder->status(), "00");
        auto& [holder, held, stand, lines] = a;

        endA(kEndHoldSessions);
        Record taken = line("A");
        auto linesB = storeB->connect(kLines);
        linesB->open(OpenMode::InputOutput);
        ASSERT_TRUE(takeWhenFree(*linesB, taken));
        if (c.theyChange) linesB->rewrite(line("A", "G1", "THEIRS" + code));
        linesB->close();
        if (c.aReadsAgain) holder->read(held);

        bool landed = false;
        std::string told;
        if (c.inUnit) {
            auto work = storeA->begin();
            lines->write(line(code));
            ASSERT_TRUE(lines->ok()) << lines->status();
            landed = work->commit();
            if (!landed) told = failureMessage(*work, "otherwise");
        } else {
            lines->write(line(code));
            landed = lines->ok();
            if (!landed) told = failureMessage(*lines, "otherwise");
        }
        EXPECT_EQ(landed, !c.theyChange);
        EXPECT_EQ(stand->lost(), c.theyChange);
        EXPECT_EQ(told, c.theyChange ? "Tomado por otra estación!" : "");
        EXPECT_EQ(nameNow(kLines, code), c.theyChange ? "23" : code);
    }
}

// The holder rewrites the record its stand is on (a new mark of its taking,
// as a screen that takes its table again): the stand never guards against
// the holder's own write. The rewrite lands, alone or in a unit with
// another change, the stand stands, and the changes after it land too.
TEST_F(HoldGuardTest, AStandNeverGuardsAgainstItsHoldersOwnRewrite) {
    for (const bool inUnit : {false, true}) {
        SCOPED_TRACE(inUnit ? "in a unit with another change" : "alone");
        const std::string mark = inUnit ? "MARK2" : "MARK1";
        HeldByA a = standOnA();
        ASSERT_EQ(a.holder->status(), "00");
        auto& [holder, held, stand, lines] = a;

        held.setText(NAME, mark);
        if (inUnit) {
            auto work = storeA->begin();
            holder->rewrite(held);
            EXPECT_EQ(holder->status(), "00");
            lines->write(line("U" + mark));
            EXPECT_TRUE(work->commit()) << failureMessage(*work, "");
        } else {
            holder->rewrite(held);
            EXPECT_EQ(holder->status(), "00");
        }
        EXPECT_FALSE(stand->lost());
        EXPECT_EQ(nameNow(kLines, "A"), mark);
        lines->write(line("N" + mark));
        EXPECT_TRUE(lines->ok()) << lines->status();
        EXPECT_EQ(nameNow(kLines, "N" + mark), "N" + mark);
        EXPECT_EQ(nameNow(kLines, "U" + mark), inUnit ? "U" + mark : "23");
    }
}

// A rewrite or delete of a held record in a unit whose changes answer at
// commit is sent without waiting, and the server runs it when it can (here
// once an administrator's lock on the table lets it): it lands only if the
// hold still stands then. A hold whose session ended before the statement
// ran lands nothing; a hold this workstation let go after sending, and
// before committing, stood when the statement ran.
TEST_F(HoldGuardTest, AWriteAnsweringAtCommitLandsOnlyWhereItsHoldStandsAsItRuns) {
    struct Case {
        const char* name;
        bool deletes;
        bool sessionEnded;   // else let go by the holder
    };
    const Case cases[] = {
        {"rewrite, its hold's session ended", false, true},
        {"delete, its hold's session ended", true, true},
        {"rewrite, its hold let go before the commit", false, false},
        {"delete, its hold let go before the commit", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lines = heldByA("A");
        ASSERT_TRUE(lines);
        pg::Connection admin;
        ASSERT_TRUE(admin.connect(conninfo));
        ASSERT_TRUE(admin.exec("BEGIN; LOCK TABLE \"f:LINES\" IN ACCESS EXCLUSIVE MODE").ok());
        // The administrator lets the table go once A's statement waits for it.
        std::thread letGo([&] {
            pg::Connection watch;
            ASSERT_TRUE(watch.connect(conninfo));
            const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
            while (std::chrono::steady_clock::now() < until) {
                const auto r = watch.run("SELECT count(*) FROM pg_stat_activity WHERE application_name = $1 AND "
                                         "wait_event_type = 'Lock'",
                                         {std::string(kTagA)});
                if (r.ok() && r.integer(0, 0) > 0) break;
            }
            if (c.sessionEnded) {
                EXPECT_TRUE(administer(conninfo, kEndHoldSessionsWaiting, kTagA));
            }
            EXPECT_TRUE(admin.exec("COMMIT").ok());
        });
        bool landed = false;
        {
            auto work = storeA->begin(Durability::Fast, Answers::AtCommit);
            if (c.deletes) lines->remove(line("A"));
            else lines->rewrite(line("A", "G1", "MINE"));
            EXPECT_EQ(lines->status(), "00");
            if (c.sessionEnded) letGo.join();
            else lines->unlock();
            landed = work->commit();
        }
        if (letGo.joinable()) letGo.join();
        EXPECT_EQ(landed, !c.sessionEnded);
        EXPECT_EQ(nameNow(kLines, "A"), c.sessionEnded ? "A" : c.deletes ? "23" : "MINE");
        putBack("A");
    }
}

// A lock file's hold whose session alone was ended stays refused to the
// other workstation while the holder's data session stands, and the holder
// writes under it; once the holder's data session is gone too, the lock is
// free and the holder's writes under it are refused.
TEST_F(HoldGuardTest, ALockFileHoldStaysRefusedToOthersWhileItsWorkstationStands) {
    auto lock = storeA->connect(kLockFile);
    lock->open(OpenMode::InputOutput);
    Record held = line("A");
    lock->read(held);
    ASSERT_EQ(lock->status(), "00");
    auto other = storeB->connect(kLockFile);
    other->open(OpenMode::InputOutput);
    Record rec = line("A");

    // Gone before A writes: a write while the session is still ending is
    // refused, as under any hold found gone.
    endA(kEndHoldSessionsWaiting);
    other->read(rec);
    EXPECT_EQ(other->status(), "99");
    lock->rewrite(line("A", "G1", "MINE"));
    EXPECT_EQ(lock->status(), "00");
    other->read(rec);
    EXPECT_EQ(other->status(), "99");

    endA(kEndAllSessions);
    ASSERT_TRUE(takeWhenFree(*other, rec));
    other->rewrite(line("A", "G1", "THEIRS"));
    EXPECT_EQ(other->status(), "00");
    other->unlock();
    lock->rewrite(line("A", "G1", "MINE AGAIN"));
    EXPECT_EQ(lock->status(), "99");
    EXPECT_EQ(nameNow(kLockFile, "A"), "THEIRS");
}

// A connection lets go at its close every record it still holds, at once;
// one that let go what it took and only looked at other workstations'
// holds (a rewrite of a record it does not hold) holds nothing as every
// answer told, and closes without a round trip.
TEST_F(HoldGuardTest, AConnectionLetsGoAtItsCloseWhatItHoldsAndNothingElseCostsATrip) {
    auto other = storeB->connect(kLines);
    other->open(OpenMode::InputOutput);
    const auto freeToB = [&](const char* code) {
        Record rec = line(code);
        other->read(rec);
        const std::string status = other->status();
        other->unlock();
        return status;
    };
    auto lines = storeA->connect(kLines);
    lines->open(OpenMode::InputOutput);
    lines->rewrite(line("B", "G1", "LOOKED AT"));
    ASSERT_EQ(lines->status(), "00");
    Record rec = line("A");
    lines->read(rec);
    ASSERT_EQ(lines->status(), "00");
    EXPECT_EQ(freeToB("A"), "99");
    lines->unlock();
    const std::uint64_t before = storeA->roundTrips();
    lines->close();
    EXPECT_EQ(storeA->roundTrips() - before, 0u);
    EXPECT_EQ(freeToB("A"), "00");
    EXPECT_EQ(freeToB("B"), "00");

    for (const char* code : {"A", "B"}) {
        lines = heldByA(code);
        ASSERT_NE(lines, nullptr);
        EXPECT_EQ(freeToB(code), "99");
        lines->close();
        EXPECT_EQ(freeToB(code), "00") << code;
    }
}

// A record read with a hold inside a unit of work is read in the request
// that marks it: the read costs that request and the take (and, for a
// record not on file, the hold let go again), whether or not its first
// hold ever gives it its lock number.
TEST_F(HoldGuardTest, AReadWithAHoldInAUnitCostsItsMarkAndItsTakeAlone) {
    const struct {
        const char* code;
        const char* status;
        std::uint64_t trips;
    } reads[] = {{"A", "00", 2}, {"A", "00", 2}, {"Z", "23", 3}, {"Z", "23", 3}};
    for (const auto& r : reads) {
        auto work = storeA->begin();
        auto lines = storeA->connect(kLines);
        lines->open(OpenMode::InputOutput);
        Record rec = line(r.code);
        const std::uint64_t before = storeA->roundTrips();
        lines->read(rec);
        EXPECT_EQ(storeA->roundTrips() - before, r.trips) << r.code;
        EXPECT_EQ(lines->status(), r.status) << r.code;
        lines->close();
        ASSERT_TRUE(work->commit());
    }
}

} // namespace
} // namespace ludramek
