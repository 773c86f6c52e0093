#include "data/paths.h"

#include "data/open_folder.h"
#include "data/text1252.h"

#include <algorithm>
#include <initializer_list>
#include <system_error>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ludramek {

namespace fs = std::filesystem;

namespace {

using Parts = std::vector<std::string>;

// Splits on backslashes and slashes, leaving out empty parts and ".".
Parts components(std::string_view path) {
    Parts parts;
    std::string current;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            if (!current.empty() && current != ".") parts.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty() && current != ".") parts.push_back(current);
    return parts;
}

// The parts with each ".." taken back with the part before it; nullopt when a
// ".." would climb above the first part.
std::optional<Parts> withoutClimbs(const Parts& parts) {
    Parts kept;
    for (const std::string& part : parts) {
        if (part != "..") kept.push_back(part);
        else if (kept.empty()) return std::nullopt;
        else kept.pop_back();
    }
    return kept;
}

// The name of the entry of `folder` that `part` names whatever its case
// (data/open_folder.h); nullopt when there is none.
std::optional<std::string> findEntry(const fs::path& folder, const std::string& part) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> found = entryNamed(fd, part);
    ::close(fd);
    return found;
}

// `base` / each part, each part taken in the case it has on disk while such
// an entry exists; parts past the first missing one are kept as written.
fs::path walk(fs::path base, const Parts& parts) {
    bool searching = true;
    for (const std::string& raw : parts) {
        std::string part = isValidUtf8(raw) ? raw : cp1252ToUtf8(raw);
        if (searching) {
            if (auto found = findEntry(base, part)) part = *found;
            else searching = false;
        }
        base /= part;
    }
    return base;
}

// True when `p` is `root` or lies under it (both taken as they are).
bool within(const fs::path& root, const fs::path& p) {
    auto [r, q] = std::mismatch(root.begin(), root.end(), p.begin(), p.end());
    return r == root.end() || (r->empty() && std::next(r) == root.end());
}

// True when the real path of what exists of `path` (links followed) lies
// inside the real path of one of `roots`.
bool reallyWithin(const fs::path& path, std::initializer_list<const fs::path*> roots) {
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(path, ec);
    if (ec) return false;
    for (const fs::path* root : roots) {
        const fs::path realRoot = fs::weakly_canonical(*root, ec);
        if (!ec && within(realRoot, real)) return true;
    }
    return false;
}

bool hasDrive(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

bool rooted(std::string_view path) { return !path.empty() && (path[0] == '\\' || path[0] == '/'); }

// The drive letters of the drives folder whose folder is a link to a
// folder, each with the real folder it leads to. The drives folder is opened
// as a write opens it: from the installation, never through a link.
std::map<char, fs::path> linkedDrives(const fs::path& drives, const fs::path& install,
                                      const std::optional<Parts>& drivesInside) {
    std::map<char, fs::path> linked;
    const auto [folder, opened] =
        drivesInside ? Folder::open(install, *drivesInside, MissingFolders::Fail) : Folder::openBase(drives);
    if (!opened) return linked;
    for (const std::string& name : folder.names()) {
        if (name.size() != 1 || !hasDrive(name + ":")) continue;
        // Only the entry the look-up takes for the letter.
        const char letter = char(upper1252(name[0]));
        if (entryNamed(folder.fd(), std::string(1, letter)) != name) continue;
        struct stat st {};
        if (::fstatat(folder.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode)) continue;
        std::error_code ec;
        fs::path real = fs::canonical(folder.path() / name, ec);
        if (!ec && fs::is_directory(real, ec)) linked.emplace(letter, std::move(real));
    }
    return linked;
}

} // namespace

PathResolver::PathResolver(fs::path installation, fs::path drives)
    : install_(std::move(installation)), drives_(std::move(drives)) {
    if (drives_.empty()) drives_ = install_ / "drives";
    const fs::path below = drives_.lexically_normal().lexically_relative(install_.lexically_normal());
    if (!below.empty() && *below.begin() != "..") {
        Parts parts;
        for (const fs::path& part : below)
            if (part != "." && !part.empty()) parts.push_back(part.string());
        drivesInside_ = std::move(parts);
    }
    linkedDrives_ = linkedDrives(drives_, install_, drivesInside_);
}

const fs::path* PathResolver::linkedDrive(char letter) const {
    const auto it = linkedDrives_.find(letter);
    return it == linkedDrives_.end() ? nullptr : &it->second;
}

std::optional<fs::path> PathResolver::contained(const fs::path& base, const std::vector<std::string>& parts,
                                                const fs::path* drive) const {
    const std::optional<Parts> kept = withoutClimbs(parts);
    if (!kept) return std::nullopt;
    fs::path path = walk(base, *kept);
    const bool inside = drive            ? reallyWithin(path, {&install_, drive})
                        : drivesInside_ ? reallyWithin(path, {&install_})
                                        : reallyWithin(path, {&install_, &drives_});
    if (!inside) return std::nullopt;
    return path;
}

std::optional<fs::path> PathResolver::onDrive(char letter, const std::vector<std::string>& parts) const {
    if (const fs::path* real = linkedDrive(letter)) return contained(*real, parts, real);
    return contained(walk(drives_, {std::string(1, letter)}), parts);
}

std::optional<PathResolver::Place> PathResolver::place(std::string_view windowsPath) const {
    windowsPath = trimRight(windowsPath);
    if (windowsPath.find('\0') != std::string_view::npos) return std::nullopt;
    Place place{install_, {}};
    if (hasDrive(windowsPath) || rooted(windowsPath)) {
        const char letter = hasDrive(windowsPath) ? char(upper1252(windowsPath[0])) : 'C';
        if (const fs::path* real = linkedDrive(letter)) {
            place.base = real->root_path();
            for (const fs::path& part : real->relative_path()) place.parts.push_back(part.string());
            place.existing = place.parts.size();
        } else {
            if (drivesInside_) place.parts = *drivesInside_;
            else place.base = drives_;
            place.parts.emplace_back(1, letter);
        }
        if (hasDrive(windowsPath)) windowsPath.remove_prefix(2);
    }
    // A ".." climbs no higher than the drive's letter.
    const std::optional<Parts> kept = withoutClimbs(components(windowsPath));
    if (!kept) return std::nullopt;
    place.parts.insert(place.parts.end(), kept->begin(), kept->end());
    return place;
}

std::optional<fs::path> PathResolver::dataFolder() const { return resolve("DATA"); }

std::optional<fs::path> PathResolver::resolve(std::string_view windowsPath) const {
    windowsPath = trimRight(windowsPath);
    if (windowsPath.find('\0') != std::string_view::npos) return std::nullopt;
    if (hasDrive(windowsPath)) return onDrive(char(upper1252(windowsPath[0])), components(windowsPath.substr(2)));
    if (rooted(windowsPath)) return onDrive('C', components(windowsPath));
    return contained(install_, components(windowsPath));
}

std::optional<fs::path> PathResolver::inside(std::string_view folder, std::string_view name) const {
    name = trimRight(name);
    if (name.empty() || hasDrive(name) || rooted(name) || name.find(':') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return std::nullopt;
    const Parts parts = components(name);
    if (parts.empty() || std::find(parts.begin(), parts.end(), "..") != parts.end()) return std::nullopt;
    const std::optional<fs::path> base = resolve(folder);
    if (!base) return std::nullopt;
    std::optional<fs::path> path = contained(*base, parts);
    if (path && !reallyWithin(*path, {&*base})) return std::nullopt;
    return path;
}

} // namespace ludramek
