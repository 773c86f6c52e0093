/*
 * Decides which backend keeps a data folder's records: a short text setting in the folder is
 * parsed into a StoreSetting, and the openers dispatch on it to the PostgreSQL or the SQLite
 * store. Nothing is cached, so a setting just written counts from the next open. An absent setting
 * gives the default, while an unreadable or unknown one throws rather than falling back to another
 * database.
 */
#include "data/store_setting.h"
#include "data/answer_file.h"
#include "data/store_pg.h"
#include "data/store_sqlite.h"

#include <libpq-fe.h>

#include <stdexcept>
#include <string_view>

namespace ludramek {

namespace {

constexpr std::string_view kServerWord = "postgresql";
// The most of a line that is read: a connection string is far shorter.
constexpr size_t kLineWidth = 4000;

std::string trimmed(std::string s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

StoreSetting readStoreSetting(const std::filesystem::path& dataFolder) {
    const auto file = dataFolder / kStoreSettingFile;
    StoreSetting s;
    AnswerFile in(file);
    if (!in.opened()) {
        if (nothingAt(file)) return s;
        throw std::runtime_error("No se puede leer la configuración de datos " + file.string() + "!");
    }
    // The first line that is neither blank nor a '#' comment decides; lines after it are not read.
    while (auto read = in.nextLine(kLineWidth)) {
        const std::string line = trimmed(*read);
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind(kServerWord, 0) == 0 && (line.size() == kServerWord.size() || line[kServerWord.size()] == ' ')) {
            s.backend = StoreSetting::Backend::Server;
            s.conninfo = trimmed(line.substr(kServerWord.size()));
            return s;
        }
        if (line == "embedded") return s;
        throw std::runtime_error("Configuración de datos no válida en " + file.string() + ": " + line);
    }
    // The loop also ends when a read fails, so this check keeps a half-read file from passing for
    // one without a setting.
    if (in.failed()) throw std::runtime_error("No se puede leer la configuración de datos " + file.string() + "!");
    return s;
}

FileOutcome writeStoreSetting(const std::filesystem::path& dataFolder, const StoreSetting& setting) {
    const auto file = dataFolder / kStoreSettingFile;
    // Embedded is stored as the absence of the file, which readStoreSetting turns back into the
    // default.
    if (setting.backend == StoreSetting::Backend::Embedded) return removeFile(file);
    std::error_code ec;
    std::filesystem::create_directories(dataFolder, ec);
    return writeFile(file, std::string(kServerWord) + ' ' + setting.conninfo + '\n');
}

std::optional<std::filesystem::path> storeFileOf(const std::filesystem::path& dataFolder) {
    const auto setting = dataFolder / kStoreSettingFile;
    if (!nothingAt(setting)) return setting;
    const auto database = dataFolder / sqlite_store::kDatabaseFile;
    std::error_code ec;
    const auto st = std::filesystem::symlink_status(database, ec);
    if (ec || !std::filesystem::exists(st)) return std::nullopt;
    // An empty regular file counts as no database. If its size cannot be read, the path is still
    // returned.
    if (std::filesystem::is_regular_file(st) && std::filesystem::file_size(database, ec) == 0 && !ec)
        return std::nullopt;
    return database;
}

std::string storePlace(const std::filesystem::path& dataFolder) {
    const StoreSetting setting = readStoreSetting(dataFolder);
    if (setting.backend == StoreSetting::Backend::Embedded) return (dataFolder / sqlite_store::kDatabaseFile).string();
    std::string named;
    if (PQconninfoOption* options = PQconninfoParse(setting.conninfo.c_str(), nullptr)) {
        // Only these keywords are copied, so a password in the conninfo stays out of the text:
        // "dbname=a password=x host=b" gives "host=b dbname=a".
        for (const char* keyword : {"host", "hostaddr", "port", "dbname", "user"})
            for (PQconninfoOption* o = options; o->keyword; ++o)
                if (std::string_view(o->keyword) == keyword && o->val && *o->val)
                    named += std::string(named.empty() ? "" : " ") + keyword + "=" + o->val;
        PQconninfoFree(options);
    }
    return "the server's database (" + named + ")";
}

// Uses the setting as passed, without reading the folder's own, so one not yet written can be
// opened.
std::unique_ptr<Store> openStore(const std::filesystem::path& dataFolder, const StoreSetting& setting, bool create) {
    if (setting.backend == StoreSetting::Backend::Server) return pg_store::open(dataFolder, setting.conninfo, create);
    return sqlite_store::open(dataFolder, create);
}

std::unique_ptr<Store> Store::openFolder(const std::filesystem::path& dataFolder) {
    return openStore(dataFolder, readStoreSetting(dataFolder), false);
}

std::unique_ptr<Store> Store::createFolder(const std::filesystem::path& dataFolder) {
    return openStore(dataFolder, readStoreSetting(dataFolder), true);
}

} // namespace ludramek
