// One resolver for the Windows paths the system names ("DATA\MESAS.DAT",
// "C:\CONFIGKOVRA\LUDRAMEK.CFG", "IMAGENES\SIRVIENDO.BMP"), and the one place
// that decides whether a name stays inside the installation.
//
// Bases. A relative name lives under the installation folder. A drive name
// ("C:\X", "c:X") lives under "<drives>/<LETTER>"; a name starting with a
// backslash or slash ("\X") is taken on drive C. The drives folder is
// "<installation>/drives" unless given elsewhere: inside the installation
// it is a folder of the installation like any other, so a link there that
// leads out is refused as any link leading out is; only a drives folder
// given elsewhere is a base of its own.
//
// Linked drives. A drive letter's own folder ("<drives>/C") may be a link
// the installer made, to a mounted share for instance. It is resolved once,
// when the resolver is made (the installation opened): the drive is then
// the real folder it led to, wherever that is, and every name on it lies
// below that folder. A link made there later is not a drive: it is met as
// the link it is. Below a drive's folder, as everywhere, a link leading out
// is refused.
//
// Look-up. Backslashes and slashes both separate parts; empty parts and "."
// are dropped; trailing blanks of the whole name are not part of it (names
// come from fixed-width fields). Each part is found whatever its letter case
// (Windows-1252 folding): the entry of exactly that name first, else the
// first in name order of those that match; parts past the first one that is
// missing are kept as written. Names from records are Windows-1252, typed
// names UTF-8: both are accepted.
//
// Containment. A name never leads out of its base: a ".." that would climb
// above it, a NUL byte, or a symbolic link (anywhere along the existing part
// of the path) whose real target lies outside the installation's real folder
// (or the drives folder's, when that is elsewhere, or for a name on a linked
// drive that drive's real folder) makes the name refused:
// nullopt, nothing found, nothing to open. A ".." that stays
// inside is allowed ("DATA\..\ABRECAJA.TXT" is "ABRECAJA.TXT"). A path handed
// out holds no "..". Every file the system opens, writes or runs by a name
// from its data, a record, typing or a script goes through here; a refused
// name is a clear message ("... fuera de la instalación") or no picture,
// never a fallback path.
#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ludramek {

class PathResolver {
public:
    // installation: the installation folder; relative paths live under it.
    // drives: the folder under which "C:\..." becomes "<drives>/C/...";
    // by default "<installation>/drives".
    explicit PathResolver(std::filesystem::path installation, std::filesystem::path drives = {});

    const std::filesystem::path& installation() const { return install_; }
    // "<installation>/DATA" (any case); nullopt when it is a link leading out.
    [[nodiscard]] std::optional<std::filesystem::path> dataFolder() const;

    // The file or folder on this machine for a path as written by the system;
    // nullopt when it would lead out of its base (see above).
    [[nodiscard]] std::optional<std::filesystem::path> resolve(std::string_view windowsPath) const;

    // Where a name lies before anything on the disk is looked at: the folder
    // it lies under and its parts below it, each ".." taken back. The base
    // is the installation; a drive name's parts start with the drives
    // folder's own below it and the letter ("drives", "C", ...), or, for a
    // drives folder given elsewhere, the base is that folder and the letter
    // the first part; for a linked drive the base is the root and the parts
    // start with those of the drive's real folder. nullopt when a ".." would
    // climb above the drive's letter (or the installation) or the name holds
    // a NUL byte. What writes, empties or deletes a file opens these parts
    // one by one (data/open_folder.h).
    struct Place {
        std::filesystem::path base;
        std::vector<std::string> parts;
        // How many of the first parts are a linked drive's real folder: they
        // are opened like the others, but never made.
        size_t existing = 0;
    };
    [[nodiscard]] std::optional<Place> place(std::string_view windowsPath) const;

    // Resolves `name` (taken from a record or typed) inside `folder` (itself
    // resolved as above): nullopt when the name is blank or would lead out of
    // that folder (any "..", an absolute or drive name, a link).
    [[nodiscard]] std::optional<std::filesystem::path> inside(std::string_view folder,
                                                              std::string_view name) const;

private:
    // `base` / `parts` (".." taken back, each part found whatever its case)
    // when no ".." climbs above `base` and no link leads out of the
    // installation (the drives folder given elsewhere, `drive` when given).
    std::optional<std::filesystem::path> contained(const std::filesystem::path& base,
                                                   const std::vector<std::string>& parts,
                                                   const std::filesystem::path* drive = nullptr) const;

    // The name `parts` on the drive `letter` (upper case).
    std::optional<std::filesystem::path> onDrive(char letter, const std::vector<std::string>& parts) const;

    // The real folder of the drive `letter` (upper case) when its folder was
    // a link as the resolver was made; nullptr otherwise.
    const std::filesystem::path* linkedDrive(char letter) const;

    std::filesystem::path install_;
    std::filesystem::path drives_;
    // The drives folder's parts below the installation when it lies inside
    // it; nullopt for a drives folder elsewhere.
    std::optional<std::vector<std::string>> drivesInside_;
    // The linked drives, by letter, each with its real folder.
    std::map<char, std::filesystem::path> linkedDrives_;
};

} // namespace ludramek
