/*
 * Turns one template line into printable bytes by scanning it from left to right and replacing
 * placeholders where they stand. An @ with three digits takes a field's value, and a | with three
 * digits takes a printer sequence turned into control bytes. After each replacement the scan goes
 * on behind the inserted text, so values are not expanded again. The line is rebuilt each time,
 * and the text after a placeholder moves with the length of what replaced it.
 */
#include "printing/templates/line_expansion.h"

#include <algorithm>

namespace ludramek::printing {
namespace {

constexpr size_t kNumberWindow = 14;    // an edited number's positions, without the sign
constexpr size_t kSequenceGroups = 10;  // groups at positions 1, 5, ..., 37

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The character at `at`; a blank past the end.
char at(std::string_view s, size_t i) { return i < s.size() ? s[i] : ' '; }

// The three digits at `from` as a number; -1 when they are not all digits.
int threeDigits(std::string_view s, size_t from) {
    int n = 0;
    for (size_t i = from; i < from + 3; ++i) {
        // at() gives a blank past the end, so a number cut off by the line's end returns -1 before
        // s[i] is read there.
        if (!isDigit(at(s, i))) return -1;
        n = n * 10 + (s[i] - '0');
    }
    return n;
}

// A width's two characters: a digit counts as itself, anything else (a blank) as 0.
int widthOf(char tens, char units) {
    // A blank counts as 0 in its own place: " 5" is 5, but "5 " is 50.
    auto digit = [](char c) { return isDigit(c) ? c - '0' : 0; };
    return digit(tens) * 10 + digit(units);
}

bool isFullType(char type) { return type == 'A' || type == 'N' || type == 'B' || type == 'O'; }

std::string fullValue(std::string_view field, char type, size_t width) {
    if (type == 'A' || type == 'B') {
        std::string value(field.substr(0, std::min(width, field.size())));
        value.resize(width, ' ');
        return value;
    }
    // Numbers keep their right end: "        113.50" at width 6 gives "113.50", and at width 20
    // six blanks go in front of the 14 positions.
    std::string number(field.substr(0, std::min(kNumberWindow, field.size())));
    number.resize(kNumberWindow, ' ');
    if (width <= kNumberWindow) return number.substr(kNumberWindow - width);
    return std::string(width - kNumberWindow, ' ') + number;
}

std::string shortValue(std::string_view field) {
    const size_t last = field.find_last_not_of(' ');
    // A blank field still gives one blank, so the short form puts in at least one character.
    return last == std::string_view::npos ? std::string(" ") : std::string(field.substr(0, last + 1));
}

std::string sequenceBytes(const Expansion& with, int number) {
    if (number < 1 || number > int(with.sequences.size())) return {};
    std::string text = with.sequences[size_t(number - 1)];
    text.resize(4 * kSequenceGroups, ' ');
    std::string bytes;
    for (size_t g = 0; g < kSequenceGroups; ++g) {
        const std::string_view group = std::string_view(text).substr(4 * g, 3);
        // A blank group ends the sequence, while a group that is not three digits is skipped and
        // the next one is read.
        if (group == "   ") break;
        const int code = threeDigits(group, 0);
        if (code >= 0) bytes += with.params.controlCodes.byteFor(code);
    }
    return bytes;
}

} // namespace

std::string expandLine(std::string_view templateLine, const Expansion& with) {
    const size_t width = size_t(with.params.lineWidth);
    const size_t output = size_t(with.params.outputWidth);
    const size_t scan = size_t(with.params.scanWidth);

    std::string line(templateLine.substr(0, std::min(templateLine.size(), width)));
    line.resize(width, ' ');
    // The line's positions from `from` up to the line width.
    auto restFrom = [&](size_t from) { return from < width ? line.substr(from, width - from) : std::string(); };

    size_t pos = 0;
    // A placeholder that starts at or past the scan width stays as text. The second test is needed
    // because an inserted value can carry pos past the end of the line.
    while (pos < scan && pos < line.size()) {
        if (line[pos] == '@') {
            if (const int n = threeDigits(line, pos + 1); n >= 0) {
                const char type = at(line, pos + 4);
                const bool full = isFullType(type);
                // On any copy but the selected one, a B or O placeholder blanks the line from its
                // own position to the end, text behind it included.
                if ((type == 'B' || type == 'O') && with.copy != with.selectedCopy) {
                    line.resize(pos);
                    line.resize(std::max(width, pos), ' ');
                    break;
                }
                // The offset is added to every number, so inside the second item's block @005
                // reads field 15.
                const std::string_view field = with.fields.field(n + with.fieldOffset);
                const std::string value =
                    full ? fullValue(field, type, size_t(widthOf(at(line, pos + 5), at(line, pos + 6))))
                         : shortValue(field);
                // The full form takes up 7 characters (@, three digits, type, two for the width)
                // and the short form 4. Text pushed past the line width is cut.
                std::string next = line.substr(0, pos) + value + restFrom(pos + (full ? 7 : 4));
                next.resize(std::max(width, pos), ' ');
                line = std::move(next);
                pos += value.size();
                continue;
            }
        } else if (line[pos] == '|') {
            if (const std::string bytes = sequenceBytes(with, threeDigits(line, pos + 1)); !bytes.empty()) {
                std::string next = line.substr(0, pos) + bytes + restFrom(pos + 4);
                // Control bytes may carry the line past the template width, up to the output
                // width. Cutting before padding leaves at least the line width, which restFrom
                // relies on.
                if (next.size() > output) next.resize(output);
                if (next.size() < width) next.resize(width, ' ');
                line = std::move(next);
                pos += bytes.size();
                continue;
            }
        }
        // A mark without a valid number, or with an empty sequence, is kept as an ordinary
        // character.
        ++pos;
    }
    if (line.size() > output) line.resize(output);
    return line;
}

} // namespace ludramek::printing
