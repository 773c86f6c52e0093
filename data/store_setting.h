// Which store an installation uses: the embedded database in its data folder
// (no setting, as always) or a PostgreSQL server shared by the workstations
// of several machines. The setting is the data folder's "ludramek.store", one
// line:
//   postgresql host=servidor dbname=restaurante user=caja
// (a libpq connection string after the word). Store::openFolder and
// Store::createFolder read it; nothing above data/ knows which store runs.
#pragma once
#include "data/safe_file.h"
#include "data/store.h"
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace ludramek {

struct StoreSetting {
    enum class Backend { Embedded, Server };
    Backend backend = Backend::Embedded;
    std::string conninfo;   // Server: the connection string
};

inline constexpr const char* kStoreSettingFile = "ludramek.store";

// The setting of `dataFolder`; Embedded when the folder has none. Throws
// std::runtime_error (a message for the screens) when the file says
// something else.
StoreSetting readStoreSetting(const std::filesystem::path& dataFolder);
// Writes the setting (an Embedded one removes the file), never through a
// link or into anything but a regular file (data/safe_file.h).
FileOutcome writeStoreSetting(const std::filesystem::path& dataFolder, const StoreSetting& setting);
// The file that holds or names the store of `dataFolder`: its setting, or
// its embedded database (not one of no bytes, which an interrupted creation
// leaves); nullopt when it has neither, the only folder where `ludramek-data
// create` makes a store.
std::optional<std::filesystem::path> storeFileOf(const std::filesystem::path& dataFolder);
// Where the store of `dataFolder` is, for a message: "the server's database
// (host=servidor dbname=restaurante user=caja)", without a password the
// setting may hold, or the folder's database file.
std::string storePlace(const std::filesystem::path& dataFolder);
// Opens (with `create`: makes) the store `setting` names for `dataFolder`.
std::unique_ptr<Store> openStore(const std::filesystem::path& dataFolder, const StoreSetting& setting, bool create);

} // namespace ludramek
