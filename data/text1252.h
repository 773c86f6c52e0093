// Windows-1252 text in records and print files; UTF-8 only at the screen.
#pragma once
#include <string>
#include <string_view>

namespace ludramek {

// Converts single-byte Windows-1252 text to UTF-8.
std::string cp1252ToUtf8(std::string_view bytes);
// Converts UTF-8 to Windows-1252; characters with no Windows-1252 form become '?'.
std::string utf8ToCp1252(std::string_view utf8);

// True when `s` is well-formed UTF-8 (plain ASCII is).
bool isValidUtf8(std::string_view s);

// Upper case of Windows-1252 text (including accented letters).
std::string upper1252(std::string_view bytes);
char upper1252(char c);

// Text padded with blanks or cut to exactly `width` bytes.
std::string padRight(std::string_view s, size_t width, char fill = ' ');
// Text without trailing blanks (and NULs).
std::string_view trimRight(std::string_view s);
std::string_view trim(std::string_view s);
// True for a Windows-1252 character that shows: a blank, a letter, a digit,
// a sign; false for a control character and for the five bytes Windows-1252
// leaves undefined.
bool isPrintable1252(char c);
// Typed text bound for records, tickets and device files: every control
// character (below 32, and 127: CR, LF, TAB ...) becomes a blank.
std::string blankControls(std::string_view bytes);

} // namespace ludramek
