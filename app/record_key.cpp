/*
 * Spreads one key value over the record: the main piece takes the first bytes, each extra piece
 * the ones after, so the pieces' order matters.
 */
#include "app/record_key.h"
#include <string>

namespace ludramek {

void placeKey(Record& rec, const Key& k, std::string_view bytes) {
    std::string key(bytes);
    key.resize(size_t(k.totalLength()), ' ');
    const std::string_view all(key);
    size_t at = 0;
    rec.put(k.offset, all.substr(at, size_t(k.length)));
    at += size_t(k.length);
    for (const auto& [offset, length] : k.extraPieces) {
        rec.put(offset, all.substr(at, size_t(length)));
        at += size_t(length);
    }
}

} // namespace ludramek
