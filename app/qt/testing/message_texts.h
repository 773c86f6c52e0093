// Every message the system can show, gathered from its sources at test time:
// the text handed to a message box or a question (message(...), ask(...),
// a Message's text), the literal parts of a text pieced together from values
// standing as a run of "X" ten long, and every other string literal that
// reads as a message (it ends with "!" or "?"). Test sources and test
// support are left out.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace ludramek::qt::real {

// The texts found under `folders` (C++ sources), each once, in order.
std::vector<std::string> messageTexts(const std::vector<std::filesystem::path>& folders);

// The same from one source text (for the scan's own test).
std::vector<std::string> messageTextsIn(const std::string& source);

} // namespace ludramek::qt::real
