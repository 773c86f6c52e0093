// Captions of the touch buttons that show a name word by word: a waiter's
// name on the waiter buttons, a table's description on the move screens' map,
// and the groups, products and side dishes of the order screen's panel.
#pragma once
#include <string>
#include <string_view>

namespace ludramek {

// A name (Windows-1252) as a caption of one word a line: the text is cut into
// pieces at every single blank, and a line break goes between two pieces
// that both hold a word (two blanks in a row give an empty piece: the words
// on either side run together). Every word is kept whole, however many and
// however long: the button puts as many on a line as fit and shrinks its
// type, and marks with an ellipsis what still does not fit.
// `first`, when given, leads as a piece of its own (a waiter's code).
// Returns screen text (UTF-8, "\n" between lines).
std::string wordCaption(std::string_view text, std::string_view first = {});

} // namespace ludramek
