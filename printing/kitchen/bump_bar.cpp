/*
 * Prepares the parts of a bump-bar ticket: template lines, field values and file name.
 * Run::bumpBarTicket loads the templates for each ticket, takes the ticket's number, then fills a
 * field table from the header values and lines. The line counts kept with the templates become the
 * document's sizes, and the file name is asked for once the document has composed. The functions
 * share no state.
 */
#include "printing/kitchen/bump_bar.h"

#include "data/lineseq.h"
#include "data/text1252.h"
#include "printing/kitchen/ticket_numbers.h"

namespace ludramek::kitchen {
namespace {

std::vector<std::string> loadPart(const PathResolver& paths, std::string_view word, int most) {
    const auto file = paths.resolve("DATA\\" + std::string(word) + ".TXT");
    // An unresolved path and a failed read both end as an empty part, with no message here; an
    // empty line template leaves blockLines 0, which the caller refuses.
    auto lines = file ? readLines(*file, 80) : std::nullopt;
    if (!lines) return {};
    if (lines->size() > size_t(most)) lines->resize(size_t(most));
    // The move is needed because *lines is not a plain local name, so returning it would copy the
    // vector.
    return std::move(*lines);
}

// Only spaces count as blank: an empty string is blank, a tab is not.
bool blankLine(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

} // namespace

BumpBarTemplates loadBumpBarTemplates(const PathResolver& paths) {
    BumpBarTemplates t;
    t.set.header = loadPart(paths, kBumpBarParams.header.stem, kBumpBarParams.header.load);
    t.set.itemBlock = loadPart(paths, kBumpBarParams.items.stem, kBumpBarParams.items.load);
    t.set.footer = loadPart(paths, kBumpBarParams.footer.stem, kBumpBarParams.footer.load);
    t.headerLines = int(t.set.header.size());
    t.footerLines = int(t.set.footer.size());
    for (const std::string& line : t.set.itemBlock)
        if (!blankLine(line)) ++t.blockLines;
    return t;
}

std::string xmlEscaped(std::string_view text) {
    std::string out;
    // A single pass over the source, so the ampersand that starts an entity is never escaped
    // again.
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

std::optional<std::string> bumpBarFileName(std::string_view destino, std::string_view caja,
                                           std::string_view numero8) {
    const std::string_view folder = trimRight(destino);
    if (folder.empty()) return std::nullopt;
    return std::string(folder) + std::string(caja) + "-" + std::string(numero8) + ".XML";
}

void fillBumpBarFields(printing::FieldTable& t, const BumpBarHeader& h, const LineLayout& l,
                       const std::vector<Record>& lines, bool quantityDecimals) {
    t.clear();
    auto set = [&](int n, std::string_view v) { t.set(n, xmlEscaped(v)); };
    set(1, h.caja + h.numero8);
    set(2, h.printerName);
    set(3, "1");
    set(4, "0");
    set(6, h.userName);
    set(7, h.printerName);
    set(8, "00");
    set(9, h.mesa);
    set(10, h.waiterCode);
    set(11, h.waiterName);
    set(12, h.orderNumber);
    int item = 0;
    for (const Record& line : lines) {
        // Items count from 1; with room for 2, the third line ends the loop before setting
        // anything.
        if (++item > t.itemCapacity()) break;
        auto setItem = [&](int k, std::string_view v) { t.setItem(item, k, xmlEscaped(v)); };
        // The layout must supply every column dereferenced here.
        setItem(1, line.text(*l.producto));
        setItem(2, "1");
        setItem(3, line.text(*l.descripcion));
        setItem(5, editTicketQuantity(line.num(*l.cantidad), quantityDecimals));
        setItem(6, line.text(*l.marcaGrupo));
        setItem(7, line.text(*l.renglon));
        setItem(8, h.printerName);
    }
}

} // namespace ludramek::kitchen
