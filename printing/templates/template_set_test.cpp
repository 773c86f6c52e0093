/*
 * Checks template loading against real files in a temporary folder, and the field table in memory.
 * The fixture gives each of its tests a fresh directory with a data folder and removes it
 * afterwards. Those tests write template files there, load a set through a PathResolver on that
 * directory, and compare the lines kept, the missing names or the message for the user.
 */
#include "printing/templates/template_set.h"

#include "printing/templates/field_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sys/stat.h>

using namespace ludramek;
using namespace ludramek::printing;
namespace fs = std::filesystem;

namespace {

class TemplateFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ludramek-templates-XXXXXX").string();
        // mkdtemp writes the final name over the X characters in the string itself, so pattern is
        // a usable path only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        fs::create_directory(dir / "data");
    }
    void TearDown() override {
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // the teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // A template file of `count` lines "<prefix> 1", "<prefix> 2", ...
    void lines(const std::string& name, const std::string& prefix, int count) {
        std::ofstream out(dir / "data" / name, std::ios::binary);
        // Lines end in CR LF, and the expected texts hold neither character, so loading must strip
        // both.
        for (int i = 1; i <= count; ++i) out << prefix << ' ' << i << "\r\n";
    }
    fs::path dir;
};

// The loaded form of what lines() writes: ("ITEM", 2, 80) gives "ITEM 1" and "ITEM 2", each blank
// padded to 80 characters.
std::vector<std::string> numbered(const std::string& prefix, int count, size_t width) {
    std::vector<std::string> out;
    for (int i = 1; i <= count; ++i) {
        out.push_back(prefix + ' ' + std::to_string(i));
        out.back().resize(width, ' ');
    }
    return out;
}

} // namespace

TEST_F(TemplateFiles, EachPartKeepsItsFirstLinesOfTheRowsWidth) {
    lines("encabezad07.txt", "HEADER", 25);  // names are found whatever their case
    lines("RENGLONES07.TXT", "ITEM", 3);
    // The line written is 102 characters, 100 F and then " 1"; the cut at 80 leaves only F.
    lines("PIEPAGINA07.TXT", std::string(100, 'F'), 1);
    const auto set = loadTemplateSet(PathResolver(dir), kDocumentParams, "07");
    ASSERT_TRUE(set.has_value());
    EXPECT_EQ(set->header, numbered("HEADER", 20, 80));
    EXPECT_EQ(set->itemBlock, numbered("ITEM", 2, 80));
    EXPECT_EQ(set->footer, std::vector<std::string>{std::string(80, 'F')});
    EXPECT_TRUE(set->missing.empty());

    lines("ENCABEZADCOM07.TXT", "KITCHEN", 18);
    const auto kitchen = loadTemplateSet(PathResolver(dir), kKitchenParams, "07");
    ASSERT_TRUE(kitchen.has_value());
    EXPECT_EQ(kitchen->header, numbered("KITCHEN", 15, 80));
}

TEST_F(TemplateFiles, MissingFilesAreNamedAndUnsafeSetCodesRefused) {
    lines("ENCABEZADP1.TXT", "HEADER", 2);
    const auto set = loadTemplateSet(PathResolver(dir), kPreBillParams, "P1");
    ASSERT_TRUE(set.has_value());
    EXPECT_EQ(set->header.size(), 2u);
    EXPECT_TRUE(set->itemBlock.empty());
    // Names come in loading order, item block before footer: the first failure does not stop the
    // next part from being tried.
    EXPECT_EQ(set->missing, (std::vector<std::string>{"DATA\\RENGLONESP1.TXT", "DATA\\PIEPAGINAP1.TXT"}));

    // The last code is two literals because a hex escape takes in every hex digit after it, and
    // the 1 would become part of it.
    for (const char* code : {"", "..", "0/", "0\\", "A.", "\x01" "1"})
        EXPECT_FALSE(loadTemplateSet(PathResolver(dir), kDocumentParams, code).has_value()) << code;
    for (const char* code : {"01", "P1", "a-", "1 "}) EXPECT_TRUE(isSafeNamePart(code)) << code;
}

// A file of the set that is there but cannot be read is told as unusable,
// naming it; one that is not there, or leads out of the installation, as
// missing. Nothing waits on a pipe.
TEST_F(TemplateFiles, AFileThatIsThereButCannotBeReadIsNamedAsUnusable) {
    // Lies beside the temporary folder, not in it, so TearDown does not reach it and the test
    // removes it itself.
    const fs::path outside = dir.parent_path() / (dir.filename().string() + "-fuera.txt");
    std::ofstream(outside) << "@033N12\r\n";
    const struct {
        const char* what;
        std::function<void(const fs::path&)> place;
        const char* told;
    } cases[] = {
        {"folder", [](const fs::path& f) { fs::create_directory(f); },
         "Formato no se puede usar: DATA\\RENGLONES07.TXT!"},
        {"pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
         "Formato no se puede usar: DATA\\RENGLONES07.TXT!"},
        {"link to nothing", [&](const fs::path& f) { fs::create_symlink(dir / "data" / "NADA.TXT", f); },
         "Formato no se puede usar: DATA\\RENGLONES07.TXT!"},
        {"missing", [](const fs::path&) {}, "Formato no existe: DATA\\RENGLONES07.TXT!"},
        {"link out of the installation", [&](const fs::path& f) { fs::create_symlink(outside, f); },
         "Formato no existe: DATA\\RENGLONES07.TXT!"},
    };
    // With a readable header, the item block is the first part to fail in every case. The footer
    // is missing too, which shows that a later failure changes neither the name told nor the
    // unusable flag.
    lines("ENCABEZAD07.TXT", "HEADER", 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path item = dir / "data" / "RENGLONES07.TXT";
        c.place(item);
        const auto set = loadTemplateSet(PathResolver(dir), kDocumentParams, "07");
        ASSERT_TRUE(set.has_value());
        EXPECT_EQ(missingTemplateText(*set), c.told);
        // Frees the name for the next case. A link is removed without touching its target, and a
        // name that is not there is no error.
        fs::remove(item);
    }
    fs::remove(outside);
}

TEST(FieldTable, EntriesAreCutOrPaddedAndClearingBlanksEveryOne) {
    FieldTable fields(kHistoryParams);
    // Item fields start at 101, ten to an item: (600 - 100) / 10 = 50 items here, (1200 - 100) /
    // 10 = 110 for the document row.
    EXPECT_EQ(fields.itemCapacity(), 50);
    EXPECT_EQ(FieldTable(kDocumentParams).itemCapacity(), 110);
    fields.set(1, std::string(60, 'x'));
    // Field 9 of item 50 is entry 100 + 10 x 49 + 9 = 599, read back below.
    fields.setItem(50, 9, "LAST");
    EXPECT_EQ(fields.field(1), std::string(50, 'x'));
    EXPECT_EQ(fields.field(599), "LAST" + std::string(46, ' '));
    EXPECT_THROW(fields.set(601, "x"), std::out_of_range);
    EXPECT_THROW(fields.set(0, "x"), std::out_of_range);
    EXPECT_EQ(fields.field(0), std::string(50, ' '));
    EXPECT_EQ(fields.field(601), std::string(50, ' '));

    fields.clear();
    for (int n = 1; n <= fields.count(); ++n) ASSERT_EQ(fields.field(n), std::string(50, ' ')) << n;
}
