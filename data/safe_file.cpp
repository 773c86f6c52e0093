#include "data/safe_file.h"
#include "data/paths.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace ludramek {

namespace {

using Kind = FileOutcome::Kind;

FileOutcome failed(int error) { return {Kind::Failed, error}; }

// What a file of this kind is to a write: only a regular file is written.
FileOutcome outcomeOfKind(mode_t mode) {
    if (S_ISLNK(mode)) return {Kind::Link};
    if (!S_ISREG(mode)) return {Kind::NotAFile};
    return {};
}

// What a refused opening met: a link at the name (O_NOFOLLOW), a folder, a
// pipe without a reader or a device without its driver.
FileOutcome outcomeOfOpening(int error) {
    switch (error) {
    case ELOOP: return {Kind::Link};
    case EISDIR:
    case ENXIO:
    case ENODEV: return {Kind::NotAFile};
    default: return failed(error);
    }
}

} // namespace

std::string refusalWords(const FileOutcome& outcome) {
    switch (outcome.kind) {
    case Kind::Link: return "es un enlace";
    case Kind::NotAFile: return "no es un archivo común";
    case Kind::Outside: return "lleva fuera de la instalación";
    case Kind::Done:
    case Kind::Failed: break;
    }
    return "";
}

std::string fileAndCause(std::string_view name, const FileOutcome& outcome) {
    const std::string words = refusalWords(outcome);
    return std::string(name) + (words.empty() ? "" : ": " + words);
}

FileOutcome refusalAt(const std::filesystem::path& file) {
    struct stat st {};
    // Nothing there to look at (or no way to look): the opening tells.
    if (::lstat(file.c_str(), &st) != 0) return {};
    return outcomeOfKind(st.st_mode);
}

WritableFile::WritableFile(const std::filesystem::path& file, Opening opening, mode_t mode)
    : outcome_(refusalAt(file)) {
    if (!outcome_.done()) return;
    // Without waiting: what took the file's place since it was looked at may
    // be a pipe with no reader. (On the regular file it must turn out to be,
    // O_NONBLOCK changes nothing, so it stays.)
    int flags = O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    flags |= opening == Opening::Kept ? O_RDWR : O_WRONLY;
    if (opening == Opening::Appended) flags |= O_APPEND;
    int fd;
    do {
        fd = ::open(file.c_str(), flags, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        outcome_ = outcomeOfOpening(errno);
        return;
    }
    struct stat st {};
    outcome_ = ::fstat(fd, &st) == 0 ? outcomeOfKind(st.st_mode) : failed(errno);
    if (outcome_.done() && opening == Opening::Emptied && ::ftruncate(fd, 0) != 0) outcome_ = failed(errno);
    if (!outcome_.done()) {
        ::close(fd);
        return;
    }
    fd_ = fd;
}

WritableFile::~WritableFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool WritableFile::write(std::string_view bytes) {
    if (fd_ < 0) return false;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (outcome_.done()) outcome_ = failed(n < 0 ? errno : EIO);
            return false;
        }
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

FileOutcome WritableFile::close() {
    if (fd_ >= 0 && ::close(std::exchange(fd_, -1)) != 0 && outcome_.done()) outcome_ = failed(errno);
    return outcome_;
}

int WritableFile::release() { return std::exchange(fd_, -1); }

FileOutcome writeFile(const std::filesystem::path& file, std::string_view bytes, WritableFile::Opening opening) {
    WritableFile out(file, opening);
    out.write(bytes);
    return out.close();
}

FileOutcome writeInstallationFile(const PathResolver& paths, std::string_view windowsName, std::string_view bytes) {
    const size_t slash = windowsName.rfind('\\');
    if (slash != std::string_view::npos) {
        const auto folder = paths.resolve(windowsName.substr(0, slash));
        if (!folder) return kLeadsOut;
        std::error_code ec;
        std::filesystem::create_directories(*folder, ec);
    }
    const auto file = paths.resolve(windowsName);
    return file ? writeFile(*file, bytes) : kLeadsOut;
}

FileOutcome emptyFile(const std::filesystem::path& file) {
    return WritableFile(file, WritableFile::Opening::Emptied).close();
}

FileOutcome removeFile(const std::filesystem::path& file) {
    const FileOutcome there = refusalAt(file);
    if (!there.done()) return there;
    // A link put in its place meanwhile is itself what unlink removes: the
    // file it leads to keeps every byte.
    if (::unlink(file.c_str()) == 0 || errno == ENOENT) return {};
    return errno == EISDIR ? FileOutcome{Kind::NotAFile} : failed(errno);
}

} // namespace ludramek
