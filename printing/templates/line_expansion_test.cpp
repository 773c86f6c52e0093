#include "printing/templates/line_expansion.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace ludramek::printing;
using namespace std::string_literals;

namespace {

// The field table and printer of the examples.
struct Sample {
    explicit Sample(const TemplateParams& params = kDocumentParams) : params(params), fields(params) {
        fields.set(1, "JUAN PEREZ");
        fields.set(5, "12");
        fields.set(7, "@001A05 |001");  // a customer name holding placeholders
        fields.set(8, "|001X");
        fields.set(33, "      1,234.56-");  // an edited amount: 14 positions and the sign
        fields.set(121, "ITEM3 NAME");
        sequences[0] = "027 033 016";
        sequences[1] = "027 064";
        sequences[2] = "002 010 013 064 124";  // codes the table does not list
        sequences[3] = "027 A64 033";
        sequences[4] = "009";
        sequences[5] = "027 027 027 027 027 027 027 027 027 027";
        sequences[6] = "027     033";
    }
    // The expanded line without its trailing blanks.
    std::string expand(std::string_view line, int offset = 0, int copy = 1, int selectedCopy = 0) const {
        std::string out = expandLine(line, {params, fields, sequences, offset, copy, selectedCopy});
        return out.substr(0, out.find_last_not_of(' ') + 1);
    }
    const TemplateParams& params;
    FieldTable fields;
    PrinterSequences sequences;
};

} // namespace

TEST(LineExpansion, ReplacesFieldsAndSequencesAsTheTemplateSays) {
    struct Case { const char* line; std::string shown; };
    const Case cases[] = {
        {"Mesa: @005A10|001X", "Mesa: 12        \x1B\x21\x10X"},
        {"[@033N12]", "[    1,234.56]"},           // N leaves out the sign position
        {"[@033A15]", "[      1,234.56-]"},
        {"[@033N16]", "[        1,234.56]"},       // wider than the number: blanks first
        {"[@001A00]", "[]"},
        {"[@001A  ]", "[]"},                        // a blank width is 00
        {"[@001A60]", "[JUAN PEREZ" + std::string(50, ' ') + "]"},  // never beyond the entry
        {"[@005 mesa]", "[12 mesa]"},               // short form: without trailing blanks
        {"[@099]", "[ ]"},                          // short form of a blank field
        {"[@001a10]", "[JUAN PEREZa10]"},           // type letters are capitals
        {"X@ABCD x@123Z", "X@ABCD x Z"},
        {"[@012B10] rest", "["},                    // B and O fill only on the selected copy
        {"[@012O10] rest", "["},
        {"|001ABC", "\x1B\x21\x10" "ABC"},
        {"|002", "\x1B\0"s},
        {"|003", "\0\0\0\0\0"s},                    // an unlisted code gives 00
        {"|004", "\x1B\x21"},                       // a group that is not digits is skipped
        {"|007", "\x1B"},                           // a blank group ends the sequence
        {"|013 |000 |012 |0A1", "|013 |000 |012 |0A1"},  // no such sequence, or no group
    };
    const Sample sample;
    for (const Case& c : cases) EXPECT_EQ(sample.expand(c.line), c.shown) << c.line;
}

TEST(LineExpansion, InsertedValuesAreNeverExpandedAgain) {
    const Sample sample;
    EXPECT_EQ(sample.expand("[@007]"), "[@001A05 |001]");
    EXPECT_EQ(sample.expand("[@007A12]"), "[@001A05 |001]");
    EXPECT_EQ(sample.expand("@008A05 @008"), "|001X |001X");
    // A sequence's bytes are not looked at either, nor is the text after them skipped.
    EXPECT_EQ(sample.expand("|001@005"), "\x1B\x21\x10" "12");
}

TEST(LineExpansion, ItemLinesReadTheirItemsFieldsAndNumbersNeverWrap) {
    const Sample sample;
    EXPECT_EQ(sample.expand("@101A20", 20), "ITEM3 NAME");

    // Item 91 of a document: 101 + 900 is field 1001, not field 001.
    Sample document;
    document.fields.set(1001, "ITEM 91");
    EXPECT_EQ(document.expand("[@101A10]", 900), "[ITEM 91   ]");
    const Sample preBill(kPreBillParams);  // 600 fields: beyond them reads blank
    EXPECT_EQ(preBill.expand("[@101A10]", 900), "[          ]");
}

TEST(LineExpansion, FieldsCutTheLineAtItsWidthWhileSequencesMayPushPastIt) {
    const Sample document;
    // Two fields of 99 fill 198 positions; the "|001" after them keeps two.
    EXPECT_EQ(document.expand("@005A99@005A99|001"),
              "12" + std::string(97, ' ') + "12" + std::string(97, ' ') + "|0");
    // Ten bytes at position 197 end the line at 206, within the 250 written.
    const std::string pushed = document.expand("@005A99@005A97|006");
    EXPECT_EQ(pushed.size(), 206u);
    EXPECT_EQ(pushed.substr(196), std::string(10, '\x1B'));

    const Sample kitchen(kKitchenParams);  // 150 positions in all
    EXPECT_EQ(kitchen.expand("@005A99@005A47|006"),
              "12" + std::string(97, ' ') + "12" + std::string(45, ' ') + std::string(4, '\x1B'));
}

TEST(LineExpansion, EachRowTranslatesCodesThroughItsOwnTable) {
    struct Case { const TemplateParams* params; int code; char byte; };
    const Case cases[] = {
        {&kDocumentParams, 9, '\x09'},     {&kKitchenParams, 9, '\0'},        {&kDocumentParams, 139, '\x8B'},
        {&kKitchenParams, 139, '\0'},      {&kKitchenParams, 29, '\x1D'},     {&kVoidedTicketParams, 29, '\0'},
        {&kKitchenParams, 86, 'V'},        {&kVoidedTicketParams, 86, '\0'},  {&kVoidedTicketParams, 27, '\x1B'},
        {&kDocumentParams, 0, '\0'},       {&kDocumentParams, 256, '\0'},     {&kDocumentParams, 999, '\0'},
    };
    for (const Case& c : cases) {
        Sample sample(*c.params);
        char group[4];
        std::snprintf(group, sizeof group, "%03d", c.code);
        sample.sequences[4] = group;
        EXPECT_EQ(sample.expand("|005"), std::string(1, c.byte)) << c.code;
    }
}

TEST(LineExpansion, BAndOFillOnlyOnTheSelectedCopy) {
    const Sample sample;
    EXPECT_EQ(sample.expand("[@001B04][@033O12]", 0, 2, 2), "[JUAN][    1,234.56]");
    EXPECT_EQ(sample.expand("[@001B04][@033O12]", 0, 1, 2), "[");
    EXPECT_EQ(sample.expand("[@001A04][@033O12]", 0, 1, 2), "[JUAN][");
}
