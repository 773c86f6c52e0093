// Filtered walks (startWithin with a Having) and the indexes of a file's
// lookups, on both stores.
#include "data/layouts/facturas_t.h"
#include "data/pg_db.h"
#include "data/sqlite_db.h"
#include "data/store.h"
#include "data/store_record_file.h"
#include "data/store_setting.h"
#include "data/stored_record.h"
#include "data/text1252.h"
#include "data/testing/store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <vector>

namespace ludramek {
namespace {

using namespace store_testing;
using Codes = std::vector<std::string>;

// The lines' layout with a lookup of FLAG along the group key.
const FileDef kFlagged{"FLAGGED", 40, kLines.keys, kLines.fields, {}, {{.key = 1, .field = &FLAG}}};

// Takes the bytes of a kLines record, whose fields kFlagged shares, and sets FLAG on top. With no
// name given the record carries its code as its name, so B in G1 with flag "C" has "B" in NAME as
// well.
Record flagged(std::string_view code, std::string_view group, std::string_view flag, std::string_view name = "") {
    Record r(kFlagged, std::string(line(code, group, name).bytes()));
    r.setText(FLAG, flag);
    return r;
}

class FilteredWalkTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        LUDRAMEK_USE_BACKEND(tmp.path);
        store = Store::createFolder(tmp.path);
        // T keeps nothing past its group (its name and amount blank), P
        // nothing past the first two letters of its name: both are stored
        // without that blank tail.
        Record t = flagged("T", "G2", "C");
        // The name starts at byte 11 of 40, so 29 blanks clear the record from there to its end,
        // the amount included.
        t.put(NAME.offset, std::string(29, ' '));
        Record p = flagged("P", "G2", "C", "AB");
        p.put(AMOUNT.offset, std::string(7, ' '));
        // T is written before P though its code sorts after it: a walk along the group gives T, P,
        // the write order among duplicates, and one along the code gives P, T, which tells the two
        // orders apart.
        write({flagged("A", "G1", " "), flagged("B", "G1", "C"), flagged("C", "G2", " "), flagged("D", "G2", "C"),
               flagged("E", "G2", " "), flagged("F", "G3", " "), t, p});
    }

    // Opening for Output empties the file, so a second call replaces the records instead of adding
    // to them.
    void write(const std::vector<Record>& recs) {
        auto f = store->connect(kFlagged);
        f->open(OpenMode::Output);
        for (const Record& r : recs) f->write(r);
        f->close();
    }

    std::unique_ptr<RecordFile> opened(OpenMode mode) {
        auto f = store->connect(kFlagged);
        f->open(mode);
        // EXPECT and not ASSERT, since a failed ASSERT returns without a value and does not
        // compile in a function that must return one.
        EXPECT_EQ(f->status(), "00");
        return f;
    }

    // What a filtered walk hands out, each record as `shown` tells it
    // ("held" for a "99"); "23" when it found nothing to start at, and the
    // status it stopped at when that is not the end.
    static Codes walk(RecordFile& f, const Record& first, const Record& last, int key, const Having& only,
                      const Fields& fields = {}, std::string (*shown)(const Record&) = codeOf) {
        f.startWithin(first, last, key, only, fields);
        if (f.status() == "23") return {"23"};
        Codes out;
        Record r(kFlagged);
        // A record held elsewhere does not end the walk: "99" puts "held" in the list and the
        // reading goes on. Another status that is not a success ends it and is added unless it is
        // "10", so a walk that meets a damaged record gives a list ending in "30".
        for (f.readNext(r); f.ok() || f.locked(); f.readNext(r)) out.push_back(f.locked() ? "held" : shown(r));
        if (f.status() != "10") out.push_back(f.status());
        return out;
    }

    TempFolder tmp;
    std::unique_ptr<Store> store;
};

TEST_P(FilteredWalkTest, OnlyTheRecordsThatHaveTheBytesAreHandedOutInKeyOrder) {
    struct Case {
        const char* what;
        int key;
        const char *first, *last;
        Having only;
        Codes expected;
    };
    // In the first case A, C and E have a blank flag in G1 or G2, while B, D, T and P have "C" and
    // F lies in G3. The cases that find T and P by their names hold only if the bytes cut from the
    // stored form count as blanks.
    const Case cases[] = {
        {"the lookup's field, duplicates in write order", 1, "G1", "G2", Having::field(FLAG, " "), {"A", "C", "E"}},
        {"records stored without their blank tail", 1, "G2", "G2", Having::field(FLAG, "C"), {"D", "T", "P"}},
        {"a blank field in the cut tail", 0, "A", "Z", Having::field(NAME, ""), {"T"}},
        {"a field cut half way", 0, "A", "Z", Having::field(NAME, "AB"), {"P"}},
        {"the first bytes of a field", 0, "A", "Z", Having::prefix(NAME, "A"), {"A", "P"}},
        {"bytes no field names", 0, "A", "Z", Having{38, "  "}, {"A", "B", "C", "D", "E", "F", "P", "T"}},
        {"every record", 1, "G2", "G2", Having{}, {"C", "D", "E", "T", "P"}},
        {"none in the range", 1, "G3", "G9", Having::field(FLAG, "C"), {"23"}},
    };
    auto f = opened(OpenMode::Input);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bound = [&](const char* text) { return c.key == 0 ? flagged(text, "", "") : flagged("", text, ""); };
        EXPECT_EQ(walk(*f, bound(c.first), bound(c.last), c.key, c.only), c.expected);
    }
    // Backwards from the start, within the bounds; a start lifts the filter.
    const Record g2 = flagged("", "G2", "");
    f->startWithin(g2, g2, 1, Having::field(FLAG, " "));
    Codes back;
    Record r(kFlagged);
    // The start stands at C, the first blank flag in G2. Reading back hands out C and then stops
    // at the lower bound: A has a blank flag too, but lies in G1.
    for (f->readPrevious(r); f->ok(); f->readPrevious(r)) back.push_back(codeOf(r));
    EXPECT_EQ(back, Codes{"C"});
    f->start(g2, 1, StartCond::NotLess);
    f->readNext(r);
    // The second read gives D, whose flag is "C"; had the filter stayed, it would have skipped to
    // E.
    f->readNext(r);
    EXPECT_EQ(codeOf(r), "D");
}

TEST_P(FilteredWalkTest, ThroughAnInputOutputConnectionOnlyTheRecordsThatHaveTheBytesAreHeld) {
    auto f = opened(OpenMode::InputOutput);
    auto other = opened(OpenMode::InputOutput);
    const auto otherReads = [&](const char* code) {
        Record r = flagged(code, "", "");
        other->read(r);
        return other->status();
    };
    const Record g1 = flagged("", "G1", ""), g2 = flagged("", "G2", "");
    // B lies in the walk's range but has flag "C". Held by the other connection, it would turn up
    // as "held" if the walk tried to hold records before filtering them.
    ASSERT_EQ(otherReads("B"), "00");
    EXPECT_EQ(walk(*f, g1, g2, 1, Having::field(FLAG, " ")), (Codes{"A", "C", "E"}));
    EXPECT_EQ(otherReads("D"), "00");
    // C is still held though the walk went on to E and ended: a record handed out stays held until
    // the unlock.
    EXPECT_EQ(otherReads("C"), "99");
    other->unlock();
    f->unlock();

    ASSERT_EQ(otherReads("C"), "00");
    EXPECT_EQ(walk(*f, g1, g2, 1, Having::field(FLAG, " ")), (Codes{"A", "held", "E"}));
    other->unlock();
    f->unlock();

    // A record held ahead and changed so that it no longer has the bytes is
    // passed over.
    f->startWithin(g1, g2, 1, Having::field(FLAG, " "));
    Record r(kFlagged);
    f->readNext(r);
    EXPECT_EQ(codeOf(r), "A");
    f->rewrite(flagged("C", "G2", "C"));
    ASSERT_EQ(f->status(), "00");
    f->readNext(r);
    EXPECT_EQ(codeOf(r), "E");
}

// The indexes of the lookups, as each store's database has them.
class Indexes {
public:
    // Opens a connection of its own, beside the store's, to the database the folder's setting
    // names. On the server db_ stays null, and the other methods choose their SQL by that.
    explicit Indexes(const std::filesystem::path& folder) : folder_(folder), setting_(readStoreSetting(folder)) {
        if (setting_.backend == StoreSetting::Backend::Server) pg_.connect(setting_.conninfo);
        else sqlite3_open_v2((folder / "ludramek.db").c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    }
    // Closing a null handle does nothing, so this also serves the server case.
    ~Indexes() { sqlite3_close(db_); }
    bool has(const std::string& name) {
        // to_regclass gives null for an unknown name instead of an error, and it folds unquoted
        // names to lower case, hence the quoting. The server writes true as "t".
        if (!db_) return pg_.exec("SELECT to_regclass('" + sqlite::quoteIdentifier(name) + "') IS NOT NULL").text(0, 0) == "t";
        return scalar("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = '" + name + "'") == "1";
    }
    void drop(const std::string& name) {
        const std::string sql = "DROP INDEX " + sqlite::quoteIdentifier(name);
        if (db_) sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
        else pg_.exec(sql);
    }
    // How the database means to answer a walk along key 1 that keeps to
    // FLAG " " (the whole plan, as text).
    std::string planOfFlaggedWalk() {
        const std::string table = sqlite::quoteIdentifier("f:FLAGGED");
        if (db_) {
            std::string sql = "EXPLAIN QUERY PLAN " + keyQuerySql(KeyQuery::After, 1, table, '?', "",
                                                                 storedBytesSql(FLAG.offset, 1, Dialect::SQLite));
            // Column 3 of EXPLAIN QUERY PLAN is the text of each step. The query itself is not
            // executed, so its parameters may stay unbound.
            return scalar(sql, 3);
        }
        const std::string sql = keyQuerySql(KeyQuery::After, 1, table, '$', "",
                                            storedBytesSql(FLAG.offset, 1, Dialect::PostgreSQL));
        // On a table this small the planner would rather read it whole; with that discouraged, the
        // plan shows whether the index can serve the query.
        pg_.exec("SET enable_seqscan = off");
        pg::Result plan = pg_.run("EXPLAIN " + sql, {"G1  ", std::int64_t(0), std::int64_t(10), " "});
        std::string text;
        for (int i = 0; i < plan.rows(); ++i) text += plan.text(i, 0) + "\n";
        return text;
    }

    // Keeps only the first byte of the stored form of the record with code
    // `code` (too short to hold its check).
    void cutStored(const std::string& code) {
        // The code is stored padded to six bytes. SQLite never finds a text equal to a blob, so
        // its statement casts the literal before comparing it with k0.
        const std::string key = padRight(code, 6);
        if (db_)
            sqlite3_exec(db_, ("UPDATE \"f:FLAGGED\" SET rec = substr(rec, 1, 1) WHERE k0 = CAST('" + key +
                               "' AS BLOB)").c_str(), nullptr, nullptr, nullptr);
        else
            pg_.exec("UPDATE \"f:FLAGGED\" SET rec = substring(rec from 1 for 1) WHERE k0 = '" + key + "'::bytea");
    }

private:
    // Joins the column over all rows, so a plan of several steps comes back as one text. SQL that
    // does not prepare gives an empty string.
    std::string scalar(const std::string& sql, int column = 0) {
        sqlite3_stmt* q = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &q, nullptr) == SQLITE_OK)
            while (sqlite3_step(q) == SQLITE_ROW)
                out += reinterpret_cast<const char*>(sqlite3_column_text(q, column));
        sqlite3_finalize(q);
        return out;
    }
    std::filesystem::path folder_;
    StoreSetting setting_;
    sqlite3* db_ = nullptr;
    pg::Connection pg_;
};

TEST_P(FilteredWalkTest, ALookupIsAnsweredThroughAnIndexMadeWithItsTableOrAtTheFirstOpening) {
    const std::string name = lookupIndexName("f:FLAGGED", kFlagged.lookups[0]);
    {
        Indexes indexes(tmp.path);
        EXPECT_TRUE(indexes.has(name));
        // That the index exists is not enough: the plan has to name it, which fails if the
        // filter's SQL stops matching what the index was made on.
        EXPECT_NE(indexes.planOfFlaggedWalk().find(name), std::string::npos) << indexes.planOfFlaggedWalk();
        indexes.drop(name);
        EXPECT_FALSE(indexes.has(name));
    }
    // A file made before its lookup was declared gets the index when it is
    // emptied, and a declared file (FACTURAS-T) when the store is opened.
    write({flagged("A", "G1", " ")});
    EXPECT_TRUE(Indexes(tmp.path).has(name));
    auto f = opened(OpenMode::Input);
    EXPECT_EQ(walk(*f, flagged("", "G1", ""), flagged("", "G9", ""), 1, Having::field(FLAG, " ")), Codes{"A"});

    namespace FT = layout::FACTURAS_T;
    ASSERT_FALSE(FT::def.lookups.empty());
    ASSERT_TRUE(store->create(FT::def));
    const std::string invoices = lookupIndexName("f:FACTURAS-T", FT::def.lookups[0]);
    EXPECT_TRUE(Indexes(tmp.path).has(invoices));
    // The connection goes before the store it came from, and the store before the index is
    // dropped, so that only the new opening can bring the index back.
    f.reset();
    store.reset();
    Indexes(tmp.path).drop(invoices);
    store = Store::openFolder(tmp.path);
    EXPECT_TRUE(Indexes(tmp.path).has(invoices));
}

// A record's bytes without their blank tail.
std::string bytesOf(const Record& r) { return std::string(withoutBlankTail(r.bytes())); }

std::string blanks(size_t n) { return std::string(n, ' '); }

TEST_P(FilteredWalkTest, AWalkThatNamesSomeFieldsHandsOutThemAndTheKeysAndBlanksElsewhere) {
    struct Case {
        const char* what;
        int key;
        const char *first, *last;
        Having only;
        Fields fields;
        Codes expected;
    };
    const Field tail{"TAIL", 36, 4};   // the amount's last digits and the record's last bytes
    // D comes with a blank flag although the filter asked for "C", because FLAG is not among its
    // fields. Its flag, code and group take 11 bytes, and 25 blanks more lead to byte 36, where
    // the tail starts. A walk along the code leaves the group out: P has 9 blanks between its code
    // at byte 1 and its name at byte 11.
    const Case cases[] = {
        {"a field at the record's start, along the primary key", 0, "A", "C", Having{}, Fields::of({&FLAG}),
         {" A", "CB", " C"}},
        {"bytes at the record's end, filtered along the group key", 1, "G2", "G2", Having::field(FLAG, "C"),
         Fields::of({&tail}), {" D     G2  " + blanks(25) + "0@", " T     G2", " P     G2"}},
        {"a field cut half way by the blank tail", 0, "P", "P", Having{}, Fields::of({&NAME}),
         {" P" + blanks(9) + "AB"}},
        {"two fields apart", 1, "G3", "G9", Having{}, Fields::of({&FLAG, &AMOUNT}),
         {" F     G3  " + blanks(20) + "000000@"}},
        {"none in the range", 1, "G4", "G9", Having{}, Fields::of({&FLAG}), {"23"}},
    };
    auto f = opened(OpenMode::Input);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bound = [&](const char* text) { return c.key == 0 ? flagged(text, "", "") : flagged("", text, ""); };
        EXPECT_EQ(walk(*f, bound(c.first), bound(c.last), c.key, c.only, c.fields, bytesOf), c.expected);
    }
    // A start lifts the fields; records read to be rewritten come whole.
    const Record b = flagged("B", "", "");
    Record r(kFlagged);
    f->start(b, 0, StartCond::Equal);
    f->readNext(r);
    EXPECT_EQ(withoutBlankTail(r.bytes()), "CB     G1  B" + blanks(19) + "000000@");
    auto held = opened(OpenMode::InputOutput);
    // Only FLAG is asked for, yet the name and amount come too: a record rewritten from a partial
    // read would lose its other fields to blanks.
    EXPECT_EQ(walk(*held, b, b, 0, Having{}, Fields::of({&FLAG}), bytesOf), Codes{"CB     G1  B" + blanks(19) + "000000@"});
}

TEST_P(FilteredWalkTest, AWalkThatNamesSomeFieldsTellsADamagedRecordFromTheEnd) {
    Record bad = flagged("X", "G5", " ");
    // Raw bytes are put in place, so a letter can stand where the amount needs digits.
    bad.put(AMOUNT.offset, "12A4567");
    opened(OpenMode::InputOutput)->write(bad);
    // The row keeps its key, so a walk still arrives at C and fails on it instead of missing it.
    Indexes(tmp.path).cutStored("C");
    struct Case {
        const char* what;
        const char *first, *last;
        Fields fields;
        Codes expected;
    };
    // The first walk hands out A and B, stops at C with "30" and does not get to D. The last one,
    // from D to F, meets neither C nor X, so the damage does not touch it.
    const Case cases[] = {
        {"a stored form shorter than its check", "A", "D", Fields::of({&FLAG}), {" A", "CB", "30"}},
        {"a numeric field that is not a number", "X", "X", Fields::of({&AMOUNT}), {"30"}},
        {"records on either side are read", "D", "F", Fields::of({&FLAG}), {"CD", " E", " F"}},
    };
    auto f = opened(OpenMode::Input);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(walk(*f, flagged(c.first, "", ""), flagged(c.last, "", ""), 0, Having{}, c.fields, bytesOf), c.expected);
        EXPECT_EQ(f->status() == "30", c.expected.back() == "30");
        if (f->status() == "30") {
            EXPECT_EQ(f->fault(), StoreFault::Damaged);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, FilteredWalkTest, ::testing::Values(Backend::Embedded, Backend::Server), backendName);

} // namespace
} // namespace ludramek
