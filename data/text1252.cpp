/*
 * Turns Windows-1252 bytes into UTF-8 and back by way of Unicode code points, and cases, trims,
 * pads and blanks text byte by byte. Going out, each byte becomes a code point that is then
 * spelled in UTF-8; coming in, one sequence at a time is decoded and looked up in the same table,
 * so the two directions agree. Input that cannot be decoded or has no Windows-1252 byte ends as
 * '?', not as an error.
 */
#include "data/text1252.h"

#include <array>

namespace ludramek {

namespace {

// Code points of the bytes 0x80 to 0x9F. The five bytes Windows leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same
// value, so that every byte survives a round trip.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Outside 0x80 to 0x9F a byte equals its code point: 0xF1 is U+00F1, while 0x80 is looked up as
// U+20AC.
char32_t toCodePoint(unsigned char b) {
    return b >= 0x80 && b <= 0x9F ? kHigh[b - 0x80] : char32_t(b);
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // U+20AC comes out as E2 82 AC: its top 4 bits, then 6, then 6.
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

// The Windows-1252 byte of a code point, or '?' when it has none.
char fromCodePoint(char32_t cp) {
    // 0x80 to 0x9F may not pass straight through: U+0081 is found in the table, but U+0080 is not
    // and becomes '?'.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return char(cp);
    for (size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == cp) return char(0x80 + i);
    return '?';
}

// Decodes one UTF-8 sequence at `i`; returns the code point (U+FFFD for a
// malformed sequence) and advances `i` past what it consumed.
char32_t decodeUtf8(std::string_view s, size_t& i) {
    // `i` must be below s.size() on entry; at least this byte is consumed, so the callers' loops
    // end.
    auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    int extra;
    char32_t cp;
    if ((b & 0xE0) == 0xC0) { extra = 1; cp = b & 0x1F; }
    else if ((b & 0xF0) == 0xE0) { extra = 2; cp = b & 0x0F; }
    else if ((b & 0xF8) == 0xF0) { extra = 3; cp = b & 0x07; }
    else return 0xFFFD;
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is left unread and starts the next one: C3 41 gives
        // U+FFFD, then 'A'.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // C0 AF decodes to 0x2F, below the 0x80 two bytes must reach, so it is refused, as are
    // surrogates.
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    return cp;
}

bool isBlank(char c) { return c == ' ' || c == '\0'; }

} // namespace

bool isPrintable1252(char c) {
    const char32_t cp = toCodePoint(static_cast<unsigned char>(c));
    return cp >= 0x20 && !(cp >= 0x7F && cp <= 0x9F);
}

std::string cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (unsigned char b : bytes) appendUtf8(out, toCodePoint(b));
    return out;
}

std::string utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) out.push_back(fromCodePoint(decodeUtf8(utf8, i)));
    return out;
}

bool isValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        size_t start = i;
        // A correctly encoded U+FFFD decodes to the same value as an error; its three bytes tell
        // them apart.
        if (decodeUtf8(s, i) == 0xFFFD && s.substr(start, i - start) != "\xEF\xBF\xBD") return false;
    }
    return true;
}

char upper1252(char c) {
    auto b = static_cast<unsigned char>(c);
    if (b >= 'a' && b <= 'z') return char(b - 0x20);
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return char(b - 0x20);  // à..þ except ÷
    switch (b) {
    case 0x9A: return char(0x8A);  // š
    case 0x9C: return char(0x8C);  // œ
    case 0x9E: return char(0x8E);  // ž
    case 0xFF: return char(0x9F);  // ÿ
    default: return c;
    }
}

std::string upper1252(std::string_view bytes) {
    std::string out(bytes);
    for (char& c : out) c = upper1252(c);
    return out;
}

std::string padRight(std::string_view s, size_t width, char fill) {
    std::string out(s.substr(0, width));
    out.resize(width, fill);
    return out;
}

// The result points into the caller's text and must not outlive it.
std::string_view trimRight(std::string_view s) {
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::string_view trim(std::string_view s) {
    s = trimRight(s);
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    return s;
}

std::string blankControls(std::string_view bytes) {
    std::string out(bytes);
    // Without the cast, a signed char would make ñ (0xF1) negative and blank it.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return out;
}

} // namespace ludramek
