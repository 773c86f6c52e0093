// Line-sequential text files: fixed-width lines padded with blanks.
#pragma once
#include "data/safe_file.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ludramek {

// Reads every line of a text file (CR LF or LF accepted, up to an
// end-of-file mark), each padded with blanks or cut to `width` bytes (0: as
// it is), as data/answer_file.h reads a line. Returns nullopt when the file
// cannot be read (missing, not a regular file, a read error); nothingAt
// (data/answer_file.h) tells a missing file from one that is there.
std::optional<std::vector<std::string>> readLines(const std::filesystem::path& file, size_t width);

// The bytes of lines, each padded/cut to `width` (0: as given, trailing
// blanks trimmed), with CR LF line ends.
std::string linesText(const std::vector<std::string>& lines, size_t width = 0);

// Writes linesText as the whole file, or at its end when `append`. Never
// through a link or into anything but a regular file (data/safe_file.h).
FileOutcome writeLines(const std::filesystem::path& file, const std::vector<std::string>& lines,
                       size_t width = 0, bool append = false);

} // namespace ludramek
