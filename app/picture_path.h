// Pictures of the installation. The company's picture folder stands in CAMPO
// (copied when the start form opens, TAMANO-CAMPO the position right after
// it); a form shows a picture by writing the picture's file name into CAMPO
// from TAMANO-CAMPO on and giving the control the path CAMPO then names.
// A picture path that leads out of the installation (data/paths.h) is no
// picture: the control shows none, nothing outside is read.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ludramek {

class PathResolver;
class Runtime;

// Writes `fileName` (Windows-1252, cut or padded with blanks to 12
// characters) into CAMPO from position TAMANO-CAMPO on, cut at CAMPO's end;
// CAMPO keeps it. Returns the picture path for a control's `picture`: CAMPO
// without its trailing blanks, as screen text, or "" when it leads out of
// the installation.
std::string campoPicture(Runtime& rt, std::string_view fileName);

// The file a control's `picture` names; nullopt (nothing to show) when it is
// blank or leads out of the installation.
std::optional<std::filesystem::path> pictureFile(const PathResolver& paths, std::string_view picture);

} // namespace ludramek
