#include "data/open_folder.h"

#include "data/text1252.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace ludramek {

namespace {

// Names stored in records are Windows-1252; names typed or read from the
// file system are UTF-8. Plain ASCII is both.
std::string toUtf8(std::string_view name) { return isValidUtf8(name) ? std::string(name) : cp1252ToUtf8(name); }

// The form two names share when they differ only in letter case.
std::string caseKey(std::string_view utf8Name) { return upper1252(utf8ToCp1252(utf8Name)); }

bool hasEntry(int folderFd, const std::string& name) {
    struct stat st {};
    return ::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// The first in name order of `names` that `part` (UTF-8) names whatever its
// case.
std::optional<std::string> firstMatch(const std::vector<std::string>& names, const std::string& part) {
    const std::string key = caseKey(part);
    const std::string* first = nullptr;
    for (const std::string& name : names)
        if ((!first || name < *first) && caseKey(name) == key) first = &name;
    return first ? std::optional<std::string>(*first) : std::nullopt;
}

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

int openFolderAt(int at, const char* name) {
    int fd;
    do {
        fd = ::openat(at, name, kFolderFlags);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// What a part that would not open as a folder is.
FileOutcome refusedPart(int at, const std::string& name, int error) {
    struct stat st {};
    const bool there = ::fstatat(at, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (error == ELOOP || (there && S_ISLNK(st.st_mode))) return {FileOutcome::Kind::FolderLink};
    // A folder again by now: what stood there was swapped for it meanwhile.
    if (error == ENOTDIR) return {there && S_ISDIR(st.st_mode) ? FileOutcome::Kind::FolderLink
                                                               : FileOutcome::Kind::NotAFolder};
    return failedWith(error);
}

} // namespace

std::vector<std::string> entryNames(int folderFd) {
    std::vector<std::string> names;
    // A description of its own: the listing's position is not shared.
    const int fd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return names;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return names;
    }
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(dir);
    return names;
}

std::optional<std::string> entryNamed(int folderFd, std::string_view rawPart) {
    const std::string part = toUtf8(rawPart);
    if (hasEntry(folderFd, part)) return part;
    return firstMatch(entryNames(folderFd), part);
}

Folder::Folder(Folder&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)), names_(std::move(other.names_)) {}

Folder& Folder::operator=(Folder&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        names_ = std::move(other.names_);
    }
    return *this;
}

Folder::~Folder() {
    if (fd_ >= 0) ::close(fd_);
}

std::pair<Folder, FileOutcome> Folder::openBase(const std::filesystem::path& base) {
    int fd;
    do {
        fd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return {Folder(), errno == ENOTDIR ? FileOutcome{FileOutcome::Kind::NotAFolder} : failedWith(errno)};
    return {Folder(fd, base), FileOutcome{}};
}

std::pair<Folder, FileOutcome> Folder::open(const std::filesystem::path& base, const std::vector<std::string>& parts,
                                            MissingFolders missing, size_t existing) {
    // The base itself is taken as it is: the installation, or a drives
    // folder given elsewhere, made with the first file of a drive.
    if (missing == MissingFolders::Make && existing == 0) {
        std::error_code ec;
        std::filesystem::create_directories(base, ec);
    }
    auto opened = openBase(base);
    for (size_t i = 0; i < parts.size() && opened.second; ++i)
        opened = opened.first.below(parts[i], i < existing ? MissingFolders::Fail : missing);
    return opened;
}

std::pair<Folder, FileOutcome> Folder::below(std::string_view part, MissingFolders missing) const {
    const std::string name = entry(part);
    int fd = openFolderAt(fd_, name.c_str());
    if (fd < 0 && errno == ENOENT && missing == MissingFolders::Make) {
        // Another process may make it at the same moment: then it is opened.
        if (::mkdirat(fd_, name.c_str(), 0777) != 0 && errno != EEXIST) return {Folder(), failedWith(errno)};
        fd = openFolderAt(fd_, name.c_str());
    }
    if (fd < 0) return {Folder(), refusedPart(fd_, name, errno)};
    return {Folder(fd, path_ / name), FileOutcome{}};
}

std::string Folder::entry(std::string_view rawPart) const {
    std::string part = toUtf8(rawPart);
    if (hasEntry(fd_, part)) return part;
    return firstMatch(names(), part).value_or(std::move(part));
}

const std::vector<std::string>& Folder::names() const {
    if (!names_) names_ = entryNames(fd_);
    return *names_;
}

Folder Folder::duplicate() const {
    return fd_ < 0 ? Folder() : Folder(::fcntl(fd_, F_DUPFD_CLOEXEC, 0), path_);
}

bool Folder::sync() const { return ::fsync(fd_) == 0; }

} // namespace ludramek
