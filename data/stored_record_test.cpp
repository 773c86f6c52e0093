#include "data/stored_record.h"
#include "data/record.h"
#include "data/record_read.h"
#include "data/testing/store.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

using namespace ludramek;
using namespace ludramek::store_testing;

namespace {

inline constexpr Field COUNT{"COUNT", 0, 4, FieldKind::Unsigned};
inline constexpr Field PRICE{"PRICE", 4, 5, FieldKind::Signed, 2};
inline const FileDef kNumbers{"NUMBERS", 12, {{0, 4}}, {&COUNT, &PRICE}};

} // namespace

TEST(StoredRecord, NumericFieldsHoldOnlyDigitsBlanksAndTheirSign) {
    struct Case {
        const char* bytes;
        bool isSigned;
        bool zoned;
    } cases[] = {
        {"0081", false, true},   {"  81", false, true},   {"0X81", false, false}, {"00\x00" "1", false, false},
        {"008A", false, true},  {"0081", true, true},    {"008A", true, true},   {"008R", true, true},
        {"008Z", true, false},   {"00J1", true, false},   {"008\x7B", true, false}, {"    ", true, true},
        {"\0\0\0\0", true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isZoned(std::string_view(c.bytes, 4), c.isSigned), c.zoned) << c.bytes << " signed " << c.isSigned;
    Record r(kNumbers);
    r.setNum(COUNT, 81);
    r.setNum(PRICE, Decimal::parse("-12.50").value());
    EXPECT_EQ(damagedNumericField(kNumbers, r.bytes()), nullptr);
    r.put(1, "X");
    EXPECT_EQ(damagedNumericField(kNumbers, r.bytes()), &COUNT);
}

namespace {

inline constexpr Field TAG{"CODE", 0, 3};
inline constexpr Field TOTAL{"AMOUNT", 3, 13, FieldKind::Unsigned, 2};
inline constexpr Field LABEL{"NAME", 16, 8};
inline const FileDef kAmounts{"AMOUNTS", 24, {{0, 3}}, {&TAG, &TOTAL, &LABEL}};

} // namespace

// Numeric fields are checked several bytes at a time: any byte but a digit
// or a blank, at any place before the last, is damage, and the bytes around
// the field are none of its business.
TEST(StoredRecord, EveryByteOfANumericFieldIsChecked) {
    for (size_t at = 0; at + 1 < TOTAL.length; ++at)
        for (int b = 0; b < 256; ++b) {
            std::string bytes = "   0000012345";
            bytes[at] = char(b);
            const bool fits = (b >= '0' && b <= '9') || b == ' ';
            EXPECT_EQ(isZoned(bytes, false), fits) << "byte " << b << " at " << at;
            const std::string record = "A-Z" + bytes + "5XY" + "\x01" + "BC";
            EXPECT_EQ(damagedNumericField(kAmounts, record), fits ? nullptr : &TOTAL) << "byte " << b << " at " << at;
            // Kept without its blank tail, a record may end inside the field.
            EXPECT_EQ(damagedNumericField(kAmounts, std::string_view(record).substr(0, 3 + at + 2)),
                      fits ? nullptr : &TOTAL)
                << "byte " << b << " at " << at << ", record cut after it";
        }
    EXPECT_TRUE(isZoned(std::string(13, '\0'), false));
}

TEST(StoredRecord, EveryFlippedBitOfTheStoredFormIsFound) {
    const std::string record = "00810125Q   CARNE MECHADA      ";
    std::string stored;
    encodeStoredRecord(record, stored);
    ASSERT_EQ(decodeStoredRecord(stored), withoutBlankTail(record));
    EXPECT_EQ(stored.size(), withoutBlankTail(record).size() + kStoredCheckBytes);
    for (size_t bit = 0; bit < stored.size() * 8; ++bit) {
        std::string damaged = stored;
        damaged[bit / 8] = char(damaged[bit / 8] ^ (1 << (bit % 8)));
        EXPECT_FALSE(decodeStoredRecord(damaged).has_value()) << "bit " << bit;
    }
    // Blanks added to or taken from the tail are damage too.
    EXPECT_FALSE(decodeStoredRecord(std::string(withoutBlankTail(record)) + " " + stored.substr(stored.size() - 8)));
    EXPECT_FALSE(decodeStoredRecord(stored.substr(0, 3)).has_value());
}

namespace {

// A record file's stored bytes changed behind the store's back, on either
// store, as a failing disk or a hand edit would.
class StoredBytes : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        LUDRAMEK_USE_BACKEND(folder_.path);
        store_ = Store::createFolder(folder_.path);
        auto file = store_->connect(kLines);
        file->open(OpenMode::Output);
        for (const char* code : {"A1", "A2", "A3"}) {
            Record r = line(code);
            r.setNum(AMOUNT, Decimal::parse("125.50").value());
            file->write(r);
            ASSERT_TRUE(file->ok());
        }
        file->close();
    }

    // Runs statements on the folder's database directly.
    void runSql(const std::string& sql) {
        const StoreSetting setting = readStoreSetting(folder_.path);
        if (setting.backend == StoreSetting::Backend::Server) {
            PGconn* c = PQconnectdb(setting.conninfo.c_str());
            PGresult* r = PQexec(c, sql.c_str());
            const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
            const std::string why = PQerrorMessage(c);
            PQclear(r);
            PQfinish(c);
            ASSERT_TRUE(ok) << sql << ": " << why;
            return;
        }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((folder_.path / "ludramek.db").c_str(), &db), SQLITE_OK);
        sqlite3_busy_timeout(db, 5000);
        char* err = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
        const std::string why = err ? err : "";
        sqlite3_free(err);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << sql << ": " << why;
    }

    std::string literal(std::string_view bytes) const {
        static const char* hex = "0123456789ABCDEF";
        std::string h;
        for (unsigned char c : bytes) h += {hex[c >> 4], hex[c & 15]};
        return GetParam() == Backend::Server ? "'\\x" + h + "'::bytea" : "X'" + h + "'";
    }

    // Stores `stored` as the record of key `code`.
    void storeRaw(std::string_view code, std::string_view stored) {
        std::string key(code);
        key.resize(6, ' ');
        runSql("UPDATE \"f:LINES\" SET rec = " + literal(stored) + " WHERE k0 = " + literal(key));
    }

    Record damagedLine(std::string_view code, std::string_view amount) {
        Record r = line(code);
        r.put(AMOUNT.offset, amount);
        return r;
    }

    TempFolder folder_;
    std::unique_ptr<Store> store_;
};

} // namespace

// A price digit turned into another digit, a letter or a NUL under the
// record's old check, or a letter under a check made for it: the record is
// damaged ("30", the file named), never a value; the records around it read.
TEST_P(StoredBytes, ADamagedRecordIsReportedNeverRead) {
    std::string sealedLetter;
    encodeStoredRecord(damagedLine("A2", "001X550").bytes(), sealedLetter);
    std::string oldCheck;
    encodeStoredRecord(line("A2").bytes(), oldCheck);
    const std::string check = oldCheck.substr(oldCheck.size() - kStoredCheckBytes);
    const std::string digitUnderOldCheck =
        std::string(withoutBlankTail(damagedLine("A2", "0092550").bytes())) + check;
    const std::string nulUnderOldCheck =
        std::string(withoutBlankTail(damagedLine("A2", std::string("0012\0" "50", 7)).bytes())) + check;
    for (const std::string& stored : {sealedLetter, digitUnderOldCheck, nulUnderOldCheck}) {
        storeRaw("A2", stored);
        for (OpenMode mode : {OpenMode::Input, OpenMode::InputOutput}) {
            auto file = store_->connect(kLines);
            file->open(mode);
            Record r = line("A2");
            file->read(r);
            EXPECT_EQ(file->status(), "30");
            EXPECT_EQ(r.num(AMOUNT), Decimal()) << "the record area is left as it was";
            const ReadResult result = readResultOf(*file);
            EXPECT_EQ(result.problem(), "Problemas al leer LINES: archivo dañado");

            Record walk = line("A1");
            file->start(walk, 0, StartCond::Equal);
            file->readNext(walk);
            EXPECT_EQ(codeOf(walk), "A1");
            file->readNext(walk);
            EXPECT_EQ(file->status(), "30");
            file->readNext(walk);
            EXPECT_EQ(file->status(), "00");
            EXPECT_EQ(codeOf(walk), "A3");
            EXPECT_EQ(walk.num(AMOUNT), Decimal::parse("125.50").value());
        }
    }
    // Rewritten whole, the record is sound again.
    auto file = store_->connect(kLines);
    file->open(OpenMode::InputOutput);
    file->rewrite(line("A2"));
    Record r = line("A2");
    file->read(r);
    EXPECT_EQ(file->status(), "00");
}

// A store made before records carried their check opens and reads as
// before: its records get their check when it is first opened, and damage
// met after that is found.
TEST_P(StoredBytes, AStoreMadeBeforeChecksOpensWithItsRecords) {
    store_.reset();
    for (const char* code : {"A1", "A2", "A3"}) {
        Record r = line(code, "G1", std::string("OLD ") + code);
        storeRaw(code, GetParam() == Backend::Server ? r.bytes() : withoutBlankTail(r.bytes()));
    }
    runSql(GetParam() == Backend::Server ? "DROP TABLE ludramek_sealed" : "PRAGMA user_version = 0");
    store_ = Store::openFolder(folder_.path);
    auto file = store_->connect(kLines);
    file->open(OpenMode::Input);
    Record r = line("A1");
    std::vector<std::string> names;
    file->start(r, 0, StartCond::NotLess);
    for (file->readNext(r); file->ok(); file->readNext(r)) names.emplace_back(r.trimmed(NAME));
    EXPECT_EQ(file->status(), "10");
    EXPECT_EQ(names, (std::vector<std::string>{"OLD A1", "OLD A2", "OLD A3"}));
    file->close();
    storeRaw("A3", withoutBlankTail(line("A3", "G1", "OLD A3").bytes()));
    file->open(OpenMode::Input);
    r = line("A3");
    file->read(r);
    EXPECT_EQ(file->status(), "30");
}

INSTANTIATE_TEST_SUITE_P(BothStores, StoredBytes, ::testing::Values(Backend::Embedded, Backend::Server), backendName);
