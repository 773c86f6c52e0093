// The on-screen keypad of the cash count and the receivables payment
// screens: it edits the first 12 characters of the active box. n is the
// number of non-blank characters among them, taken as the text's length:
//   a character key writes its character at position n + 1 (nothing when n
//   is 12), the correction key blanks position n, the clear key empties the
//   box. The text written back is those 12 characters, trailing blanks cut.
// The keys never total: the box's own events do.
#pragma once
#include <string>

namespace ludramek {

class Control;

void keypadAppend(Control& box, char key);
void keypadCorrect(Control& box);
void keypadClear(Control& box);

// The character keys of the keypads: "1" to "9", "0", "," by element.
inline constexpr const char* kKeypadCaptions[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", ","};

} // namespace ludramek
