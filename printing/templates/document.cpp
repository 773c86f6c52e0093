/*
 * Builds the whole text of a document in memory, copy after copy, from template lines and a field
 * table. The counts are checked first, so a refused request yields only the size message. Each
 * template line then goes through expandLine, which fills it in, and outputLine, which cuts, trims
 * and ends it.
 */
#include "printing/templates/document.h"

#include "printing/templates/line_expansion.h"

#include <algorithm>

namespace ludramek::printing {
namespace {

constexpr int kMostLines = 99;  // of each count

bool within(int value, int low, int high) { return value >= low && value <= high; }

// Line `n` (from 0) of a part; blank when the file did not supply it.
std::string_view templateLine(const std::vector<std::string>& part, int n) {
    return size_t(n) < part.size() ? std::string_view(part[size_t(n)]) : std::string_view();
}

} // namespace

// Zero lines per item is allowed, but zero items is not. Both factors are bounded before they are
// multiplied: 99 items of 2 lines need an item area of at least 198.
bool sizesFit(const TemplateParams& params, const FieldTable& fields, const DocumentSizes& sizes) {
    return within(sizes.headerLines, 1, std::min(kMostLines, params.header.area)) &&
           within(sizes.footerLines, 1, std::min(kMostLines, params.footer.area)) &&
           within(sizes.items, 1, std::min(kMostLines, fields.itemCapacity())) &&
           within(sizes.linesPerItem, 0, params.items.load) &&
           sizes.items * sizes.linesPerItem <= params.items.area;
}

ComposedDocument composeDocument(const DocumentRequest& request) {
    const TemplateParams& params = request.params;
    const DocumentSizes& sizes = request.sizes;
    if (!sizesFit(params, request.fields, sizes)) return {{}, std::string(params.sizeMessage)};

    ComposedDocument out;
    auto write = [&](const std::string& expanded) { out.text += outputLine(expanded, params.outputWidth); };
    for (int copy = 1; copy <= request.copies; ++copy) {
        Expansion with{params, request.fields, request.sequences, 0, copy, request.selectedCopy};
        for (int n = 0; n < sizes.headerLines; ++n) {
            std::string line = expandLine(templateLine(request.templates.header, n), with);
            // The banner goes on after expansion, so placeholders cannot shift it; a shorter line
            // is first padded to the banner's length.
            if (n == 0 && !params.banner.empty()) {
                const size_t cover = params.banner.size();
                if (line.size() < cover) line.resize(cover, ' ');
                line.replace(0, cover, params.banner);
            }
            write(line);
        }
        for (int item = 0; item < sizes.items; ++item) {
            // For the third item the offset is 20, so @101 in the block reads field 121.
            with.fieldOffset = 10 * item;
            for (int j = 0; j < sizes.linesPerItem; ++j)
                write(expandLine(templateLine(request.templates.itemBlock, j), with));
        }
        // Without this reset the footer's placeholders would still read with the last item's
        // offset.
        with.fieldOffset = 0;
        for (int n = 0; n < sizes.footerLines; ++n) {
            const std::string line = expandLine(templateLine(request.templates.footer, n), with);
            // The mark is looked for in the expanded line, so a field's value can bring it in and
            // drop the line.
            if (params.dropNoPrintFooters && line.starts_with(kNoPrintMark)) continue;
            write(line);
        }
    }
    return out;
}

std::string outputLine(std::string_view expanded, int outputWidth) {
    // Cutting comes before trimming, so blanks left at the cut are removed too.
    std::string_view text = expanded.substr(0, std::min(expanded.size(), size_t(outputWidth)));
    const size_t last = text.find_last_not_of(' ');
    std::string line = last == std::string_view::npos ? std::string(" ") : std::string(text.substr(0, last + 1));
    return line + "\r\n";
}


} // namespace ludramek::printing
