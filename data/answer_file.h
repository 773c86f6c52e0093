// A device's answer file: what a device's program (a fiscal interface, a
// scale) leaves for the workstation to read. It is read for what is used:
// one line at a time, a bounded amount of each, so a huge or damaged answer
// costs no more memory than a clean one. Only a regular file is an answer: a
// pipe, a directory or a device node in its place is no answer, told at once,
// never waited on.
#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace ludramek {

class AnswerFile {
public:
    // How much one read of the file takes in: the most read to give a line
    // of up to this width when a whole file is never needed.
    static constexpr size_t kChunk = 4096;

    // Opens `file` for reading; it is not opened when it is missing,
    // unreadable or not a regular file (the kind is checked on the opened
    // file itself, so nothing can take its place in between).
    explicit AnswerFile(const std::filesystem::path& file);
    AnswerFile(const AnswerFile&) = delete;
    AnswerFile& operator=(const AnswerFile&) = delete;
    ~AnswerFile();

    bool opened() const { return fd_ >= 0; }

    // The next line without its line end (LF or CR LF), cut to `width` bytes:
    // the rest of a longer line is skipped, never kept. Nullopt at the end of
    // the text (the end of the file, or the end-of-file mark old DOS editors
    // leave) and after a failed read.
    std::optional<std::string> nextLine(size_t width);
    // Whether a read was refused by the system: what came before it is not
    // the whole answer.
    bool failed() const { return failed_; }
    // How many bytes have been read from the file so far.
    size_t bytesRead() const { return bytesRead_; }

private:
    // The next byte of the text; nullopt at its end or on a failed read.
    std::optional<char> next();

    int fd_ = -1;
    char buffer_[kChunk];
    size_t at_ = 0;
    size_t filled_ = 0;
    size_t bytesRead_ = 0;
    bool ended_ = false;
    bool failed_ = false;
    bool inLine_ = false;   // the rest of a cut line is still to skip
};

// Whether nothing at all stands at `file` (neither it nor its folder is
// there): what tells a missing file from one that is there but cannot be
// read (a folder, a pipe, no permission).
bool nothingAt(const std::filesystem::path& file);

} // namespace ludramek
