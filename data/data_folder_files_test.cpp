// The files of a data folder besides its records: the store setting, the
// database and the record locks file.
#include "data/store_setting.h"
#include "data/testing/golden.h"
#include "data/testing/store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <stdexcept>
#include <sys/stat.h>

namespace ludramek {
namespace {

namespace fs = std::filesystem;


const StoreSetting kServer{StoreSetting::Backend::Server, "host=servidor dbname=restaurante user=caja"};

TEST(StoreSettings, WrittenReadAndRemoved) {
    store_testing::TempFolder data;
    EXPECT_EQ(readStoreSetting(data.path).backend, StoreSetting::Backend::Embedded);
    ASSERT_TRUE(writeStoreSetting(data.path, kServer));
    EXPECT_EQ(testing::readBytes(data.path / kStoreSettingFile), "postgresql " + kServer.conninfo + "\n");
    const StoreSetting read = readStoreSetting(data.path);
    EXPECT_EQ(read.backend, StoreSetting::Backend::Server);
    EXPECT_EQ(read.conninfo, kServer.conninfo);
    ASSERT_TRUE(writeStoreSetting(data.path, {}));
    EXPECT_FALSE(fs::exists(data.path / kStoreSettingFile));
}

// A link, a folder or a pipe in the setting's place is neither written nor
// removed; the file a link leads to keeps every byte. A setting that is
// there but cannot be read is told, naming it, and never waited on.
TEST(StoreSettings, NothingInTheSettingsPlaceIsWrittenOrRemoved) {
    store_testing::TempFolder data, outside;
    const fs::path setting = data.path / kStoreSettingFile;
    const fs::path database = data.path / "ludramek.db";
    const fs::path secret = outside.path / "secreto.txt";
    const struct {
        const char* what;
        std::function<void()> place;
        FileOutcome::Kind refused;
    } standIns[] = {
        {"link to the database", [&] { fs::create_symlink("ludramek.db", setting); }, FileOutcome::Kind::Link},
        {"link to a file outside", [&] { fs::create_symlink(secret, setting); }, FileOutcome::Kind::Link},
        {"folder", [&] { fs::create_directory(setting); }, FileOutcome::Kind::NotAFile},
        {"pipe", [&] { ASSERT_EQ(::mkfifo(setting.c_str(), 0600), 0); }, FileOutcome::Kind::NotAFile},
    };
    for (const auto& s : standIns) {
        SCOPED_TRACE(s.what);
        std::ofstream(database, std::ios::binary) << "SQLite format 3";
        std::ofstream(secret, std::ios::binary) << "clave";
        s.place();
        const fs::file_type placed = fs::symlink_status(setting).type();
        for (const StoreSetting& written : {kServer, StoreSetting{}}) {
            EXPECT_EQ(writeStoreSetting(data.path, written).kind, s.refused);
            EXPECT_EQ(fs::symlink_status(setting).type(), placed);
        }
        EXPECT_EQ(testing::readBytes(database), "SQLite format 3");
        EXPECT_EQ(testing::readBytes(secret), "clave");
        if (s.refused == FileOutcome::Kind::NotAFile) {
            try {
                readStoreSetting(data.path);
                ADD_FAILURE() << "read";
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(std::string(e.what()),
                          "No se puede leer la configuración de datos " + setting.string() + "!");
            }
        }
        fs::remove(setting);
    }
}

// The database and its record locks file are opened only as the regular
// files they are: a link in the place of either is refused, naming it, and
// the file it leads to keeps every byte. The record locks file is the
// store's own: a hard link there is refused too, and either refusal makes
// the data folder unusable.
TEST(DataFolderFiles, TheDatabaseAndItsLocksFileAreNeverOpenedThroughALink) {
    store_testing::TempFolder data, outside;
    ASSERT_NE(Store::createFolder(data.path), nullptr);
    const struct {
        const char* name;
        bool hardLink;
        std::string told;
    } cases[] = {
        {"ludramek.db", false, "No se pudo abrir " + (data.path / "ludramek.db").string() + ": es un enlace"},
        {"ludramek.locks", false,
         "La carpeta de datos no se puede usar: " + (data.path / "ludramek.locks").string() + " es un enlace"},
        {"ludramek.locks", true,
         "La carpeta de datos no se puede usar: " + (data.path / "ludramek.locks").string() + " es un enlace duro"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        fs::rename(data.path / c.name, outside.path / c.name);
        if (c.hardLink) fs::create_hard_link(outside.path / c.name, data.path / c.name);
        else fs::create_symlink(outside.path / c.name, data.path / c.name);
        const std::string before = testing::readBytes(outside.path / c.name);
        try {
            Store::openFolder(data.path);
            ADD_FAILURE() << "opened";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.told);
        }
        EXPECT_EQ(testing::readBytes(outside.path / c.name), before);
        fs::remove(data.path / c.name);
        fs::rename(outside.path / c.name, data.path / c.name);
    }
    EXPECT_NE(Store::openFolder(data.path), nullptr);
}

} // namespace
} // namespace ludramek
