/*
 * Turns text files into vectors of lines and back. Reading gives every line or nothing, and both
 * ways of writing take their bytes from linesText, so a replaced and an extended file have the
 * same format.
 */
#include "data/lineseq.h"

#include "data/answer_file.h"

namespace ludramek {

std::optional<std::vector<std::string>> readLines(const std::filesystem::path& file, size_t width) {
    AnswerFile in(file);
    if (!in.opened()) return std::nullopt;
    std::vector<std::string> lines;
    // With width 0 the limit is so large that no line is cut.
    while (auto line = in.nextLine(width > 0 ? width : std::string::npos - 1)) {
        if (width > 0) line->resize(width, ' ');
        lines.push_back(std::move(*line));
    }
    // An error part way drops the lines already read, so a caller never takes half a file for a
    // whole one.
    if (in.failed()) return std::nullopt;
    return lines;
}

std::string linesText(const std::vector<std::string>& lines, size_t width) {
    std::string bytes;
    for (const std::string& line : lines) {
        std::string text = line;
        if (width > 0) {
            text.resize(width, ' ');
        } else {
            while (!text.empty() && text.back() == ' ') text.pop_back();
        }
        bytes += text + "\r\n";
    }
    return bytes;
}

FileOutcome writeLines(const std::filesystem::path& file, const std::vector<std::string>& lines, size_t width,
                       bool append) {
    const std::string bytes = linesText(lines, width);
    if (!append) return writeFile(file, bytes);
    WritableFile out(file, WritableFile::Opening::Appended);
    out.write(bytes);
    // The outcome of the append is known only from close.
    return out.close();
}

} // namespace ludramek
