// Captions of the touch buttons that show a name word by word: a waiter's
// name on the waiter buttons, a table's description on the move screens' map.
#pragma once
#include <string>
#include <string_view>

namespace ludramek {

// Cuts `text` (Windows-1252) into pieces at every single blank, keeps the
// first `pieces` of them (each cut to 20 characters; two blanks in a row give
// an empty piece), optionally after a leading piece `first`, and joins them,
// with a line break between two pieces that both hold a word. Returns the
// caption as screen text (UTF-8, "\n" between lines).
std::string wordCaption(std::string_view text, int pieces = 5, std::string_view first = {});

} // namespace ludramek
