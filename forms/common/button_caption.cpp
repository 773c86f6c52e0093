/*
 * Cuts a name at its blanks and joins the pieces again with line breaks, converting to UTF-8 only
 * at the end.
 */
#include "forms/common/button_caption.h"
#include "data/text1252.h"
#include <vector>

namespace ludramek {

std::string wordCaption(std::string_view text, std::string_view first) {
    std::vector<std::string_view> pieces;
    if (!first.empty()) pieces.push_back(trimRight(first));
    for (size_t pos = 0; pos < text.size();) {
        const size_t blank = text.find(' ', pos);
        const size_t end = blank == std::string_view::npos ? text.size() : blank;
        pieces.push_back(text.substr(pos, end - pos));
        // A blank at the very end of the text ends the loop here, so it adds no empty piece.
        pos = end + 1;   // reading goes on after the blank
    }
    std::string caption;
    for (size_t k = 0; k < pieces.size(); ++k) {
        caption += pieces[k];
        // "07" leading "ANA MARIA" gives three lines.
        if (k + 1 < pieces.size() && !pieces[k].empty() && !pieces[k + 1].empty()) caption += '\n';
    }
    return cp1252ToUtf8(caption);
}

} // namespace ludramek
