// Line-sequential text files: fixed-width lines padded with blanks.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ludramek {

// Reads every line of a text file (CR LF or LF accepted, up to an
// end-of-file mark), each padded with blanks or cut to `width` bytes (0: as
// it is), as data/answer_file.h reads a line. Returns nullopt when the file
// cannot be read (missing, not a regular file, a read error): callers refuse
// it as a missing file.
std::optional<std::vector<std::string>> readLines(const std::filesystem::path& file, size_t width);

// Writes lines, each padded/cut to `width` (0: as given, trailing blanks
// trimmed), with CR LF line ends. Appends when `append`. Returns false on failure.
bool writeLines(const std::filesystem::path& file, const std::vector<std::string>& lines,
                size_t width = 0, bool append = false);

} // namespace ludramek
