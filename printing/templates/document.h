// Composing a printed document from a loaded template set and a filled field
// table, and writing it.
//
// A printing form calls, in this order:
//   1. loadTemplateSet (template_set.h) for its row and set code;
//   2. FieldTable::clear, then its field fillers;
//   3. composeDocument with the line counts and copies; when it returns the
//      size message, the form shows it and writes nothing;
//   4. writes it whole under the output name (writeInstallationFile,
//      data/safe_file.h), then runs the print command.
//
// One copy is the header lines, then each item's block (item n expanded with
// field offset 10 x (n - 1); a line that expands to blanks is written and
// still belongs to its item), then the footer lines; the copies follow one
// another in the one text with nothing between them.
#pragma once
#include "data/safe_file.h"
#include "printing/templates/field_table.h"
#include "printing/templates/printer_sequences.h"
#include "printing/templates/template_params.h"
#include "printing/templates/template_set.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace ludramek::printing {

// The line counts of one document, from the form's cash box and its item stage.
struct DocumentSizes {
    int headerLines = 0;   // 1..99 and within the header area
    int linesPerItem = 0;  // 0..the item block's lines
    int footerLines = 0;   // 1..99 and within the footer area
    int items = 0;         // 1..99, within the field table; items x lines within the item area
};

struct DocumentRequest {
    const TemplateParams& params;
    const TemplateSet& templates;
    const FieldTable& fields;           // shaped by the same row
    const PrinterSequences& sequences;  // PrinterSequences{} when the printer is missing
    DocumentSizes sizes;
    int copies = 1;
    int selectedCopy = 0;               // the copy on which B and O placeholders fill (0: none)
};

struct ComposedDocument {
    std::string text;     // every copy, lines ended by CR LF (Windows-1252 bytes)
    std::string refused;  // the row's size message when the counts do not fit; text is then empty
    bool ok() const { return refused.empty(); }
};

// True when the counts fit the row's areas and field table (a configured
// line that the template file does not supply prints blank).
bool sizesFit(const TemplateParams& params, const FieldTable& fields, const DocumentSizes& sizes);

ComposedDocument composeDocument(const DocumentRequest& request);

// One written line (GRABAR-LINEA-FORMATO): the first `outputWidth` bytes of
// an expanded line without trailing blanks (an all-blank line is one blank;
// NUL and control bytes are kept), then CR LF.
std::string outputLine(std::string_view expanded, int outputWidth);

} // namespace ludramek::printing
