#include "printing/fiscal/owed_prints.h"

#include "data/paths.h"
#include "data/safe_file.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace ludramek::printing::fiscal {

namespace {

constexpr std::string_view kExtension = ".NCR";
constexpr size_t kDocumentLength = 10;
constexpr size_t kTableLength = 20;

// Why the owed print's file could not be written, in words for the screens:
// a refusal names the file; a failure is told by the one rule of the
// safe-file layer, which names this folder as the owed notes' own.
std::string wordsOf(const std::string& name, const FileOutcome& outcome) {
    if (outcome.refused()) return name + " " + causeWords(outcome);
    return failureWords(outcome.error, "la carpeta de las notas pendientes");
}

std::string contentOf(const OwedPrint& print) {
    std::string table = print.table.substr(0, kTableLength);
    table.resize(kTableLength, ' ');
    return print.form + "\r\n" + table + "\r\n";
}

// The owed print a file of `name` holding `content` stands for; nullopt for
// any other file.
std::optional<OwedPrint> parse(const std::string& name, const std::string& content) {
    if (name.size() != kDocumentLength + kExtension.size() || !name.ends_with(kExtension)) return std::nullopt;
    const size_t first = content.find("\r\n");
    if (first == std::string::npos || first == 0) return std::nullopt;
    const std::string rest = content.substr(first + 2);
    if (rest.size() != kTableLength + 2 || !rest.ends_with("\r\n")) return std::nullopt;
    return OwedPrint{name.substr(0, kDocumentLength), content.substr(0, first), rest.substr(0, kTableLength)};
}

std::optional<std::string> readAll(int fd) {
    std::string out;
    char buffer[256];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) return out;
        out.append(buffer, size_t(n));
        if (out.size() > 1024) return std::nullopt;
    }
}

} // namespace

std::optional<OwedPrintClaim> OwedPrintClaim::promise(const PathResolver& paths, std::string_view folder,
                                                      const OwedPrint& print, std::string& why) {
    const std::string name = print.document + std::string(kExtension);
    OpenedName at = openName(paths, std::string(folder) + "\\" + name, MissingFolders::Make);
    if (!at.outcome) {
        why = wordsOf(name, at.outcome);
        return std::nullopt;
    }
    // Written whole under another name, then put in place: a workstation
    // killed while writing leaves no half file under the owed name.
    // The notes' folder is the system's own: a note is written whole there
    // or not at all, never over another in place.
    StagedFile written(std::move(at), 0644, ReadOnlyFolder::Refuse);
    const auto fail = [&](std::string words) {
        why = std::move(words);
        return std::nullopt;
    };
    if (!written.write(contentOf(print))) return fail(wordsOf(name, written.outcome()));
    if (!holdWholeFile(written.fd(), Hold::Sole)) return fail(wordsOf(name, failedWith(errno)));
    // A note of this document already owed is taken over, held until the
    // new file stands in its place: nobody picks it up meanwhile. What is
    // not a note of its own (a hard link's other name) is not even opened.
    if (const FileOutcome there = refusalAt(written.folder(), written.name()); !there)
        return fail(wordsOf(name, there));
    const int earlier =
        ::openat(written.folder().fd(), written.name().c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (earlier >= 0 && !holdWholeFile(earlier, Hold::Sole)) {
        ::close(earlier);
        return fail("otra estación está enviando la nota de crédito de este documento");
    }
    const FileOutcome placed = written.place(Durability::Synced);
    if (earlier >= 0) ::close(earlier);
    if (!placed) return fail(wordsOf(name, placed));
    OwedPrintClaim claim(written.release(), written.folder().duplicate(), written.name(), print);
    claim.inherited_ = earlier >= 0;
    return claim;
}

std::vector<OwedPrintClaim> OwedPrintClaim::claimAll(const PathResolver& paths, std::string_view folderName) {
    std::vector<OwedPrintClaim> out;
    const auto place = paths.place(folderName);
    if (!place) return out;
    const auto [folder, opened] = Folder::open(place->base, place->parts, MissingFolders::Fail);
    if (!opened) return out;
    for (const std::string& name : entryNames(folder.fd())) {
        if (!name.ends_with(kExtension)) continue;
        // A link, a folder or a pipe under such a name is no owed print.
        const int fd = ::openat(folder.fd(), name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        // Held elsewhere, or settled between the listing and the hold.
        const bool mine = holdWholeFile(fd, Hold::Sole) && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1;
        const auto content = mine ? readAll(fd) : std::nullopt;
        const auto print = content ? parse(name, *content) : std::nullopt;
        if (!print) {
            ::close(fd);
            continue;
        }
        out.push_back(OwedPrintClaim(fd, folder.duplicate(), name, *print));
    }
    std::sort(out.begin(), out.end(),
              [](const OwedPrintClaim& a, const OwedPrintClaim& b) { return a.print_.document < b.print_.document; });
    return out;
}

OwedPrintClaim::OwedPrintClaim(int fd, Folder folder, std::string name, OwedPrint print)
    : fd_(fd), folder_(std::move(folder)), name_(std::move(name)), print_(std::move(print)) {}

OwedPrintClaim::OwedPrintClaim(OwedPrintClaim&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), folder_(std::move(other.folder_)), name_(std::move(other.name_)),
      print_(std::move(other.print_)), inherited_(other.inherited_) {}

OwedPrintClaim& OwedPrintClaim::operator=(OwedPrintClaim&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        folder_ = std::move(other.folder_);
        name_ = std::move(other.name_);
        print_ = std::move(other.print_);
        inherited_ = other.inherited_;
    }
    return *this;
}

OwedPrintClaim::~OwedPrintClaim() {
    if (fd_ >= 0) ::close(fd_);
}

void OwedPrintClaim::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void OwedPrintClaim::settle() {
    if (fd_ < 0) return;
    // Removed while still held, and only while its name still holds it: a
    // workstation that opened the file meanwhile finds it gone once it gets
    // the hold.
    struct stat atName {}, held {};
    if (::fstatat(folder_.fd(), name_.c_str(), &atName, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd_, &held) == 0 &&
        atName.st_dev == held.st_dev && atName.st_ino == held.st_ino) {
        ::unlinkat(folder_.fd(), name_.c_str(), 0);
        folder_.sync();
    }
    ::close(fd_);
    fd_ = -1;
}

} // namespace ludramek::printing::fiscal
