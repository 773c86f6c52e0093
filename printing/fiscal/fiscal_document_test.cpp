/*
 * Checks the composed bytes, the size limits and the template set codes of the fiscal families.
 * Most document tests go through print, which builds the fields of a sample document and composes
 * its files in one copy. The blank line test fills the field table and templates by hand instead,
 * to control which item lines are blank. Offsets of 58 in the tests are one written line of 56
 * characters plus CR LF.
 */
#include "printing/fiscal/fiscal_document.h"

#include "data/testing/golden.h"
#include "printing/fiscal/fiscal_fields.h"
#include "printing/fiscal/testing/sample_document.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace ludramek;
using namespace ludramek::printing;
using namespace ludramek::printing::fiscal;
using namespace ludramek::printing::fiscal::testing;
namespace fs = std::filesystem;

namespace {

const fs::path kGolden = fs::path(LUDRAMEK_SOURCE) / "printing/fiscal/golden";

void expectGolden(const std::string& name, const std::string& bytes) {
    EXPECT_TRUE(ludramek::testing::matchesGolden(kGolden / name, bytes));
}

// When the field builder refuses, `files` stays empty and its ok() is still true, so a test must
// look at `built` first.
struct Printed {
    BuiltFields built;
    FiscalFiles files;
};

// `creditNote` reaches only composeFiscal, so the caller must pass a document of the same kind.
Printed print(Family f, bool creditNote, FiscalDocument doc) {
    const FamilyRow& row = family(f);
    FieldTable fields(kFieldCount, row.fieldWidth);
    Printed out;
    out.built = buildFields(row, doc, fields);
    if (!out.built.ok()) return out;
    // The values follow the order of FiscalSizes. Lines per item and items come from the field
    // builder, the header and footer counts from the document's cash box.
    FiscalSizes sizes{int(doc.cashBox.num(layout::CAJAS::LINEAS_ENCABEZADO).toInt()), out.built.linesPerItem,
                      int(doc.cashBox.num(layout::CAJAS::LINEAS_PIE).toInt()), out.built.items, 1};
    out.files = composeFiscal(row, sampleTemplates(f), fields, PrinterSequences{}, creditNote, sizes);
    return out;
}

} // namespace

// Every family prints the same invoice and its credit note; the files are
// compared byte for byte.
TEST(FiscalDocument, EachFamilyWritesItsGoldenFiles) {
    const struct { Family family; const char* name; } cases[] = {
        {Family::Bixolon, "bixolon"}, {Family::PP9, "pp9"},       {Family::DT230, "dt230"},
        {Family::Epson, "epson"},     {Family::Bmc, "bmc"},       {Family::Bematech, "bematech"},
    };
    for (const auto& c : cases) {
        for (bool credit : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (credit ? " credit note" : " invoice"));
            const Printed p = print(c.family, credit, sampleDocument(credit));
            // A refusal ends the whole test here, while a golden mismatch is only recorded and the
            // remaining families still run.
            ASSERT_TRUE(p.built.ok()) << p.built.refused;
            ASSERT_TRUE(p.files.ok()) << p.files.refused;
            const std::string stem = std::string(c.name) + (credit ? "-credit" : "");
            expectGolden(stem + ".cmd", p.files.commands);
            // A family that sends its footer to the command file must leave the payments string
            // empty.
            if (family(c.family).footerToPayments) expectGolden(stem + ".pag", p.files.payments);
            else EXPECT_TRUE(p.files.payments.empty());
        }
    }
}

TEST(FiscalDocument, TheItemCommandOfThePp9Line) {
    const Printed invoice = print(Family::PP9, false, sampleDocument());
    // Skips three header lines. The item line is "!", ten price digits 0000001000, eight quantity
    // digits 00002000 and 35 positions of description, then two blanks to reach 56.
    const std::string firstItem = invoice.files.commands.substr(3 * 58, 58);
    EXPECT_EQ(firstItem, "!000000100000002000PIZZA" + std::string(30, ' ') + "  \r\n");
    const Printed credit = print(Family::PP9, true, sampleDocument(true));
    // A PP9 credit note has five header lines, so the first item starts at 5 x 58. The 25
    // characters are "d1", 18 digits and "PIZZA".
    EXPECT_EQ(credit.files.commands.substr(5 * 58, 25), "d1000000100000002000PIZZA");
}

TEST(FiscalDocument, CountsThatDoNotFitAreRefusedAndNothingIsWritten) {
    struct Case { int header, perItem, footer, items; bool credit; Family family; bool fits; };
    // The rows sit on both sides of the limits: 25 items of 2 lines make 50 and fit, 26 make 52
    // and do not. For Bmc the "D" line counts, so 14 configured lines fill the 15 places and 15
    // overflow them.
    const Case cases[] = {
        {3, 1, 5, 3, false, Family::Bixolon, true},
        {0, 1, 5, 3, false, Family::Bixolon, false},   // no header lines
        {3, 1, 0, 3, false, Family::Bixolon, false},
        {3, 1, 5, 0, false, Family::Bixolon, false},   // no item
        {16, 1, 5, 3, false, Family::Bixolon, false},  // beyond the 15 header lines
        {15, 1, 5, 3, false, Family::Bixolon, true},
        {15, 1, 5, 3, true, Family::PP9, true},        // a credit note writes 5
        {14, 1, 5, 3, true, Family::Bmc, true},        // "D" and 14 lines
        {15, 1, 5, 3, true, Family::Bmc, false},
        {3, 1, 21, 3, false, Family::Epson, false},    // beyond the 20 footer lines
        {3, 3, 5, 3, false, Family::Epson, false},     // 3 lines per item
        {3, 2, 5, 25, false, Family::Epson, true},     // 50 item lines
        {3, 2, 5, 26, false, Family::Epson, false},
        {3, 0, 5, 3, false, Family::Epson, true},      // no item line at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.header << "/" << c.perItem << "/" << c.footer << "/" << c.items);
        EXPECT_EQ(fiscalSizesFit(family(c.family), c.credit, {c.header, c.perItem, c.footer, c.items, 1}), c.fits);
    }
    // The same refusal through the whole path: a footer count of 0 lies below 1, so composeFiscal
    // returns before it appends a line.
    FiscalDocument doc = sampleDocument();
    doc.cashBox.setNum(layout::CAJAS::LINEAS_PIE, 0);
    const Printed p = print(Family::Bixolon, false, doc);
    EXPECT_EQ(p.files.refused, "Tamaños del documento inválidos!");
    EXPECT_TRUE(p.files.commands.empty());
}

TEST(FiscalDocument, ABlankItemLineIsWrittenButKeepsTheItem) {
    // Two template lines per item, the second blank for the first item only.
    const FamilyRow& row = family(Family::Bixolon);
    // Fields of successive items lie 10 apart, so the template's 101 reads 111 for the second item
    // and 121 for the third.
    FieldTable fields(kFieldCount, row.fieldWidth);
    fields.set(101, "ITEM1");
    fields.set(102, "");
    fields.set(111, "ITEM2");
    fields.set(112, "SECOND2");
    fields.set(121, "ITEM3");
    fields.set(122, "SECOND3");
    TemplateSet t;
    t.header = {"H"};
    t.itemBlock = {"@101A10", "@102A10"};
    t.footer = {"F"};
    // One header line, two lines per item, one footer line, three items and two copies.
    const FiscalFiles out = composeFiscal(row, t, fields, PrinterSequences{}, false, {1, 2, 1, 3, 2});
    std::vector<std::string> lines;
    for (size_t at = 0; at < out.commands.size(); at += 58) lines.push_back(out.commands.substr(at, 10));
    // Each copy has one header line and 3 x 2 item lines. The blank second line does not count, so
    // ITEM1 prints again before the item moves on, and the six lines run out before ITEM3 appears.
    // The second copy repeats the first because the item position starts afresh.
    const std::vector<std::string> expected{"H         ", "ITEM1     ", "          ", "ITEM1     ",
                                            "SECOND2   ", "ITEM2     ", "SECOND3   ", "H         ",
                                            "ITEM1     ", "          ", "ITEM1     ", "SECOND2   ",
                                            "ITEM2     ", "SECOND3   "};
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(out.payments.empty());   // "F" starts with no digit
}

// The cash box code is the first two characters of the reference. Bixolon and Bmc keep it even for
// a credit note, while PP9 changes to its own code for credit notes only.
TEST(FiscalDocument, TemplateSetCodeByFamilyAndKind) {
    EXPECT_EQ(templateSetCode(family(Family::Bixolon), "0300001234", true), "03");
    EXPECT_EQ(templateSetCode(family(Family::PP9), "0300001234", false), "03");
    EXPECT_EQ(templateSetCode(family(Family::PP9), "0300001234", true), "DT");
    EXPECT_EQ(templateSetCode(family(Family::DT230), "0300001234", true), "DT");
    EXPECT_EQ(templateSetCode(family(Family::Bematech), "0300001234", true), "BM");
    EXPECT_EQ(templateSetCode(family(Family::Bmc), "0300001234", true), "03");
}
