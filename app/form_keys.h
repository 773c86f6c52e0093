// Key codes the forms use. A key press carries a character's Windows-1252
// code (1..255) or one of the control keys below. Function keys have codes
// above every character, so that typing "p" is never taken for F1: they
// only press the button whose shortcut they are and reach no key-press
// procedure.
#pragma once

namespace ludramek {

namespace keys {
inline constexpr int Enter = 13, Escape = 27, Backspace = 8, Tab = 9;
inline constexpr int F1 = 0x1001;  // F1..F12 = F1 .. F1 + 11
inline constexpr int functionKey(int n) { return F1 + n - 1; }
inline constexpr bool isFunctionKey(int code) { return code >= F1 && code < F1 + 12; }
}

} // namespace ludramek
