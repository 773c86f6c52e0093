#include "data/lineseq.h"

#include <fstream>
#include <iterator>

namespace ludramek {

std::optional<std::vector<std::string>> readLines(const std::filesystem::path& file, size_t width) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string all;
    try {   // the stream buffer throws when the system refuses a read
        all.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (in.bad()) return std::nullopt;
    // An end-of-file mark left by old DOS editors ends the text.
    if (auto eof = all.find('\x1A'); eof != std::string::npos) all.resize(eof);

    std::vector<std::string> lines;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        size_t next = end == std::string::npos ? all.size() : end + 1;
        if (end == std::string::npos) end = all.size();
        std::string line = all.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (width > 0) line.resize(width, ' ');
        lines.push_back(std::move(line));
        start = next;
    }
    return lines;
}

bool writeLines(const std::filesystem::path& file, const std::vector<std::string>& lines,
                size_t width, bool append) {
    std::ofstream out(file, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
    if (!out) return false;
    for (const std::string& line : lines) {
        std::string text = line;
        if (width > 0) {
            text.resize(width, ' ');
        } else {
            while (!text.empty() && text.back() == ' ') text.pop_back();
        }
        out << text << "\r\n";
    }
    out.flush();
    return bool(out);
}

} // namespace ludramek
