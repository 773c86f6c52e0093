/*
 * Overlays a picture's file name on the folder text in CAMPO, so a later call overwrites the
 * earlier name in the same place.
 */
#include "forms/tables/campo_picture.h"
#include "app/session.h"
#include "data/text1252.h"
#include <algorithm>
#include <cstring>

namespace ludramek {

std::string campoPicture(Session& s, std::string_view fileName) {
    constexpr int kNameWidth = 12;
    const int size = static_cast<int>(s.campo.size());
    // TAMANO-CAMPO counts from 1: position 13 gives offset 12.
    const int from = std::clamp(s.tamanoCampo, 1, size) - 1;
    const std::string name = padRight(fileName.substr(0, kNameWidth), kNameWidth);
    const int n = std::min(kNameWidth, size - from);
    std::memcpy(s.campo.data() + from, name.data(), static_cast<size_t>(n));
    return std::string(s.campo.trimmed());
}

} // namespace ludramek
