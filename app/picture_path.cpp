/*
 * Builds the path a form's picture control shows from the folder kept in CAMPO, and refuses a path
 * that resolves to nothing.
 */
#include "app/picture_path.h"

#include "app/runtime.h"
#include "app/session.h"
#include "data/paths.h"
#include "data/text1252.h"

#include <algorithm>
#include <cstring>

namespace ludramek {

std::string campoPicture(Runtime& rt, std::string_view fileName) {
    constexpr size_t kNameWidth = 12;
    Session& s = rt.session();
    const size_t size = s.campo.size();
    // Positions count from 1: with TAMANO-CAMPO 10, after the nine characters of IMAGENES\, `from`
    // is 9. The clamp keeps the copy inside CAMPO.
    const size_t from = size_t(std::clamp(s.tamanoCampo, 1, int(size))) - 1;
    const std::string name = padRight(fileName.substr(0, kNameWidth), kNameWidth);
    std::memcpy(s.campo.data() + from, name.data(), std::min(kNameWidth, size - from));
    const std::string picture = cp1252ToUtf8(s.campo.trimmed());
    return pictureFile(rt.paths(), picture) ? picture : std::string();
}

std::optional<std::filesystem::path> pictureFile(const PathResolver& paths, std::string_view picture) {
    if (trimRight(picture).empty()) return std::nullopt;
    return paths.resolve(picture);
}

} // namespace ludramek
