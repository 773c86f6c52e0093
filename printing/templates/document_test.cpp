/*
 * Exercises document composition from template set to finished bytes. One test compares whole
 * documents with golden files, and the others use small in-memory templates or none at all, so
 * that a single rule decides each result: the limits on counts, the repetition of copies, the
 * banner, the trimming of lines and the printer sequences. The expected texts hold control codes
 * and Windows-1252 bytes as escapes, because the comparison is by byte.
 */
#include "printing/templates/document.h"

#include "data/layouts/impresoras.h"
#include "data/record.h"
#include "data/testing/golden.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace ludramek;
using namespace ludramek::printing;
namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

const fs::path kGolden = fs::path(LUDRAMEK_SOURCE) / "printing/templates/golden";

// The one field table of the golden documents, shaped by `params`: a header,
// three items (the second without its second line, the third named with
// placeholders) and two payment lines, the second unused.
FieldTable goldenFields(const TemplateParams& params) {
    // Fields not set here stay blank from the constructor. Amounts are given 14 characters wide,
    // the positions a number placeholder takes its digits from, so a value with other padding
    // would print shifted or cut.
    FieldTable fields(params);
    fields.set(2, "14-12-2026");
    fields.set(4, "EL FOG\xD3N");
    fields.set(5, "12");
    fields.set(33, "        113.50");
    fields.set(85, "        100.00");
    fields.set(90, "EFECTIVO");
    fields.set(91, "NOSEIMPRIME");
    // The third name looks like a field placeholder and a sequence placeholder. It must print as
    // it stands, since expansion moves past a value once it is inserted.
    const char* items[][3] = {{"PABELLON", "bien servido", "          2.00"},
                              {"TEQUE\xD1OS", "", "          1.00"},
                              {"@001A05 |001", "sin hielo", "         12.00"}};
    for (int n = 1; n <= 3; ++n) {
        // Item 3 lands in fields 121, 122 and 124; the other numbers of its group stay blank.
        fields.setItem(n, 1, items[n - 1][0]);
        fields.setItem(n, 2, items[n - 1][1]);
        fields.setItem(n, 4, items[n - 1][2]);
    }
    return fields;
}

PrinterSequences goldenSequences() {
    // Entry 0 answers to |001 and entry 1 to |002; the remaining entries hold nothing, and a
    // placeholder naming one of them stays in the line as text.
    PrinterSequences sequences;
    sequences[0] = "027 033 016";
    sequences[1] = "027 064";
    return sequences;
}

} // namespace

// One template set and one field table through the three rows of documents;
// the golden files show what each prints, byte for byte.
TEST(Document, EachDocumentRowPrintsTheGoldenText) {
    struct Case { const char* row; const TemplateParams* params; const char* golden; };
    const Case cases[] = {
        {"document", &kDocumentParams, "documento.txt"},      // unused payment lines left out
        {"history", &kHistoryParams, "pie-completo.txt"},     // every footer line
        {"pre-bill", &kPreBillParams, "pie-completo.txt"},
    };
    const PathResolver paths(kGolden);
    const PrinterSequences sequences = goldenSequences();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const auto templates = loadTemplateSet(paths, *c.params, "01");
        ASSERT_TRUE(templates.has_value());
        EXPECT_TRUE(templates->missing.empty());
        const FieldTable fields = goldenFields(*c.params);
        // Each copy has 3 header lines, 3 items of 2 lines and 4 footer lines: 13 lines, or 26 for
        // the two copies, less any footer line that the row drops. selectedCopy is left at 0,
        // which no copy number equals, so B and O placeholders do not fill.
        const ComposedDocument document =
            composeDocument({*c.params, *templates, fields, sequences, {3, 2, 4, 3}, 2});
        ASSERT_TRUE(document.ok()) << document.refused;

        EXPECT_TRUE(ludramek::testing::matchesGolden(kGolden / c.golden, document.text));
        // Every row writes to this same name, so the file is removed at the end of each pass.
        const fs::path written = fs::temp_directory_path() / ("ludramek-doc-" + std::to_string(::getpid()));
        ASSERT_TRUE(writeFile(written, document.text));
        EXPECT_EQ(ludramek::testing::readBytes(written), document.text);
        fs::remove(written);
    }
}

TEST(Document, CountsBeyondAnAreaOrTheFieldTableAreRefusedWithTheRowsMessage) {
    struct Case { const TemplateParams* params; DocumentSizes sizes; bool fits; };
    // Sizes are in the order header lines, lines per item, footer lines, items. Most refused rows
    // break one limit while the rest fit: 100 items of one line would fit the area of 200 but pass
    // the limit of 99.
    const Case cases[] = {
        {&kDocumentParams, {20, 2, 20, 99}, true},   // 198 item lines of 200
        {&kDocumentParams, {21, 2, 20, 1}, false},
        {&kDocumentParams, {20, 2, 21, 1}, false},
        {&kDocumentParams, {0, 2, 1, 1}, false},
        {&kDocumentParams, {1, 2, 0, 1}, false},
        {&kDocumentParams, {1, 2, 1, 0}, false},
        {&kDocumentParams, {1, 1, 1, 100}, false},
        {&kDocumentParams, {1, 3, 1, 1}, false},     // the item block has two lines
        {&kDocumentParams, {1, 0, 1, 1}, true},      // items without lines
        {&kHistoryParams, {1, 1, 1, 50}, true},
        {&kHistoryParams, {1, 1, 1, 51}, false},     // 600 fields: fifty items
        {&kHistoryParams, {1, 2, 1, 26}, false},     // 52 item lines of 50
        {&kPreBillParams, {15, 1, 1, 1}, true},
        {&kPreBillParams, {16, 1, 1, 1}, false},     // a header of fifteen lines
        {&kKitchenParams, {15, 2, 20, 25}, true},
        {&kKitchenParams, {16, 2, 20, 25}, false},
    };
    // With no template lines at all, only the counts can decide whether a document is refused.
    const TemplateSet none;
    const PrinterSequences sequences;
    for (const Case& c : cases) {
        const FieldTable fields(*c.params);
        const auto document = composeDocument({*c.params, none, fields, sequences, c.sizes, 1});
        const std::string where = std::to_string(c.sizes.headerLines) + "/" + std::to_string(c.sizes.linesPerItem) +
                                  "/" + std::to_string(c.sizes.footerLines) + "/" + std::to_string(c.sizes.items);
        EXPECT_EQ(document.ok(), c.fits) << where;
        if (!c.fits) {
            EXPECT_EQ(document.refused, c.params->sizeMessage) << where;
            EXPECT_TRUE(document.text.empty()) << where;
        }
    }
}

TEST(Document, CopiesFollowOneAnotherAndConfiguredLinesWithoutTemplatePrintBlank) {
    const TemplateSet none;
    const FieldTable fields(kDocumentParams);
    // The request holds references only; the empty sequence table made by {} lives until the call
    // has returned, which is long enough because the result owns its text.
    const auto document = composeDocument({kDocumentParams, none, fields, {}, {10, 2, 8, 3}, 3});
    ASSERT_TRUE(document.ok());
    std::string expected;
    // Each copy has 10 + 3 x 2 + 8 = 24 lines, so 72 are expected. A line without template text
    // still prints one blank, which keeps the document's length as configured.
    for (int i = 0; i < 3 * (10 + 6 + 8); ++i) expected += " \r\n";
    EXPECT_EQ(document.text, expected);
}

TEST(Document, TheVoidedTicketsBannerCoversTheStartOfEveryCopysFirstLine) {
    TemplateSet templates;
    templates.header = {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "@005"};
    templates.footer = {"FIN"};
    FieldTable fields(kVoidedTicketParams);
    fields.set(5, "12");
    const auto document = composeDocument({kVoidedTicketParams, templates, fields, {}, {2, 0, 1, 1}, 2});
    // The banner is 19 bytes long, two control sequences of 3 around 13 characters, so it hides A
    // to S and the line goes on at T. The second header line shows that only the first is covered.
    const std::string copy = "\x1B\x21\x10* ANULACION *\x1B\x21\x01TUVWXYZ\r\n12\r\nFIN\r\n";
    EXPECT_EQ(document.text, copy + copy);

    templates.header = {"SHORT"};
    const auto shortLine = composeDocument({kVoidedTicketParams, templates, fields, {}, {1, 0, 1, 1}, 1});
    // SHORT has 5 characters and disappears whole under the 19 bytes; the blanks behind the banner
    // are trimmed.
    EXPECT_EQ(shortLine.text, "\x1B\x21\x10* ANULACION *\x1B\x21\x01\r\nFIN\r\n");
}

TEST(Document, WrittenLinesLoseOnlyTrailingBlanksAndEndInCrLf) {
    struct Case { std::string expanded; std::string written; };
    const Case cases[] = {
        {"Total    ", "Total\r\n"},
        {std::string(200, ' '), " \r\n"},
        {"", " \r\n"},
        {"A\0 "s, "A\0\r\n"s},               // a NUL is not a blank
        {"\x1B\x21\x10  ", "\x1B\x21\x10\r\n"},
        {"  x  y  ", "  x  y\r\n"},
        {"\xC1rea", "\xC1rea\r\n"},           // Windows-1252 bytes as they are
        {std::string(260, 'x'), std::string(250, 'x') + "\r\n"},
    };
    // The width limits the text alone: 260 characters are cut to 250 and CR LF comes on top.
    for (const Case& c : cases) EXPECT_EQ(outputLine(c.expanded, 250), c.written) << c.expanded;
    // A second width shows that the cut follows the argument and is no fixed 250.
    EXPECT_EQ(outputLine(std::string(160, 'k'), 150), std::string(150, 'k') + "\r\n");
}

TEST(Document, ThePrinterRecordsSequencesAreItsTwelveEntriesFirstFiftyCharacters) {
    namespace I = layout::IMPRESORAS;
    Record printer(I::def);
    printer.setText(I::SECUENCIA[0], "027 033 016");
    // The code starts at character 51, so the entry read must be all blank.
    printer.setText(I::SECUENCIA[11], std::string(50, ' ') + "027");  // beyond the fifty read
    const PrinterSequences sequences = sequencesOf(printer);
    EXPECT_EQ(sequences[0].substr(0, 11), "027 033 016");
    EXPECT_EQ(sequences[11], std::string(50, ' '));

    TemplateSet templates;
    // |001 becomes the three bytes 27, 33 and 16. |012 names the blank entry, gives no bytes and
    // stays in the line as text.
    templates.header = {"|001|012X"};
    templates.footer = {"."};
    const FieldTable fields(kDocumentParams);
    const auto document = composeDocument({kDocumentParams, templates, fields, sequences, {1, 0, 1, 1}, 1});
    EXPECT_EQ(document.text, "\x1B\x21\x10|012X\r\n.\r\n");
}
