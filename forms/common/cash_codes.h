// Codes the cash count and receivables screens take from list entries and
// shared items: a code is its digits or nothing, never text that happens to
// sit at its positions.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace ludramek {

// The number `text` holds when it is exactly `width` digits; nullopt otherwise.
std::optional<int> digitsCode(std::string_view text, int width);
// A two-digit cash box code ("03"); nullopt when not two digits.
inline std::optional<int> cashBoxCode(std::string_view text) { return digitsCode(text, 2); }

// A list entry that carries its record's code after the shown name: the name
// fills positions 1-100, the code follows from position 101.
inline constexpr int kEntryNameWidth = 100;
// "<name>", blanks to position 100, then `code` (name as shown on screen).
std::string listEntry(std::string_view shownName, std::string_view code);
// The code of such an entry (its last `width` characters, digits); nullopt
// when the entry holds no such digits there.
std::optional<int> entryCode(std::string_view entry, int width);

} // namespace ludramek
