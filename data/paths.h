// One resolver for the Windows paths the system names ("DATA\MESAS.DAT",
// "C:\CONFIGKOVRA\LUDRAMEK.CFG", "IMAGENES\SIRVIENDO.BMP").
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ludramek {

class PathResolver {
public:
    // installation: the installation folder; relative paths live under it.
    // drives: the folder under which "C:\..." becomes "<drives>/C/...";
    // by default "<installation>/drives".
    explicit PathResolver(std::filesystem::path installation, std::filesystem::path drives = {});

    const std::filesystem::path& installation() const { return install_; }
    std::filesystem::path dataFolder() const;   // "<installation>/DATA"

    // Resolves a path as written by the system (backslashes, any case, drive
    // letters). An existing file or folder is found whatever the case of its
    // name; otherwise the name is kept as written.
    std::filesystem::path resolve(std::string_view windowsPath) const;

    // Resolves `name` (taken from a record or typed) inside `folder`: returns
    // nullopt when it would lead outside that folder (.., absolute, drive).
    std::optional<std::filesystem::path> inside(std::string_view folder, std::string_view name) const;

private:
    std::filesystem::path install_;
    std::filesystem::path drives_;
};

} // namespace ludramek
