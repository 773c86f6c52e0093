#include "data/paths.h"

#include "data/text1252.h"

#include <algorithm>
#include <initializer_list>
#include <system_error>
#include <vector>

namespace ludramek {

namespace fs = std::filesystem;

namespace {

using Parts = std::vector<std::string>;

// Names stored in records are Windows-1252; names typed or read from the
// file system are UTF-8. Plain ASCII is both.
std::string toUtf8(std::string_view name) {
    return isValidUtf8(name) ? std::string(name) : cp1252ToUtf8(name);
}

// The form two names share when they differ only in letter case.
std::string caseKey(const std::string& utf8Name) { return upper1252(utf8ToCp1252(utf8Name)); }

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

// The name of the entry of `folder` that `part` names whatever its case: the
// entry of exactly that name, else the first in name order among those that
// match; nullopt when there is none.
std::optional<std::string> findEntry(const fs::path& folder, const std::string& part) {
    std::error_code ec;
    if (fs::exists(folder / part, ec)) return part;
    const std::string key = caseKey(part);
    std::vector<std::string> matches;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (caseKey(name) == key) matches.push_back(name);
    }
    if (matches.empty()) return std::nullopt;
    return *std::min_element(matches.begin(), matches.end());
}

// `base` / each part, each part taken in the case it has on disk while such
// an entry exists; parts past the first missing one are kept as written.
fs::path walk(fs::path base, const Parts& parts) {
    bool searching = true;
    for (const std::string& raw : parts) {
        std::string part = toUtf8(raw);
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

} // namespace

PathResolver::PathResolver(fs::path installation, fs::path drives)
    : install_(std::move(installation)), drives_(std::move(drives)) {
    if (drives_.empty()) drives_ = install_ / "drives";
}

std::optional<fs::path> PathResolver::contained(const fs::path& base, const std::vector<std::string>& parts) const {
    const std::optional<Parts> kept = withoutClimbs(parts);
    if (!kept) return std::nullopt;
    fs::path path = walk(base, *kept);
    if (!reallyWithin(path, {&install_, &drives_})) return std::nullopt;
    return path;
}

std::optional<fs::path> PathResolver::dataFolder() const { return resolve("DATA"); }

std::optional<fs::path> PathResolver::resolve(std::string_view windowsPath) const {
    windowsPath = trimRight(windowsPath);
    if (windowsPath.find('\0') != std::string_view::npos) return std::nullopt;
    if (hasDrive(windowsPath)) {
        const std::string letter(1, char(upper1252(windowsPath[0])));
        return contained(walk(drives_, {letter}), components(windowsPath.substr(2)));
    }
    if (rooted(windowsPath)) return contained(walk(drives_, {"C"}), components(windowsPath));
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
