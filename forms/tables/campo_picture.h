// Pictures of the company's picture folder: the folder stands in CAMPO and a
// form writes a picture's file name right after it (at TAMANO-CAMPO).
#pragma once
#include <string>
#include <string_view>

namespace ludramek {

struct Session;

// Writes `fileName` (padded with blanks to 12 characters) into CAMPO from
// position TAMANO-CAMPO on and returns the resulting picture path, CAMPO
// without its trailing blanks, as stored (Windows-1252). CAMPO keeps the
// name written.
std::string campoPicture(Session& s, std::string_view fileName);

} // namespace ludramek
