/*
 * Runs the JSON loader and dumper against a real store in a temporary folder. One test loads two
 * files, looks at the bytes the records hold, dumps them and loads one dump into a second store to
 * compare whole records. The other feeds a table of bad documents, each beside a good file, and
 * checks both the message and that neither of the files it looks for exists afterwards. The two
 * together cover numeric, text and binary fields, in values written as well as values left out.
 */
#include "data/json_records.h"
#include "data/layouts/login.h"
#include "data/layouts/tasasiva.h"
#include "data/testing/store.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

using nlohmann::json;
namespace IVA = layout::TASASIVA;
namespace LOG = layout::LOGIN;

// Each test gets its own fixture, and with it an empty folder.
class JsonRecordsTest : public ::testing::Test {
protected:
    void SetUp() override { store = Store::createFolder(tmp.path); }

    // Reads until a status that is not ok, whatever the reason: a missing or unreadable file gives
    // an empty or short list. Callers therefore assert the size before they index into it.
    std::vector<Record> all(const FileDef& def) {
        std::vector<Record> out;
        auto f = store->connect(def);
        f->open(OpenMode::Input);
        Record r(def);
        for (f->readNext(r); f->ok(); f->readNext(r)) out.push_back(r);
        return out;
    }

    // Declared before the store so that it is destroyed after it: the folder must outlast the
    // store that uses it.
    store_testing::TempFolder tmp;
    std::unique_ptr<Store> store;
};

TEST_F(JsonRecordsTest, LoadsFieldsByNameAndDumpsThemBack) {
    json doc = {
        {IVA::def.name,
         {{{IVA::DESDE.name, 20240101}, {IVA::HASTA.name, "20241231"}, {IVA::TASA_1.name, "16.00"},
           {IVA::TASA_2.name, 8}, {IVA::TASA_3.name, 31.5}}}},
        {LOG::def.name,
         {{{LOG::FECHA.name, 20240305}, {LOG::HORA.name, 0}, {LOG::TIPO.name, "ENTRADA"}, {LOG::USUARIO.name, "JOSÉ ÑÁ"}}}},
    };
    ASSERT_EQ(loadRecordsJson(*store, doc), std::nullopt);

    auto rates = all(IVA::def);
    ASSERT_EQ(rates.size(), 1u);
    // Numbers are stored as digits without a point, filled with zeros to the field's length: 16.00
    // in five digits with two decimals is 01600, and the JSON number 31.5 becomes 03150.
    EXPECT_EQ(rates[0].text(IVA::TASA_1), "01600");
    EXPECT_EQ(rates[0].text(IVA::TASA_3), "03150");
    EXPECT_EQ(rates[0].text(IVA::TASA_4), "00000");   // left out: zero
    auto logins = all(LOG::def);
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].trimmed(LOG::USUARIO), "JOS\xC9 \xD1\xC1");   // stored as Windows-1252
    // A binary field left out is a zero byte, which the dump shows as "00".
    EXPECT_EQ(logins[0].text(LOG::ESTATUS), std::string(1, '\0'));

    const auto dumped = dumpRecordsJson(*store, IVA::def);
    // A reference into `dumped`, which has to stay alive as a named variable. The login row
    // further down is copied instead, because its dump is a temporary.
    const auto& row = dumped[IVA::def.name][0];
    EXPECT_EQ(row[IVA::DESDE.name], 20240101);
    EXPECT_EQ(row[IVA::TASA_1.name], "16.00");
    EXPECT_EQ(row[IVA::TASA_4.name], "0.00");
    const auto login = dumpRecordsJson(*store, LOG::def)[LOG::def.name][0];
    EXPECT_EQ(login[LOG::USUARIO.name], "JOSÉ ÑÁ");
    EXPECT_EQ(login[LOG::ESTATUS.name], "00");

    // What was dumped loads again into another folder as the same records.
    store_testing::TempFolder other;
    // The dump is turned into text first, so the strict reader is tested on what the dumper writes
    // too.
    auto copy = Store::createFolder(other.path);
    ASSERT_EQ(loadRecordsJsonText(*copy, dumpRecordsJson(*store, LOG::def).dump()), std::nullopt);
    auto f = copy->connect(LOG::def);
    f->open(OpenMode::Input);
    Record back(LOG::def);
    f->readNext(back);
    // Compares the whole record, so a field the checks above do not name would show a difference
    // as well.
    EXPECT_EQ(back.bytes(), logins[0].bytes());
}

// The cases cover each stage that can refuse: reading the text, finding the file and the field,
// checking the value, the primary key, and the write itself for a duplicate. All share one store,
// so something left by one case could disturb the next.
TEST_F(JsonRecordsTest, BadValuesAreRefusedNamingFileRowAndFieldAndNothingIsLoaded) {
    using namespace std::string_literals;
    struct Case {
        std::string json;    // the TASASIVA part or the whole text when it starts with '!'
        std::string error;   // a part of the message
    };
    // Far beyond the 8 levels the reader allows, so a loader that recursed once per level would
    // risk running out of stack before it could answer.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // Some inputs sit just past a limit: the long USUARIO has 31 characters for a field of 30. The
    // texts with a NUL byte need the s suffix, since a plain literal would end at that byte; the
    // first has it right after 24 characters, hence column 25.
    const Case cases[] = {
        {R"("TASASIVA": {})", "TASASIVA: expects a list of records"},
        {R"("TASASIVA": [{"DESDE": 1}, 7])", "TASASIVA, row 2, expects an object of fields"},
        {R"("TASASIVA": [{"DESDE": 1}, {"NADA": 1}])", "TASASIVA, row 2, field NADA: no such field in TASASIVA"},
        {R"("TASASIVA": [{"DESDE": 1, "TASA-1": "16,5x"}])", "TASASIVA, row 1, field TASA-1: expects a number, got \"16,5x\""},
        {R"("TASASIVA": [{"TASA-1": true}])", "field TASA-1: expects a number"},
        {R"("TASASIVA": [{"TASA-1": "16.005"}])", "field TASA-1: has more than 2 decimals"},
        {R"("TASASIVA": [{"TASA-1": 1000}])", "field TASA-1: does not fit in 3 integer digits"},
        {R"("TASASIVA": [{"TASA-1": -1}])", "field TASA-1: expects a number without sign"},
        {R"("TASASIVA": [{"DESDE": 12345678901234.567}])", "write it as a string"},
        {R"("TASASIVA": [{"DESDE": 1}, {"DESDE": 1}])", "TASASIVA, row 2: duplicate key \"00000001\""},
        {R"("TASASIVA": [], "NOPE": [])", "unknown record file NOPE"},
        {R"("LOGIN": [{"USUARIO": 5}])", "LOGIN, row 1, field USUARIO: expects text, got 5"},
        {R"("LOGIN": [{"USUARIO": "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDE"}])", "field USUARIO: is longer than 30 characters"},
        {R"("LOGIN": [{"USUARIO": "日本"}])", "field USUARIO: has characters that a record cannot hold"},
        {R"("LOGIN": [{"ESTATUS": "ZZ"}])", "field ESTATUS: expects hexadecimal digits"},
        {"!{\"CAJAS\": [", "not valid JSON"},
        {"![]", "expects an object of record files"},
        // Hostile input: each would crash the loader, store a wrong value or
        // pass unseen.
        {R"("TASASIVA": [{"DESDE": )" + deep + "}]",
         "TASASIVA, row 1, field DESDE: lists and objects nested more than 8 deep"},
        {R"("TASASIVA": [{"DESDE": 1, "TASA-1": "1600000000000000000000000000000000000"}])",
         "TASASIVA, row 1, field TASA-1: does not fit in 3 integer digits"},
        {R"("TASASIVA": [{"DESDE": 1, "TASA-1": "-99999999999999999999999999999999999999"}])",
         "field TASA-1: expects a number without sign"},
        {R"("TASASIVA": [{"DESDE": 1}, {"DESDE": 2, "TASA-1": 1e400}])",
         "TASASIVA, row 2, field TASA-1: the number 1e400 is out of range (line 1, column"},
        {R"("TASASIVA": [{"DESDE": 1}], "TASASIVA": [])", "TASASIVA: listed twice"},
        {R"("TASASIVA": [{"DESDE": 1, "TASA-1": 8, "DESDE": 2}])", "TASASIVA, row 1, field DESDE: given twice"},
        {"!{\"CAJAS\": [{\"CAJA\": 1}]}\0{\"TASASIVA\": [{\"DESDE\": 1}]}"s,
         "a NUL byte at line 1, column 25; what follows it would not be read"},
        {"\"TASASIVA\": [{\"DESDE\": 1}\0, {\"DESDE\": 2}]"s, "TASASIVA, row 1: a NUL byte at line 1"},
        {R"("LOGIN": [{"FECHA": 1, "HORA": 1, "TIPO": "ENTRADA\u0000XYZ"}])",
         "LOGIN, row 1, field TIPO: has a control character (code 0)"},
        {R"("TASASIVA": [{"TASA-1": 16}])", "TASASIVA, row 1, field DESDE: missing, and it is part of the primary key"},
        {R"("LOGIN": [{"FECHA": 20240305, "TIPO": "ENTRADA"}])", "LOGIN, row 1, field HORA: missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A good file alongside (loaded first, as "CAJAS" sorts first) must
        // not stay half-loaded.
        const std::string text = c.json[0] == '!' ? c.json.substr(1)
                                                   : "{\"CAJAS\": [{\"CAJA\": 1}], " + c.json + "}";
        auto err = loadRecordsJsonText(*store, text);
        // Stops the test when a bad document was accepted, since the next line dereferences the
        // message.
        ASSERT_TRUE(err.has_value());
        EXPECT_NE(err->find(c.error), std::string::npos) << *err;
        // CAJAS would have been created and written before the bad part was reached, so its
        // absence shows that creating a file is undone along with its rows.
        EXPECT_FALSE(store->exists("CAJAS"));
        EXPECT_FALSE(store->exists("TASASIVA"));
    }
}

} // namespace
} // namespace ludramek
