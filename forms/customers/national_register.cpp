/*
 * Finds the name for an id in the register's own store, opened afresh on each call; a missing
 * folder, a store that does not open and an id not found all give nullopt.
 */
#include "forms/customers/national_register.h"
#include "data/layouts/cne_clientes.h"
#include "data/paths.h"
#include "data/record_read.h"
#include "data/store.h"
#include "data/text1252.h"
#include <stdexcept>

namespace ludramek {

namespace CNE = layout::CNE_CLIENTES;

std::optional<std::string> registerName(const PathResolver& paths, const std::string& id) {
    const std::optional<std::filesystem::path> folder = paths.resolve("CNE");
    std::error_code ec;
    // With `ec`, a folder that cannot be examined counts as absent instead of throwing.
    if (!folder || !std::filesystem::is_directory(*folder, ec)) return std::nullopt;
    std::unique_ptr<Store> store;
    try {
        store = Store::openFolder(*folder);
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
    Record rec(CNE::def);
    rec.setText(CNE::RIF, padRight(id, size_t(CNE::RIF.length)));
    if (!readRecord(*store, rec).found()) return std::nullopt;
    return std::string(rec.text(CNE::NOMBRE));
}

} // namespace ludramek
