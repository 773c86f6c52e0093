#include "data/safe_file.h"
#include "data/paths.h"
#include "data/testing/child_process.h"
#include "data/testing/golden.h"
#include "data/testing/store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <sys/wait.h>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace ludramek {
namespace {

namespace fs = std::filesystem;
using Kind = FileOutcome::Kind;

void put(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// The names of a folder that start with a dot: the temporary files.
std::vector<std::string> hiddenNames(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string()[0] == '.') out.push_back(e.path().filename().string());
    return out;
}

class SafeFiles : public ::testing::Test {
protected:
    store_testing::TempFolder dir;       // the installation
    store_testing::TempFolder outside;   // anything else on the machine
};

// One change to a file by its name.
struct Change {
    const char* what;
    std::function<FileOutcome(const fs::path&)> run;
};

FileOutcome inPlace(const fs::path& f, WritableFile::Opening opening) {
    WritableFile out(f, opening);
    out.write("NUEVO\r\n");
    return out.close();
}

const Change kChanges[] = {
    {"write", [](const fs::path& f) { return writeFile(f, "NUEVO\r\n"); }},
    {"append", [](const fs::path& f) { return inPlace(f, WritableFile::Opening::Appended); }},
    {"hold in place", [](const fs::path& f) { return WritableFile(f, WritableFile::Opening::Kept).close(); }},
    {"empty", [](const fs::path& f) { return writeFile(f, ""); }},
    {"delete", [](const fs::path& f) { return removeFile(f); }},
};

// Whatever stands at the name in place of a regular file is left as it is,
// and so is every file a link there leads to (or would make); nothing waits
// on a pipe.
TEST_F(SafeFiles, NoChangeFollowsALinkOrTouchesAnythingButARegularFile) {
    const fs::path database = dir.path / "ludramek.db";
    const fs::path secret = outside.path / "secreto.txt";
    const struct {
        const char* what;
        std::function<void(const fs::path&)> place;
        Kind refused;
    } standIns[] = {
        {"link to a file of the installation", [&](const fs::path& f) { fs::create_symlink(database, f); }, Kind::Link},
        {"relative link", [&](const fs::path& f) { fs::create_symlink("../ludramek.db", f); }, Kind::Link},
        {"link to a file outside", [&](const fs::path& f) { fs::create_symlink(secret, f); }, Kind::Link},
        {"link to a file not there yet",
         [&](const fs::path& f) { fs::create_symlink(outside.path / "nuevo.txt", f); }, Kind::Link},
        {"folder", [](const fs::path& f) { fs::create_directory(f); }, Kind::NotAFile},
        {"pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, Kind::NotAFile},
    };
    fs::create_directory(dir.path / "BALANZA01");
    const fs::path file = dir.path / "BALANZA01" / "PESO.TXT";
    for (const auto& standIn : standIns) {
        for (const Change& change : kChanges) {
            SCOPED_TRACE(std::string(standIn.what) + ", " + change.what);
            put(database, "SQLite format 3");
            put(secret, "clave");
            standIn.place(file);
            const fs::file_status before = fs::symlink_status(file);

            const FileOutcome outcome = change.run(file);
            EXPECT_EQ(outcome.kind, standIn.refused);
            EXPECT_TRUE(outcome.refused());
            EXPECT_EQ(fs::symlink_status(file).type(), before.type());
            EXPECT_EQ(testing::readBytes(database), "SQLite format 3");
            EXPECT_EQ(testing::readBytes(secret), "clave");
            EXPECT_FALSE(fs::exists(outside.path / "nuevo.txt"));
            EXPECT_EQ(hiddenNames(dir.path / "BALANZA01"), std::vector<std::string>{});
            fs::remove(file);
        }
    }
}

// A hard link at the name: a file written or emptied is written anew beside
// it and a deleted one loses that name only, so the other name keeps every
// byte; a file kept in place (appended to, held) refuses it.
TEST_F(SafeFiles, AHardLinkAtTheNameNeverChangesItsOtherName) {
    const fs::path database = dir.path / "ludramek.db";
    const fs::path file = dir.path / "VISOR.TXT";
    const struct {
        const Change& change;
        Kind outcome;
        const char* after;   // at the name; nullptr: missing
    } cases[] = {
        {kChanges[0], Kind::Done, "NUEVO\r\n"},
        {kChanges[1], Kind::HardLink, "SQLite format 3"},
        {kChanges[2], Kind::HardLink, "SQLite format 3"},
        {kChanges[3], Kind::Done, ""},
        {kChanges[4], Kind::Done, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change.what);
        put(database, "SQLite format 3");
        fs::remove(file);
        fs::create_hard_link(database, file);

        EXPECT_EQ(c.change.run(file).kind, c.outcome);
        EXPECT_EQ(testing::readBytes(database), "SQLite format 3");
        EXPECT_EQ(fs::hard_link_count(database), c.outcome == Kind::HardLink ? 2u : 1u);
        ASSERT_EQ(fs::exists(file), c.after != nullptr);
        if (c.after) {
            EXPECT_EQ(testing::readBytes(file), c.after);
        }
    }
    // The record locks file is checked before the store opens it.
    fs::create_hard_link(database, file);
    EXPECT_EQ(inPlaceRefusalAt(file).kind, Kind::HardLink);
    EXPECT_EQ(refusalAt(file).kind, Kind::Done);
}

TEST_F(SafeFiles, RefusalsAndFailuresAreToldNamingTheFile) {
    const struct {
        FileOutcome outcome;
        const char* told;
    } cases[] = {
        {{Kind::Link}, "BALANZA01\\PESO.TXT: es un enlace"},
        {{Kind::HardLink}, "BALANZA01\\PESO.TXT: es un enlace duro"},
        {{Kind::NotAFile}, "BALANZA01\\PESO.TXT: no es un archivo común"},
        {{Kind::FolderLink}, "BALANZA01\\PESO.TXT: una carpeta de su camino es un enlace"},
        {{Kind::NotAFolder}, "BALANZA01\\PESO.TXT: una parte de su camino no es una carpeta"},
        {{Kind::Outside}, "BALANZA01\\PESO.TXT: lleva fuera de la instalación"},
        {{Kind::Failed, ENOSPC}, "BALANZA01\\PESO.TXT: el disco está lleno"},
        {{Kind::Failed, EROFS}, "BALANZA01\\PESO.TXT: la carpeta no se puede escribir"},
        {{Kind::Failed, EACCES}, "BALANZA01\\PESO.TXT: la carpeta no se puede escribir"},
        {{Kind::Failed, ENOENT}, "BALANZA01\\PESO.TXT: la carpeta no existe"},
        {{Kind::Failed, EIO}, "BALANZA01\\PESO.TXT: el disco falló al leer o escribir"},
        {{Kind::Failed, EMFILE}, "BALANZA01\\PESO.TXT: hay demasiados archivos abiertos"},
        {{Kind::Failed, ESTALE}, "BALANZA01\\PESO.TXT: se perdió la conexión con la carpeta compartida"},
        {{Kind::Failed, EPROTO}, "BALANZA01\\PESO.TXT: error del sistema 71"},
        {{}, "BALANZA01\\PESO.TXT"},
    };
    for (const auto& c : cases) EXPECT_EQ(fileAndCause("BALANZA01\\PESO.TXT", c.outcome), c.told);
    // The folder named as its caller knows it.
    EXPECT_EQ(failureWords(EACCES, "la carpeta de las notas pendientes"),
              "la carpeta de las notas pendientes no se puede escribir");
    EXPECT_EQ(failureWords(ENOSPC, "la carpeta de las notas pendientes"), "el disco está lleno");
}

// A regular file is changed as asked, a missing one made; a missing folder
// of a folder taken as it is is the system's refusal.
TEST_F(SafeFiles, ARegularFileIsChangedAndAMissingOneMade) {
    const fs::path file = dir.path / "x.lst";
    const struct {
        const char* what;
        const char* before;   // nullptr: missing
        std::function<FileOutcome(const fs::path&)> run;
        const char* after;    // nullptr: missing
    } cases[] = {
        {"write", "ANTES\r\nANTES\r\n", kChanges[0].run, "NUEVO\r\n"},
        {"write a missing file", nullptr, kChanges[0].run, "NUEVO\r\n"},
        {"append", "ANTES\r\n", kChanges[1].run, "ANTES\r\nNUEVO\r\n"},
        {"hold in place", "ANTES\r\n", kChanges[2].run, "ANTES\r\n"},
        {"empty", "01250\r\n", kChanges[3].run, ""},
        {"empty a missing file", nullptr, kChanges[3].run, ""},
        {"delete", "ANTES\r\n", kChanges[4].run, nullptr},
        {"delete a missing file", nullptr, kChanges[4].run, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(file);
        if (c.before) put(file, c.before);
        EXPECT_TRUE(c.run(file).done());
        EXPECT_EQ(fs::is_regular_file(file), c.after != nullptr);
        if (c.after) {
            EXPECT_EQ(testing::readBytes(file), c.after);
        }
        EXPECT_EQ(hiddenNames(dir.path), std::vector<std::string>{});
    }
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.what);
        const FileOutcome outcome = change.run(dir.path / "no-such-folder" / "answer.txt");
        EXPECT_EQ(outcome.kind, change.what == std::string("delete") ? Kind::Done : Kind::Failed);
        EXPECT_FALSE(outcome.refused());
    }
}

// The installation's files by their names: every folder on the way is
// opened from the installation's own folder without following a link,
// found whatever its case, and made when missing.
TEST_F(SafeFiles, FoldersOnTheWayAreOpenedOneByOneAndNeverThroughALink) {
    const PathResolver paths(dir.path);
    const struct {
        const char* what;
        std::function<FileOutcome()> run;
    } changes[] = {
        {"write", [&] { return writeInstallationFile(paths, "BALANZA01\\PESO.TXT", "01250\r\n"); }},
        {"empty", [&] { return emptyInstallationFile(paths, "BALANZA01\\PESO.TXT"); }},
        {"delete", [&] { return removeInstallationFile(paths, "BALANZA01\\PESO.TXT"); }},
        {"append", [&] {
             WritableFile out(openName(paths, "BALANZA01\\PESO.TXT", MissingFolders::Make),
                              WritableFile::Opening::Appended);
             out.write("01250\r\n");
             return out.close();
         }},
    };
    fs::create_directory(dir.path / "DATA");
    const struct {
        const char* what;
        std::function<void(const fs::path&)> place;
        Kind refused;
    } standIns[] = {
        {"link to a folder outside", [&](const fs::path& f) { fs::create_directory_symlink(outside.path, f); },
         Kind::FolderLink},
        {"link to a folder inside", [&](const fs::path& f) { fs::create_directory_symlink(dir.path / "DATA", f); },
         Kind::FolderLink},
        {"file", [](const fs::path& f) { put(f, "x"); }, Kind::NotAFolder},
    };
    const fs::path folder = dir.path / "BALANZA01";
    for (const auto& standIn : standIns) {
        for (const auto& change : changes) {
            SCOPED_TRACE(std::string(standIn.what) + ", " + change.what);
            put(outside.path / "PESO.TXT", "00500\r\n");
            put(dir.path / "DATA" / "PESO.TXT", "00700\r\n");
            standIn.place(folder);
            const FileOutcome outcome = change.run();
            EXPECT_EQ(outcome.kind, standIn.refused);
            EXPECT_EQ(testing::readBytes(outside.path / "PESO.TXT"), "00500\r\n");
            EXPECT_EQ(testing::readBytes(dir.path / "DATA" / "PESO.TXT"), "00700\r\n");
            EXPECT_EQ(hiddenNames(outside.path), std::vector<std::string>{});
            EXPECT_EQ(hiddenNames(dir.path / "DATA"), std::vector<std::string>{});
            fs::remove(folder);
        }
    }

    // Missing folders are made, existing ones and files found whatever their case.
    ASSERT_TRUE(writeInstallationFile(paths, "C:\\CONFIGKOVRA\\VISOR.TXT", "HOLA\r\n"));
    EXPECT_EQ(testing::readBytes(dir.path / "drives" / "C" / "CONFIGKOVRA" / "VISOR.TXT"), "HOLA\r\n");
    fs::create_directory(dir.path / "Comandas");
    put(dir.path / "Comandas" / "Ticket.txt", "VIEJO");
    ASSERT_TRUE(writeInstallationFile(paths, "COMANDAS\\TICKET.TXT", "NUEVO"));
    EXPECT_EQ(testing::readBytes(dir.path / "Comandas" / "Ticket.txt"), "NUEVO");
    EXPECT_FALSE(fs::exists(dir.path / "COMANDAS"));
    ASSERT_TRUE(removeInstallationFile(paths, "comandas\\ticket.TXT"));
    EXPECT_FALSE(fs::exists(dir.path / "Comandas" / "Ticket.txt"));
    EXPECT_TRUE(removeInstallationFile(paths, "NO-EXISTE\\X.TXT"));
    EXPECT_FALSE(fs::exists(dir.path / "NO-EXISTE"));
    EXPECT_EQ(writeInstallationFile(paths, "DATA\\..\\..\\X.TXT", "x").kind, Kind::Outside);
}

// The drives folder lies inside the installation: its folders are opened
// from the installation's own folder like any other, so a link at "drives"
// or at a drive's letter that leads out is refused and nothing outside
// changes. Only a drives folder given elsewhere is a base of its own, taken
// as it is.
TEST_F(SafeFiles, TheDrivesFolderIsOpenedFromTheInstallation) {
    const PathResolver paths(dir.path);
    constexpr const char* kName = "C:\\CONFIGKOVRA\\VISOR.TXT";
    const struct {
        const char* what;
        std::function<FileOutcome()> run;
    } changes[] = {
        {"write", [&] { return writeInstallationFile(paths, kName, "HOLA\r\n"); }},
        {"empty", [&] { return emptyInstallationFile(paths, kName); }},
        {"delete", [&] { return removeInstallationFile(paths, kName); }},
    };
    for (const char* linked : {"drives", "drives/C"}) {
        for (const auto& change : changes) {
            SCOPED_TRACE(std::string(linked) + ", " + change.what);
            // What the link leads to: a drives folder (or a drive) of its own.
            const fs::path target = outside.path / "lejos";
            fs::create_directories(target / (linked == std::string("drives") ? "C/CONFIGKOVRA" : "CONFIGKOVRA"));
            const fs::path outsideFile =
                target / (linked == std::string("drives") ? "C/CONFIGKOVRA/VISOR.TXT" : "CONFIGKOVRA/VISOR.TXT");
            put(outsideFile, "clave");
            fs::create_directories((dir.path / linked).parent_path());
            fs::create_directory_symlink(target, dir.path / linked);

            EXPECT_EQ(change.run().kind, Kind::FolderLink);
            EXPECT_FALSE(paths.resolve(kName).has_value());
            EXPECT_EQ(testing::readBytes(outsideFile), "clave");
            EXPECT_EQ(hiddenNames(outsideFile.parent_path()), std::vector<std::string>{});
            fs::remove(dir.path / linked);
            fs::remove_all(target);
        }
    }

    fs::create_directory(outside.path / "unidades");
    fs::create_directory_symlink(outside.path / "unidades", dir.path / "enlace-unidades");
    const PathResolver elsewhere(outside.path / "instalacion", dir.path / "enlace-unidades");
    ASSERT_TRUE(writeInstallationFile(elsewhere, kName, "HOLA\r\n"));
    EXPECT_EQ(testing::readBytes(outside.path / "unidades" / "C" / "CONFIGKOVRA" / "VISOR.TXT"), "HOLA\r\n");
}

// The temporary files: none stays after a write; one left by a process
// killed while writing (nobody holds it) goes at the process's first write
// in its folder; one being written (held) stays, and so does anything else
// of a temporary's name that is not a lone regular file. A folder is
// cleared once in a process, not listed again at every write: one left
// later waits for the next process.
TEST_F(SafeFiles, TemporaryFilesLeftByAKilledWriterAreCleared) {
    const fs::path folder = dir.path;
    put(folder / ".ludramek-0000abcd.tmp", "medio");
    put(folder / ".ludramek-0000beef.tmp", "en curso");
    const int held = ::open((folder / ".ludramek-0000beef.tmp").c_str(), O_WRONLY | O_CLOEXEC);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    ASSERT_EQ(::fcntl(held, F_OFD_SETLK, &fl), 0);
    put(outside.path / "ajeno", "ajeno");
    fs::create_hard_link(outside.path / "ajeno", folder / ".ludramek-00001111.tmp");
    ASSERT_EQ(::mkfifo((folder / ".ludramek-00002222.tmp").c_str(), 0600), 0);
    put(folder / ".ludramek-otro.tmp", "otro");

    ASSERT_TRUE(writeFile(folder / "A.TXT", "A"));
    ::close(held);
    std::vector<std::string> left = hiddenNames(folder);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".ludramek-00001111.tmp", ".ludramek-00002222.tmp",
                                              ".ludramek-0000beef.tmp", ".ludramek-otro.tmp"}));
    EXPECT_EQ(testing::readBytes(outside.path / "ajeno"), "ajeno");
    EXPECT_EQ(testing::readBytes(folder / "A.TXT"), "A");

    put(folder / ".ludramek-0000cafe.tmp", "medio");
    ASSERT_TRUE(writeFile(folder / "A.TXT", "B"));
    EXPECT_TRUE(fs::exists(folder / ".ludramek-0000cafe.tmp"));
}

// Files written together are placed all or none: one that cannot be put in
// place takes back those placed before it (the last ones of the list).
TEST_F(SafeFiles, FilesWrittenTogetherArePlacedAllOrNone) {
    const PathResolver paths(dir.path);
    const FileBytes pair[] = {{"DOCUMENTOS\\03-00000001.FAC", "COMANDOS"}, {"DOCUMENTOS\\03-00000001.PAG", "PAGOS"}};
    const fs::path fac = dir.path / "DOCUMENTOS" / "03-00000001.FAC", pag = dir.path / "DOCUMENTOS" / "03-00000001.PAG";
    const FilesOutcome both = writeInstallationFiles(paths, pair, Durability::Synced);
    ASSERT_TRUE(both.outcome);
    EXPECT_EQ(testing::readBytes(fac), "COMANDOS");
    EXPECT_EQ(testing::readBytes(pag), "PAGOS");

    for (size_t blocked : {0u, 1u}) {
        SCOPED_TRACE(blocked);
        fs::remove(fac);
        fs::remove(pag);
        fs::create_directory(blocked == 0 ? fac : pag);
        const FilesOutcome written = writeInstallationFiles(paths, pair, Durability::Synced);
        EXPECT_EQ(written.outcome.kind, Kind::NotAFile);
        EXPECT_EQ(written.failed, blocked);
        EXPECT_TRUE(fs::is_directory(blocked == 0 ? fac : pag));
        EXPECT_FALSE(fs::exists(blocked == 0 ? pag : fac));
        EXPECT_EQ(hiddenNames(dir.path / "DOCUMENTOS"), std::vector<std::string>{});
        fs::remove(blocked == 0 ? fac : pag);
    }
}

// A file placed and handed over (to a program's output) is a new file with
// the permissions asked for.
TEST_F(SafeFiles, APlacedFileIsHandedOver) {
    put(outside.path / "otro", "Retorno: FALSE\n");
    fs::create_hard_link(outside.path / "otro", dir.path / "x.lst");
    StagedFile out(openName(dir.path / "x.lst"), 0644);
    ASSERT_TRUE(out.place(Durability::Fast));
    const int fd = out.release();
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::write(fd, "Retorno: TRUE\n", 14), 14);
    ::close(fd);
    EXPECT_EQ(testing::readBytes(dir.path / "x.lst"), "Retorno: TRUE\n");
    EXPECT_EQ(testing::readBytes(outside.path / "otro"), "Retorno: FALSE\n");
    EXPECT_EQ(fs::status(dir.path / "x.lst").permissions() & fs::perms::group_write, fs::perms::none);
}

// A write the disk refuses half way (a file size limit stands for a full
// disk here) leaves the file as it was and no temporary behind.
TEST_F(SafeFiles, AWriteThatFailsLeavesTheOldFileWhole) {
    const PathResolver paths(dir.path);
    const fs::path file = dir.path / "DOCUMENTOS" / "01-00000001.TXT";
    ASSERT_TRUE(writeInstallationFile(paths, "DOCUMENTOS\\01-00000001.TXT", "ANTERIOR\r\n"));
    FileOutcome outcome;
    {
        test_support::FileSizeLimit limit(100);
        outcome = writeInstallationFile(paths, "DOCUMENTOS\\01-00000001.TXT", std::string(1000, 'x'));
    }
    EXPECT_EQ(outcome.kind, Kind::Failed);
    EXPECT_EQ(outcome.error, EFBIG);
    EXPECT_EQ(testing::readBytes(file), "ANTERIOR\r\n");
    EXPECT_EQ(hiddenNames(file.parent_path()), std::vector<std::string>{});
}

// A folder on the way swapped, by a second process, between the folder and a
// link leading out of the installation, over and over while the layer
// writes, empties and deletes in it: nothing outside changes. Each call
// writes into the folder or is refused as meeting the link.
TEST_F(SafeFiles, AFolderSwappedForALinkMeanwhileLeadsNothingOut) {
    constexpr int kCalls = 20000;
    const PathResolver paths(dir.path);
    fs::create_directory(dir.path / "DOCUMENTOS");
    fs::create_directory_symlink(outside.path, dir.path / "swap");
    put(outside.path / "X.TXT", "clave");
    const std::string folder = (dir.path / "DOCUMENTOS").string(), link = (dir.path / "swap").string();
    int started[2];
    ASSERT_EQ(::pipe(started), 0);
    const pid_t swapper = ::fork();
    ASSERT_GE(swapper, 0);
    if (swapper == 0) {
        for (bool told = false;; told = true) {
            ::renameat2(AT_FDCWD, folder.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE);
            if (!told) (void)!::write(started[1], "x", 1);
        }
    }
    char c;
    ASSERT_EQ(::read(started[0], &c, 1), 1);   // the swapping has begun

    const struct {
        const char* what;
        std::function<FileOutcome()> run;
    } changes[] = {
        {"write", [&] { return writeInstallationFile(paths, "DOCUMENTOS\\X.TXT", "NUEVO"); }},
        {"empty", [&] { return emptyInstallationFile(paths, "DOCUMENTOS\\X.TXT"); }},
        {"delete", [&] { return removeInstallationFile(paths, "DOCUMENTOS\\X.TXT"); }},
    };
    int refused[3] = {};
    std::vector<std::string> unexpected;
    for (int i = 0; i < kCalls; ++i) {
        for (int k = 0; k < 3; ++k) {
            const FileOutcome outcome = changes[k].run();
            if (outcome.kind == Kind::FolderLink) ++refused[k];
            else if (!outcome && unexpected.size() < 5) unexpected.push_back(fileAndCause(changes[k].what, outcome));
        }
    }
    ::kill(swapper, SIGKILL);
    ::waitpid(swapper, nullptr, 0);
    ::close(started[0]);
    ::close(started[1]);

    EXPECT_EQ(unexpected, std::vector<std::string>{});
    std::vector<std::string> there;
    for (const auto& e : fs::directory_iterator(outside.path)) there.push_back(e.path().filename().string());
    EXPECT_EQ(there, std::vector<std::string>{"X.TXT"});
    EXPECT_EQ(testing::readBytes(outside.path / "X.TXT"), "clave");
    for (int k = 0; k < 3; ++k)
        std::cout << changes[k].what << ": " << refused[k] << " of " << kCalls << " calls met the link\n";
}

} // namespace
} // namespace ludramek
