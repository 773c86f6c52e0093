#include "data/safe_file.h"
#include "data/paths.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <set>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

namespace ludramek {

namespace {

using Kind = FileOutcome::Kind;

// What a file of this kind is to a write: only a regular file is written.
FileOutcome outcomeOfKind(mode_t mode) {
    if (S_ISLNK(mode)) return {Kind::Link};
    if (!S_ISREG(mode)) return {Kind::NotAFile};
    return {};
}

// The same for a file as it stands: only a regular file of one name is
// changed.
FileOutcome outcomeOfFile(const struct stat& st) {
    const FileOutcome kind = outcomeOfKind(st.st_mode);
    return kind && st.st_nlink > 1 ? FileOutcome{Kind::HardLink} : kind;
}

bool isThere(const Folder& folder, const std::string& name) {
    struct stat st {};
    return ::fstatat(folder.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// What a refused opening of `name` in `folder` met: a link at the name
// (O_NOFOLLOW), a folder, a pipe without a reader or a device without its
// driver, a file this process may not write (its folder's refusal when no
// file is there).
FileOutcome outcomeOfOpening(const Folder& folder, const std::string& name, int error) {
    switch (error) {
    case ELOOP: return {Kind::Link};
    case EISDIR:
    case ENXIO:
    case ENODEV: return {Kind::NotAFile};
    case EACCES:
    case EPERM:
        if (isThere(folder, name)) return {Kind::ReadOnly};
        return failedWith(error);
    default: return failedWith(error);
    }
}

constexpr std::string_view kTemporaryPrefix = ".ludramek-";
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr size_t kTemporaryDigits = 8;

bool isTemporaryName(std::string_view name) {
    if (name.size() != kTemporaryPrefix.size() + kTemporaryDigits + kTemporarySuffix.size() ||
        !name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix))
        return false;
    for (char c : name.substr(kTemporaryPrefix.size(), kTemporaryDigits))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string newTemporaryName() {
    thread_local std::mt19937 random{std::random_device{}()};
    char digits[kTemporaryDigits + 1];
    std::snprintf(digits, sizeof digits, "%08x", unsigned(random()));
    return std::string(kTemporaryPrefix) + digits + std::string(kTemporarySuffix);
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// True when `name` in `folder` is still the file open as `fd`.
bool stillAt(const Folder& folder, const std::string& name, int fd) {
    struct stat atName {}, opened {};
    return ::fstatat(folder.fd(), name.c_str(), &atName, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &opened) == 0 &&
           sameFile(atName, opened);
}

// True the first time it is asked of `folder` in this process. A folder is
// known by its device, its inode and, where the file system keeps one, its
// time of birth: a folder removed and made again under the inode it had is
// another folder.
bool firstWriteIn(const Folder& folder) {
    struct statx st {};
    if (::statx(folder.fd(), "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &st) != 0) return true;
    const bool born = st.stx_mask & STATX_BTIME;
    using Identity = std::tuple<unsigned, unsigned, std::uint64_t, std::int64_t, unsigned>;
    const Identity identity{st.stx_dev_major, st.stx_dev_minor, st.stx_ino, born ? st.stx_btime.tv_sec : 0,
                            born ? st.stx_btime.tv_nsec : 0};
    static std::mutex guard;
    static std::set<Identity> written;
    const std::lock_guard lock(guard);
    return written.insert(identity).second;
}

// Removes the temporary files of `folder` that nobody holds: what a process
// killed while writing left. Only a regular file of one name is removed, and
// only while this process holds it.
void clearLeftTemporaries(const Folder& folder) {
    for (const std::string& name : folder.names()) {
        if (!isTemporaryName(name)) continue;
        const int fd = ::openat(folder.fd(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && holdWholeFile(fd, Hold::Shared) &&
            stillAt(folder, name, fd))
            ::unlinkat(folder.fd(), name.c_str(), 0);
        ::close(fd);
    }
}

// Writes all of `bytes` to `fd`; false, and the first failure in `outcome`,
// when the system refused or nothing is open.
bool writeAll(int fd, std::string_view bytes, FileOutcome& outcome) {
    if (fd < 0) return false;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (outcome) outcome = failedWith(n < 0 ? errno : EIO);
            return false;
        }
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

// Opens `name` in `folder` to be written in place with `flags` (O_CREAT
// making it with `mode`): what refusalAt refuses is never opened when it
// stood there before, and refused when it took the file's place meanwhile.
// -1, and why in `outcome`, when refused or failed.
int openToWriteInPlace(const Folder& folder, const std::string& name, int flags, mode_t mode, FileOutcome& outcome) {
    if (outcome = refusalAt(folder, name); !outcome) return -1;
    // Without waiting: what took the file's place since it was looked at may
    // be a pipe with no reader.
    flags |= O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd;
    do {
        fd = ::openat(folder.fd(), name.c_str(), flags, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        outcome = outcomeOfOpening(folder, name, errno);
        return -1;
    }
    struct stat st {};
    outcome = ::fstat(fd, &st) == 0 ? outcomeOfFile(st) : failedWith(errno);
    if (!outcome) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// How the new file open as `fd` can take the place of what stands at
// `name` in `folder`: renamed over it, with its mode, owner and group; or,
// where this process may not give the new file that owner or group (a file
// of another user, of a group the workstation is not in), written in place,
// so that the file keeps them. Refused when what stands there may not be
// replaced: a link, anything but a regular file, a file with another name,
// a file this process may not write (the rename itself asks only the
// folder's leave).
struct Replacing {
    FileOutcome outcome;
    bool inPlace = false;
};
Replacing readyToReplace(const Folder& folder, const std::string& name, int fd) {
    struct stat st {};
    // Nothing there (or no way to look): a new file, or the rename tells.
    if (::fstatat(folder.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return {};
    if (const FileOutcome there = outcomeOfFile(st); !there) return {there};
    if (::faccessat(folder.fd(), name.c_str(), W_OK, 0) != 0 && errno != ENOENT)
        return {errno == EACCES || errno == EPERM ? FileOutcome{Kind::ReadOnly} : failedWith(errno)};
    // The owner first: a change of owner takes some bits of the mode away.
    if (::fchown(fd, st.st_uid, st.st_gid) != 0) (void)!::fchown(fd, uid_t(-1), st.st_gid);
    struct stat made {};
    if (::fstat(fd, &made) != 0) return {failedWith(errno)};
    if (made.st_uid != st.st_uid || made.st_gid != st.st_gid) return {{}, true};
    // Where the file system keeps no mode, the file keeps the one it has.
    (void)!::fchmod(fd, st.st_mode & 07777);
    return {};
}

// Reads the whole file open as `fd` (from its start) into `bytes`.
bool readWhole(int fd, std::string& bytes) {
    bytes.clear();
    char buffer[65536];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        bytes.append(buffer, size_t(n));
        at += n;
    }
}

} // namespace

FileOutcome refusalAt(const Folder& folder, const std::string& name) {
    struct stat st {};
    // Nothing there to look at (or no way to look): the change itself tells.
    if (::fstatat(folder.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return {};
    return outcomeOfFile(st);
}

bool holdWholeFile(int fd, Hold hold) {
    struct flock fl {};
    fl.l_type = hold == Hold::Shared ? F_RDLCK : F_WRLCK;
    fl.l_whence = SEEK_SET;   // from the start, to the end however far it grows
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

OpenedName openName(const PathResolver& paths, std::string_view windowsName, MissingFolders missing) {
    const auto place = paths.place(windowsName);
    if (!place || place->parts.empty()) return {Folder(), "", kLeadsOut};
    std::vector<std::string> folders(place->parts.begin(), place->parts.end() - 1);
    auto [folder, outcome] = Folder::open(place->base, folders, missing, place->existing);
    std::string name = outcome ? folder.entry(place->parts.back()) : place->parts.back();
    return {std::move(folder), std::move(name), outcome};
}

OpenedName openName(const std::filesystem::path& file) {
    auto [folder, outcome] = Folder::openBase(file.parent_path().empty() ? "." : file.parent_path());
    return {std::move(folder), file.filename().string(), outcome};
}

FileOutcome refusalAt(const std::filesystem::path& file) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) return {};
    return outcomeOfKind(st.st_mode);
}

FileOutcome inPlaceRefusalAt(const std::filesystem::path& file) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) return {};
    return outcomeOfFile(st);
}

StagedFile::StagedFile(OpenedName at, mode_t mode, ReadOnlyFolder readOnlyFolder)
    : at_(std::move(at)), mayWriteInPlace_(readOnlyFolder == ReadOnlyFolder::WriteInPlace), outcome_(at_.outcome) {
    if (!outcome_) return;
    // Once per folder in a process's life, from the listing the name's
    // look-up may have made already: a folder of a year's documents is
    // listed once by each workstation, not at every write. What a process
    // killed meanwhile leaves waits for the next one to start.
    if (firstWriteIn(at_.folder)) clearLeftTemporaries(at_.folder);
    // A name nobody else uses, held before anything is written: a cleaner
    // that took it first (and may have removed it) makes it a new one.
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string name = newTemporaryName();
        // Read back should it be written in place after all (place()).
        const int fd = ::openat(at_.folder.fd(), name.c_str(),
                                O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0 && (errno == EACCES || errno == EPERM) && readOnlyFolder == ReadOnlyFolder::WriteInPlace) {
            openInPlace(errno);
            return;
        }
        if (fd < 0) {
            outcome_ = failedWith(errno);
            return;
        }
        if (holdWholeFile(fd, Hold::Sole) && stillAt(at_.folder, name, fd)) {
            fd_ = fd;
            temporary_ = std::move(name);
            return;
        }
        ::close(fd);
    }
    outcome_ = failedWith(EEXIST);
}

void StagedFile::openInPlace(int folderError) {
    fd_ = openToWriteInPlace(at_.folder, at_.name, O_WRONLY, 0, outcome_);
    // No file to write in place: the folder's refusal stands.
    if (fd_ < 0 && outcome_.kind == Kind::Failed && outcome_.error == ENOENT) outcome_ = failedWith(folderError);
    inPlace_ = fd_ >= 0;
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : at_(std::move(other.at_)), temporary_(std::move(other.temporary_)), fd_(std::exchange(other.fd_, -1)),
      placed_(std::exchange(other.placed_, true)), inPlace_(other.inPlace_),
      mayWriteInPlace_(other.mayWriteInPlace_), pending_(std::move(other.pending_)), outcome_(other.outcome_) {}

StagedFile::~StagedFile() {
    if (!placed_ && !temporary_.empty()) ::unlinkat(at_.folder.fd(), temporary_.c_str(), 0);
    if (fd_ >= 0) ::close(fd_);
}

bool StagedFile::write(std::string_view bytes) {
    if (!inPlace_) return writeAll(fd_, bytes, outcome_);
    // Kept until the file is placed: the file in place stays as it is the
    // longest, and stays whole when the step fails before.
    pending_.append(bytes);
    return true;
}

FileOutcome StagedFile::place(Durability durability) {
    if (fd_ < 0 || !outcome_ || placed_) return outcome_;
    if (inPlace_) return placeInPlace();
    const bool synced = durability == Durability::Synced;
    const Replacing ready = readyToReplace(at_.folder, at_.name, fd_);
    if (!ready.outcome) return outcome_ = ready.outcome;
    if (ready.inPlace && mayWriteInPlace_) return writeInPlaceInstead(0);
    if (synced && ::fsync(fd_) != 0) return outcome_ = failedWith(errno);
    // Whatever took the name's place meanwhile is itself what the rename
    // replaces: nothing it leads to is opened. A folder that lets no one
    // replace another user's file (a sticky folder) refuses the rename
    // alone: the file is written in place.
    if (::renameat(at_.folder.fd(), temporary_.c_str(), at_.folder.fd(), at_.name.c_str()) != 0) {
        if ((errno == EPERM || errno == EACCES) && mayWriteInPlace_) return writeInPlaceInstead(errno);
        return outcome_ = errno == EISDIR ? FileOutcome{Kind::NotAFile} : failedWith(errno);
    }
    placed_ = true;
    if (synced && !at_.folder.sync()) outcome_ = failedWith(errno);
    return outcome_;
}

// The bytes written under the temporary name go over the file at the name
// instead; the temporary goes. `folderError` is the folder's refusal of
// the rename (0 none), the outcome when there is no file to write in place.
FileOutcome StagedFile::writeInPlaceInstead(int folderError) {
    const bool read = readWhole(fd_, pending_);
    const int readError = errno;
    ::unlinkat(at_.folder.fd(), temporary_.c_str(), 0);
    temporary_.clear();
    ::close(std::exchange(fd_, -1));
    if (!read) return outcome_ = failedWith(readError);
    openInPlace(folderError ? folderError : EACCES);
    return fd_ < 0 ? outcome_ : placeInPlace();
}

FileOutcome StagedFile::placeInPlace() {
    // Another name given to the file since it was opened is refused as one
    // it had then.
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return outcome_ = failedWith(errno);
    if (const FileOutcome now = outcomeOfFile(st); !now) return outcome_ = now;
    // The room for the new bytes first: a disk that has none for them (or
    // a limit) refuses it, and the file stays as it was.
    const off_t had = st.st_size, wants = off_t(pending_.size());
    if (wants > had) {
        if (const int error = ::posix_fallocate(fd_, had, wants - had); error != 0) {
            (void)!::ftruncate(fd_, had);
            return outcome_ = failedWith(error);
        }
    }
    // Synced whatever was asked: until then a reader may meet it half written.
    if (::lseek(fd_, 0, SEEK_SET) != 0) return outcome_ = failedWith(errno);
    if (!writeAll(fd_, pending_, outcome_)) return outcome_;
    if (wants < had && ::ftruncate(fd_, wants) != 0) return outcome_ = failedWith(errno);
    if (::fsync(fd_) != 0) return outcome_ = failedWith(errno);
    pending_.clear();
    placed_ = true;
    return outcome_;
}

void StagedFile::takeBack() {
    if (!placed_ || inPlace_ || fd_ < 0 || !stillAt(at_.folder, at_.name, fd_)) return;
    ::unlinkat(at_.folder.fd(), at_.name.c_str(), 0);
}

int StagedFile::release() { return std::exchange(fd_, -1); }

WritableFile::WritableFile(OpenedName at, Opening opening, mode_t mode) : outcome_(at.outcome) {
    if (!outcome_) return;
    const int access = opening == Opening::Kept ? O_RDWR : O_WRONLY | O_APPEND;
    fd_ = openToWriteInPlace(at.folder, at.name, O_CREAT | access, mode, outcome_);
}

WritableFile::WritableFile(const std::filesystem::path& file, Opening opening, mode_t mode)
    : WritableFile(openName(file), opening, mode) {}

WritableFile::~WritableFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool WritableFile::write(std::string_view bytes) { return writeAll(fd_, bytes, outcome_); }

FileOutcome WritableFile::close() {
    if (fd_ >= 0 && ::close(std::exchange(fd_, -1)) != 0 && outcome_) outcome_ = failedWith(errno);
    return outcome_;
}

int WritableFile::release() { return std::exchange(fd_, -1); }

namespace {

FileOutcome writeWhole(OpenedName at, std::string_view bytes, Durability durability) {
    StagedFile file(std::move(at));
    file.write(bytes);
    return file.place(durability);
}

FileOutcome removeAt(const OpenedName& at) {
    if (!at.outcome) return at.outcome.kind == Kind::Failed && at.outcome.error == ENOENT ? FileOutcome{} : at.outcome;
    if (const FileOutcome there = refusalAt(at.folder, at.name); !there) return there;
    // A link put in its place meanwhile is itself what unlinkat removes: the
    // file it leads to keeps every byte.
    if (::unlinkat(at.folder.fd(), at.name.c_str(), 0) == 0 || errno == ENOENT) return {};
    return errno == EISDIR ? FileOutcome{Kind::NotAFile} : failedWith(errno);
}

} // namespace

FileOutcome writeInstallationFile(const PathResolver& paths, std::string_view windowsName, std::string_view bytes,
                                  Durability durability) {
    return writeWhole(openName(paths, windowsName, MissingFolders::Make), bytes, durability);
}

FilesOutcome writeInstallationFiles(const PathResolver& paths, std::span<const FileBytes> files,
                                    Durability durability) {
    std::vector<StagedFile> staged;
    staged.reserve(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        staged.emplace_back(openName(paths, files[i].windowsName, MissingFolders::Make));
        if (!staged.back().write(files[i].bytes)) return {staged.back().outcome(), i};
    }
    for (size_t i = files.size(); i-- > 0;) {
        if (const FileOutcome placed = staged[i].place(durability); !placed) {
            for (size_t j = i + 1; j < files.size(); ++j) staged[j].takeBack();
            return {placed, i};
        }
    }
    return {};
}

FileOutcome emptyInstallationFile(const PathResolver& paths, std::string_view windowsName) {
    return writeInstallationFile(paths, windowsName, "");
}

FileOutcome removeInstallationFile(const PathResolver& paths, std::string_view windowsName) {
    return removeAt(openName(paths, windowsName, MissingFolders::Fail));
}

FileOutcome writeFile(const std::filesystem::path& file, std::string_view bytes, Durability durability) {
    return writeWhole(openName(file), bytes, durability);
}

FileOutcome removeFile(const std::filesystem::path& file) { return removeAt(openName(file)); }

} // namespace ludramek
