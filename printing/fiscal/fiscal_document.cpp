/*
 * Turns a template set and a filled field table into the bytes of a fiscal document. composeFiscal
 * has the sizes checked first and then appends copy after copy to the two output strings. The size
 * check and the writing both take the header from headerLines, so the number of lines checked is
 * the number written. Nothing here touches a file; the caller gets the bytes or the refusal text.
 */
#include "printing/fiscal/fiscal_document.h"

#include "printing/templates/line_expansion.h"

#include <algorithm>

namespace ludramek::printing::fiscal {

namespace {

constexpr int kMostLines = 99;   // of each count
constexpr size_t kPaymentLine = 15;
constexpr size_t kCountedPositions = 150;

bool within(int value, int low, int high) { return value >= low && value <= high; }

// An index outside the part, or a negative one, gives an empty view, so a template shorter than
// the configured count prints blank lines. The view points into `part`, which must outlive it.
std::string_view lineOf(const std::vector<std::string>& part, int n) {
    return n >= 0 && size_t(n) < part.size() ? std::string_view(part[size_t(n)]) : std::string_view();
}

// The header lines a copy writes, in order: template line numbers (from 0),
// -1 for the credit note's "D" line.
std::vector<int> headerLines(const FamilyRow& row, bool creditNote, int configured) {
    std::vector<int> out;
    if (creditNote && row.creditMarkLine) {
        out.push_back(-1);
        for (int n = 1; n <= configured; ++n) out.push_back(n);
        return out;
    }
    const int count = creditNote && row.creditHeaderLines ? row.creditHeaderLines : configured;
    for (int n = 0; n < count; ++n) out.push_back(n);
    return out;
}

// Cuts or pads to exactly `width`, so a width of 56 gives 58 bytes with CR LF.
std::string fixedLine(std::string_view expanded, size_t width) {
    std::string line(expanded.substr(0, std::min(expanded.size(), width)));
    line.resize(width, ' ');
    return line + "\r\n";
}

// An empty line counts as blank too. composeFiscal passes the expanded text before it is cut to
// the line width.
bool blankStart(std::string_view expanded) {
    const std::string_view counted = expanded.substr(0, std::min(expanded.size(), kCountedPositions));
    return counted.find_first_not_of(' ') == std::string_view::npos;
}

} // namespace

std::string templateSetCode(const FamilyRow& row, std::string_view referencia, bool creditNote) {
    if (creditNote && !row.creditSetCode.empty()) return std::string(row.creditSetCode);
    return std::string(referencia.substr(0, std::min<size_t>(2, referencia.size())));
}

bool fiscalSizesFit(const FamilyRow& row, bool creditNote, const FiscalSizes& s) {
    // The 1 to 99 test comes first and so bounds the header list built next and the product of
    // items and lines below.
    if (!within(s.headerLines, 1, kMostLines) || !within(s.items, 1, kMostLines) ||
        !within(s.footerLines, 1, kMostLines))
        return false;
    const int header = int(headerLines(row, creditNote, s.headerLines).size());
    return header <= kHeaderCapacity && s.footerLines <= kFooterCapacity &&
           within(s.linesPerItem, 0, kItemBlockCapacity) && s.items * s.linesPerItem <= kItemLinesCapacity;
}

FiscalFiles composeFiscal(const FamilyRow& row, const printing::TemplateSet& templates,
                          const printing::FieldTable& fields, const printing::PrinterSequences& sequences,
                          bool creditNote, const FiscalSizes& sizes) {
    FiscalFiles out;
    if (!fiscalSizesFit(row, creditNote, sizes)) {
        out.refused = std::string(printing::kDocumentSizeMessage);
        return out;
    }
    const printing::TemplateParams params = templateParams(row);
    const size_t width = size_t(row.lineWidth);
    const std::vector<int> header = headerLines(row, creditNote, sizes.headerLines);
    for (int copy = 1; copy <= sizes.copies; ++copy) {
        // B and O placeholders fill on no copy of a fiscal document.
        printing::Expansion with{params, fields, sequences, 0, 1, 0};
        for (int n : header) {
            const std::string_view text = n < 0 ? std::string_view("D") : lineOf(templates.header, n);
            out.commands += fixedLine(printing::expandLine(text, with), width);
        }
        int item = 0, lineInItem = 1;
        // The template line follows `i`, while the item moves on only after enough non-blank
        // lines, so a blank line shifts the two against each other. With no lines per item the
        // loop does not run and the modulo is never reached.
        for (int i = 0; i < sizes.items * sizes.linesPerItem; ++i) {
            with.fieldOffset = 10 * item;
            const std::string expanded = printing::expandLine(lineOf(templates.itemBlock, i % sizes.linesPerItem), with);
            out.commands += fixedLine(expanded, width);
            if (blankStart(expanded)) continue;
            if (++lineInItem > sizes.linesPerItem) {
                ++item;
                lineInItem = 1;
            }
        }
        // Without this reset the footer would read its fields shifted by the last item's offset.
        with.fieldOffset = 0;
        for (int n = 0; n < sizes.footerLines; ++n) {
            const std::string expanded = printing::expandLine(lineOf(templates.footer, n), with);
            // The digit is looked for after expansion, so a field's value can decide whether the
            // line is kept.
            if (!row.footerToPayments)
                out.commands += fixedLine(expanded, width);
            else if (!expanded.empty() && expanded[0] >= '0' && expanded[0] <= '9')
                out.payments += fixedLine(expanded, kPaymentLine);
        }
    }
    return out;
}

} // namespace ludramek::printing::fiscal
