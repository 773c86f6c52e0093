// Finding the user behind a typed access key, and the record that supplies
// that user's rights: the user's own record, or the one its
// USUARIOS.CLAVE-PERMISOS names (one step only; that record's own
// CLAVE-PERMISOS is not followed). Shared by the log-in and the supervisor
// authorization.
#pragma once
#include "data/record.h"
#include "data/record_read.h"
#include <optional>
#include <string>

namespace ludramek {

class Store;

struct UserLookup {
    // failed(): USUARIOS could not be read (missing, damaged); nothing found.
    ReadResult read;
    // The typed key's own record, and the rights record (a copy of the own
    // record when it names no other); nullopt when missing. An all-blank key
    // finds nobody.
    std::optional<Record> own;
    std::optional<Record> rights;
    bool rightsFromOther = false;

    // EXISTE-USUARIO: the key's user and its rights record are both found.
    bool found() const { return own && rights; }
};

// True when CLAVE-PERMISOS names no other record: "000000000000", or all
// blanks (a key nobody can type).
bool ownRights(std::string_view clavePermisos12);

UserLookup lookupUser(Store& store, const std::string& key12);

} // namespace ludramek
