// Captions of the touch buttons that show a name word by word: a waiter's
// name on the waiter buttons, a table's description on the move screens' map,
// and the groups, products and side dishes of the order screen's panel.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace ludramek {

// How a text becomes a caption. The text (Windows-1252) is cut into pieces
// at every single blank (each piece cut to 20 characters; two blanks in a row
// give an empty piece) and the first `pieces` of them are joined, with a line
// break between two pieces that both hold a word.
struct CaptionRule {
    int pieces = 5;
    // False: a piece of the full 20 characters gets no break, the next word
    // runs on after it.
    bool breakAfterFullPiece = true;
    // Not 0: the caption is cut after this many characters, a line break
    // counting as the two characters carriage return and line feed.
    std::size_t width = 0;
};

// Returns the caption as screen text (UTF-8, "\n" between lines), optionally
// after a leading piece `first`.
std::string wordCaption(std::string_view text, const CaptionRule& rule, std::string_view first = {});
inline std::string wordCaption(std::string_view text, int pieces = 5, std::string_view first = {}) {
    return wordCaption(text, CaptionRule{pieces}, first);
}

// The order screen's panel buttons (ARMARTITULOBOTON): five words, no break
// after a 20-character word, 50 characters.
inline constexpr CaptionRule kPanelCaption{5, false, 50};

} // namespace ludramek
