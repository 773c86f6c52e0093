#include "forms/common/cash_codes.h"

namespace ludramek {

std::optional<int> digitsCode(std::string_view text, int width) {
    if (int(text.size()) != width || width <= 0 || width > 9) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string listEntry(std::string_view shownName, std::string_view code) {
    // Positions count characters: a UTF-8 continuation byte takes none.
    size_t shown = 0;
    for (unsigned char c : shownName)
        if ((c & 0xC0) != 0x80) ++shown;
    std::string entry(shownName);
    if (shown < size_t(kEntryNameWidth)) entry.append(size_t(kEntryNameWidth) - shown, ' ');
    return entry + std::string(code);
}

std::optional<int> entryCode(std::string_view entry, int width) {
    // The shown name may hold characters of several bytes: the code is the
    // entry's tail.
    if (width <= 0 || entry.size() < size_t(kEntryNameWidth + width)) return std::nullopt;
    return digitsCode(entry.substr(entry.size() - size_t(width)), width);
}

} // namespace ludramek
