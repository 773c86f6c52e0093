#include "data/answer_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ludramek {

namespace {

constexpr char kEndOfFileMark = '\x1A';

// Opens without waiting (a pipe with no writer, a device) and keeps the
// descriptor only when it is a regular file.
int openRegular(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

AnswerFile::AnswerFile(const std::filesystem::path& file) : fd_(openRegular(file)) {}

AnswerFile::~AnswerFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::optional<char> AnswerFile::next() {
    if (ended_ || fd_ < 0) return std::nullopt;
    if (at_ == filled_) {
        ssize_t n;
        do {
            n = ::read(fd_, buffer_, kChunk);
        } while (n < 0 && errno == EINTR);
        if (n <= 0) {
            failed_ = n < 0;
            ended_ = true;
            return std::nullopt;
        }
        bytesRead_ += size_t(n);
        at_ = 0;
        filled_ = size_t(n);
    }
    const char c = buffer_[at_++];
    if (c == kEndOfFileMark) {
        ended_ = true;
        return std::nullopt;
    }
    return c;
}

std::optional<std::string> AnswerFile::nextLine(size_t width) {
    std::optional<char> c;
    if (inLine_) {
        while ((c = next()) && *c != '\n') {}
        inLine_ = false;
        if (!c) return std::nullopt;
    }
    c = next();
    if (!c) return std::nullopt;
    // One byte past the width tells a CR before the line end from a longer line.
    std::string line;
    for (; c && *c != '\n'; c = next()) {
        if (line.size() > width) {
            inLine_ = true;
            break;
        }
        line += *c;
    }
    if (failed_) return std::nullopt;
    if (!inLine_ && !line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > width) line.resize(width);
    return line;
}

bool nothingAt(const std::filesystem::path& file) {
    struct stat st {};
    return ::lstat(file.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

} // namespace ludramek
