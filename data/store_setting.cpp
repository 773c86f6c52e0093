#include "data/store_setting.h"
#include "data/store_pg.h"
#include "data/store_sqlite.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace ludramek {

namespace {

constexpr std::string_view kServerWord = "postgresql";

std::string trimmed(std::string s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

StoreSetting readStoreSetting(const std::filesystem::path& dataFolder) {
    const auto file = dataFolder / kStoreSettingFile;
    std::ifstream in(file);
    StoreSetting s;
    if (!in) return s;
    std::string line;
    while (std::getline(in, line)) {
        line = trimmed(line);
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind(kServerWord, 0) == 0 && (line.size() == kServerWord.size() || line[kServerWord.size()] == ' ')) {
            s.backend = StoreSetting::Backend::Server;
            s.conninfo = trimmed(line.substr(kServerWord.size()));
            return s;
        }
        if (line == "embedded") return s;
        throw std::runtime_error("Configuración de datos no válida en " + file.string() + ": " + line);
    }
    return s;
}

bool writeStoreSetting(const std::filesystem::path& dataFolder, const StoreSetting& setting) {
    const auto file = dataFolder / kStoreSettingFile;
    std::error_code ec;
    if (setting.backend == StoreSetting::Backend::Embedded) {
        std::filesystem::remove(file, ec);
        return !ec;
    }
    std::filesystem::create_directories(dataFolder, ec);
    std::ofstream out(file, std::ios::trunc);
    out << kServerWord << ' ' << setting.conninfo << '\n';
    return bool(out.flush());
}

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
