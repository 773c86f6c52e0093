/*
 * Makes at most two reads of USUARIOS through one shared result, out.read: the typed key first,
 * then the key in that record's CLAVE_PERMISOS unless ownRights() says it names no other.
 */
#include "forms/common/user_lookup.h"
#include "data/layouts/usuarios.h"
#include "data/text1252.h"
#include "forms/common/key_box.h"

namespace ludramek {

namespace U = layout::USUARIOS;

bool ownRights(std::string_view clavePermisos12) {
    return clavePermisos12 == "000000000000" || trimRight(clavePermisos12).empty();
}

UserLookup lookupUser(Store& store, const std::string& key12) {
    UserLookup out;
    auto readKey = [&](std::string_view key) -> std::optional<Record> {
        // A blank key returns before any read, so out.read stays as it was.
        if (emptyKey(std::string(key)) || out.read.failed()) return std::nullopt;
        Record rec(U::def);
        rec.setText(U::CLAVE, key);
        out.read = readRecord(store, rec);
        if (!out.read.found()) return std::nullopt;
        return rec;
    };
    out.own = readKey(padRight(key12, kKeyLength));
    if (out.own) {
        std::string permisos(out.own->text(U::CLAVE_PERMISOS));
        if (ownRights(permisos)) {
            out.rights = out.own;
        } else {
            out.rightsFromOther = true;
            out.rights = readKey(permisos);
        }
    }
    // A failure in the second read also drops the own record already found.
    if (out.read.failed()) out.own = out.rights = std::nullopt;
    return out;
}

} // namespace ludramek
