#include "data/paths.h"

#include "data/text1252.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace ludramek {

namespace fs = std::filesystem;

namespace {

// Names stored in records are Windows-1252; names typed or read from the
// file system are UTF-8. Plain ASCII is both.
std::string toUtf8(std::string_view name) {
    return isValidUtf8(name) ? std::string(name) : cp1252ToUtf8(name);
}

// The form two names share when they differ only in letter case.
std::string caseKey(const std::string& utf8Name) { return upper1252(utf8ToCp1252(utf8Name)); }

// Splits on backslashes and slashes, leaving out empty parts and ".".
std::vector<std::string> components(std::string_view path) {
    std::vector<std::string> parts;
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

// `base` / each part, each part taken in the case it has on disk when such an
// entry exists; parts past the first missing one are kept as written.
fs::path walk(fs::path base, const std::vector<std::string>& parts) {
    bool searching = true;
    for (const std::string& raw : parts) {
        std::string part = toUtf8(raw);
        std::error_code ec;
        if (searching && part != ".." && !fs::exists(base / part, ec)) {
            std::string key = caseKey(part);
            std::vector<std::string> matches;
            for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
                std::string name = it->path().filename().string();
                if (caseKey(name) == key) matches.push_back(name);
            }
            if (matches.empty()) {
                searching = false;
            } else {
                std::sort(matches.begin(), matches.end());
                part = matches.front();
            }
        }
        base /= part;
    }
    return base;
}

bool hasDrive(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

} // namespace

PathResolver::PathResolver(fs::path installation, fs::path drives)
    : install_(std::move(installation)), drives_(std::move(drives)) {
    if (drives_.empty()) drives_ = install_ / "drives";
}

fs::path PathResolver::dataFolder() const { return resolve("DATA"); }

fs::path PathResolver::resolve(std::string_view windowsPath) const {
    // Paths often come from fixed-width fields: trailing blanks are not part of them.
    windowsPath = trimRight(windowsPath);
    if (hasDrive(windowsPath)) {
        std::vector<std::string> parts = components(windowsPath.substr(2));
        parts.insert(parts.begin(), std::string(1, char(upper1252(windowsPath[0]))));
        return walk(drives_, parts);
    }
    // "\FOLDER\FILE" names the root of the current drive, taken as C:.
    if (!windowsPath.empty() && (windowsPath[0] == '\\' || windowsPath[0] == '/')) {
        std::vector<std::string> parts = components(windowsPath);
        parts.insert(parts.begin(), "C");
        return walk(drives_, parts);
    }
    return walk(install_, components(windowsPath));
}

std::optional<fs::path> PathResolver::inside(std::string_view folder, std::string_view name) const {
    name = trimRight(name);
    if (name.empty()) return std::nullopt;
    if (name.find('\0') != std::string_view::npos || name.find(':') != std::string_view::npos)
        return std::nullopt;
    if (name.front() == '\\' || name.front() == '/') return std::nullopt;
    std::vector<std::string> parts = components(name);
    if (parts.empty()) return std::nullopt;
    for (const std::string& part : parts)
        if (part == "..") return std::nullopt;
    return walk(resolve(folder), parts);
}

} // namespace ludramek
