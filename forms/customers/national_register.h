// The national id register: the installation's CNE\CLIENTES.DAT, a read-only
// store of its own in the folder CNE (records CNE-CLIENTES: a fiscal id and
// its holder's name), refreshed from outside. The customer dialog asks it for
// the name of an id that is not yet a customer.
#pragma once
#include <optional>
#include <string>

namespace ludramek {

class PathResolver;

// The 50-character name the register holds for the 12-character `id`
// (matched on all 12 characters); nullopt when it holds none, and also when
// the register is missing or cannot be read (the name is then typed).
std::optional<std::string> registerName(const PathResolver& paths, const std::string& id);

} // namespace ludramek
