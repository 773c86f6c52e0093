// Folders opened part by part from a base, never through a link: the folder
// of every file the system writes, empties or deletes (data/safe_file.h).
//
// The base (the installation folder, a drives folder given elsewhere, a
// data folder) is the one folder taken as it is, links and all. Below it
// each part is found whatever its letter case, by the look-up rule of the
// path resolver (data/paths.h: the entry of exactly that name, else the
// first in name order of those that match), and opened from the folder
// before it without following a link: a symbolic link at a part, or
// anything there but a folder, is refused. Nothing is opened again by its
// name from the top, so a folder swapped for a link between two looks
// cannot lead a write out: it is met as the link it is. A missing part is
// made the same way (mkdirat on the folder before it) when asked.
#pragma once
#include "data/file_outcome.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ludramek {

// The name of the entry of the open folder `folderFd` that `part` (UTF-8 or
// Windows-1252) names whatever its case: the entry of exactly that name
// (whatever it is, a link too), else the first in name order of those that
// match; nullopt when there is none.
std::optional<std::string> entryNamed(int folderFd, std::string_view part);

// Every entry of the open folder `folderFd` but "." and "..".
std::vector<std::string> entryNames(int folderFd);

enum class MissingFolders { Fail, Make };

// An open folder. Move only; closed with it.
class Folder {
public:
    Folder() = default;
    Folder(Folder&& other) noexcept;
    Folder& operator=(Folder&& other) noexcept;
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder();

    // `base` itself, opened as it is.
    static std::pair<Folder, FileOutcome> openBase(const std::filesystem::path& base);
    // `base`, then each of `parts` below it as above. A missing part is made
    // when `missing` says so, but for the first `existing` ones (the way to a
    // folder resolved beforehand, data/paths.h), which are only opened.
    static std::pair<Folder, FileOutcome> open(const std::filesystem::path& base, const std::vector<std::string>& parts,
                                               MissingFolders missing, size_t existing = 0);

    bool opened() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // Where it was found, the parts in the case they have on disk (for
    // reading by path and for messages).
    const std::filesystem::path& path() const { return path_; }
    // The name of the entry `part` names here (entryNamed), or `part` as
    // written (in UTF-8) when there is none.
    std::string entry(std::string_view part) const;
    // Every entry but "." and "..", as listed the first time it was asked
    // while this handle is open: one listing serves every look-up of the
    // write the folder was opened for, however many files it holds.
    const std::vector<std::string>& names() const;
    // Another handle on this same folder, to keep apart from this one.
    Folder duplicate() const;
    // Puts what the folder lists (a new or a removed name) on the disk.
    bool sync() const;

private:
    Folder(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
    // The folder `part` below this one, made when missing and `missing` says so.
    std::pair<Folder, FileOutcome> below(std::string_view part, MissingFolders missing) const;

    int fd_ = -1;
    std::filesystem::path path_;
    mutable std::optional<std::vector<std::string>> names_;
};

} // namespace ludramek
