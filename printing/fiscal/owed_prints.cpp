#include "printing/fiscal/owed_prints.h"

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

// A hold on the whole file through its open file description: another
// description of the same file, in this process or another, is refused.
bool hold(int fd) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

std::string failureWords(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT: return "el disco está lleno";
    case EROFS:
    case EACCES:
    case EPERM: return "la carpeta de las notas pendientes no se puede escribir";
    default: return "no se pudo escribir su archivo";
    }
}

// Why `file` could not be written, in words for the screens: a refusal
// names the file.
std::string wordsOf(const std::filesystem::path& file, const FileOutcome& outcome) {
    return outcome.refused() ? file.filename().string() + " " + refusalWords(outcome) : failureWords(outcome.error);
}

bool syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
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

std::optional<OwedPrintClaim> OwedPrintClaim::promise(const std::filesystem::path& folder, const OwedPrint& print,
                                                      std::string& why) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        why = failureWords(ec.value());
        return std::nullopt;
    }
    const std::filesystem::path file = folder / (print.document + std::string(kExtension));
    // Written whole under another name, then put in place: a workstation
    // killed while writing leaves no half file under the owed name.
    const std::filesystem::path written = folder / (file.filename().string() + ".tmp" + std::to_string(::getpid()));
    WritableFile opened(written, WritableFile::Opening::Emptied, 0644);
    if (!opened.write(contentOf(print))) {
        why = wordsOf(written, opened.outcome());
        if (opened.opened()) removeFile(written);
        return std::nullopt;
    }
    const int fd = opened.release();
    const auto fail = [&](std::string words) {
        why = std::move(words);
        removeFile(written);
        ::close(fd);
        return std::nullopt;
    };
    if (!hold(fd) || ::fsync(fd) != 0) return fail(failureWords(errno));
    // What stands under the owed name is replaced only when it is a file.
    if (const FileOutcome there = refusalAt(file); there.refused()) return fail(wordsOf(file, there));
    // A note of this document already owed is taken over, held until the
    // new file stands in its place: nobody picks it up meanwhile.
    const int earlier = ::open(file.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (earlier >= 0 && !hold(earlier)) {
        ::close(earlier);
        return fail("otra estación está enviando la nota de crédito de este documento");
    }
    const bool placed = ::rename(written.c_str(), file.c_str()) == 0 && syncFolder(folder);
    const int error = errno;
    if (earlier >= 0) ::close(earlier);
    if (!placed) return fail(failureWords(error));
    OwedPrintClaim claim(fd, file, print);
    claim.inherited_ = earlier >= 0;
    return claim;
}

std::vector<OwedPrintClaim> OwedPrintClaim::claimAll(const std::filesystem::path& folder) {
    std::vector<OwedPrintClaim> out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // A link, a folder or a pipe under such a name is no owed print.
        std::error_code looked;
        if (!name.ends_with(kExtension) || entry.symlink_status(looked).type() != std::filesystem::file_type::regular)
            continue;
        const int fd = ::open(entry.path().c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        struct stat st {};
        // Held elsewhere, or settled between the listing and the hold.
        const bool mine = hold(fd) && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink > 0;
        const auto content = mine ? readAll(fd) : std::nullopt;
        const auto print = content ? parse(name, *content) : std::nullopt;
        if (!print) {
            ::close(fd);
            continue;
        }
        out.push_back(OwedPrintClaim(fd, entry.path(), *print));
    }
    std::sort(out.begin(), out.end(),
              [](const OwedPrintClaim& a, const OwedPrintClaim& b) { return a.print_.document < b.print_.document; });
    return out;
}

OwedPrintClaim::OwedPrintClaim(int fd, std::filesystem::path file, OwedPrint print)
    : fd_(fd), file_(std::move(file)), print_(std::move(print)) {}

OwedPrintClaim::OwedPrintClaim(OwedPrintClaim&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), file_(std::move(other.file_)), print_(std::move(other.print_)),
      inherited_(other.inherited_) {}

OwedPrintClaim& OwedPrintClaim::operator=(OwedPrintClaim&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        file_ = std::move(other.file_);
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
    // Removed while still held: a workstation that opened the file meanwhile
    // finds it gone once it gets the hold.
    removeFile(file_);
    syncFolder(file_.parent_path());
    ::close(fd_);
    fd_ = -1;
}

} // namespace ludramek::printing::fiscal
