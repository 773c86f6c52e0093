#include "forms/common/button_caption.h"
#include "data/text1252.h"
#include <vector>

namespace ludramek {

std::string wordCaption(std::string_view text, const CaptionRule& rule, std::string_view first) {
    constexpr size_t kPieceWidth = 20;
    std::vector<std::string> kept;
    if (!first.empty()) kept.emplace_back(trimRight(first.substr(0, kPieceWidth)));
    const size_t wanted = kept.size() + static_cast<size_t>(rule.pieces > 0 ? rule.pieces : 0);
    size_t pos = 0;
    while (kept.size() < wanted && pos < text.size()) {
        size_t blank = text.find(' ', pos);
        size_t end = blank == std::string_view::npos ? text.size() : blank;
        kept.emplace_back(text.substr(pos, std::min(end - pos, kPieceWidth)));
        pos = end + 1;   // reading goes on after the blank
    }
    std::string caption;
    for (size_t k = 0; k < kept.size(); ++k) {
        caption += kept[k];
        const bool full = kept[k].size() >= kPieceWidth && !rule.breakAfterFullPiece;
        if (k + 1 < kept.size() && !kept[k].empty() && !kept[k + 1].empty() && !full) caption += "\r\n";
    }
    if (rule.width > 0 && caption.size() > rule.width) {
        caption.resize(rule.width);
        if (caption.back() == '\r') caption.pop_back();   // cut between the two characters of a break
    }
    std::string lines;
    for (char c : caption)
        if (c != '\r') lines += c;
    return cp1252ToUtf8(lines);
}

} // namespace ludramek
