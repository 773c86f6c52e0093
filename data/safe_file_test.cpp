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
#include <optional>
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

// A hard link at the name is refused whatever the change (written whole,
// appended to, held in place, emptied, deleted): both names stay, and the
// other keeps every byte.
TEST_F(SafeFiles, AHardLinkAtTheNameIsRefusedOnEveryRoad) {
    const fs::path database = dir.path / "ludramek.db";
    const fs::path file = dir.path / "VISOR.TXT";
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.what);
        put(database, "SQLite format 3");
        fs::remove(file);
        fs::create_hard_link(database, file);

        const FileOutcome outcome = change.run(file);
        EXPECT_EQ(fileAndCause("C:\\CONFIGKOVRA\\VISOR.TXT", outcome), "C:\\CONFIGKOVRA\\VISOR.TXT: es un enlace duro");
        EXPECT_EQ(testing::readBytes(database), "SQLite format 3");
        EXPECT_EQ(fs::hard_link_count(database), 2u);
        EXPECT_EQ(testing::readBytes(file), "SQLite format 3");
        EXPECT_EQ(hiddenNames(dir.path), std::vector<std::string>{});
    }
    // The record locks file is checked before the store opens it; the
    // database is its engine's, not refused for another name.
    EXPECT_EQ(inPlaceRefusalAt(file).kind, Kind::HardLink);
    EXPECT_EQ(refusalAt(file).kind, Kind::Done);
}

// A rewrite keeps what the installer set up: the mode, and (run as root,
// who may give a file to anyone) the owner and the group; a new file is
// made with the process's umask, as it always was.
TEST_F(SafeFiles, ARewriteKeepsTheFilesModeOwnerAndGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
    const test_support::User other = test_support::anotherUser();
    constexpr gid_t kUsers = 100;
    const struct {
        const char* what;
        mode_t mode;
        uid_t owner;
        gid_t group;
    } files[] = {
        {"0444", 0444, 0, 0},
        {"0600", 0600, 0, 0},
        {"0664 of another group", 0664, 0, kUsers},
        {"of another user", 0640, other.uid, other.gid},
    };
    const struct {
        const char* what;
        std::function<FileOutcome(const fs::path&)> run;
        const char* after;
    } roads[] = {{"write", kChanges[0].run, "NUEVO\r\n"}, {"empty", kChanges[3].run, ""}};
    const fs::path file = dir.path / "VISOR.TXT";
    for (const auto& f : files) {
        for (const auto& road : roads) {
            SCOPED_TRACE(std::string(f.what) + ", " + road.what);
            put(file, "ANTES\r\n");
            ASSERT_EQ(::chown(file.c_str(), f.owner, f.group), 0);
            ASSERT_EQ(::chmod(file.c_str(), f.mode), 0);

            ASSERT_TRUE(road.run(file));
            struct stat st {};
            ASSERT_EQ(::stat(file.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, f.mode);
            EXPECT_EQ(st.st_uid, f.owner);
            EXPECT_EQ(st.st_gid, f.group);
            EXPECT_EQ(testing::readBytes(file), road.after);
            EXPECT_EQ(hiddenNames(dir.path), std::vector<std::string>{});
        }
    }
    fs::remove(file);
    const mode_t umask = ::umask(0);
    ::umask(umask);
    ASSERT_TRUE(writeFile(file, "NUEVO\r\n"));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666 & ~umask);
    EXPECT_EQ(st.st_uid, 0u);
}

// A worker that changes a file of an installation as another user (see
// test_support::becomeAnotherUser): ROAD INSTALLATION NAME [BYTES [LIMIT]],
// with LIMIT the largest file it may write (the disk full past it). It
// prints the file and the cause the cashier would be told.
int changeAsAnotherUser(const std::vector<std::string>& args, test_support::WorkerChannel&) {
    if (!test_support::becomeAnotherUser()) return test_support::kNoOtherUser;
    const std::string &road = args.at(0), &name = args.at(2);
    const std::string bytes = args.size() > 3 ? args[3] : "";
    const test_support::FileSizeLimit limit(args.size() > 4 ? std::optional<off_t>(std::stol(args[4])) : std::nullopt);
    const PathResolver paths(args.at(1));
    FileOutcome outcome;
    if (road == "write") {
        outcome = writeInstallationFile(paths, name, bytes);
    } else if (road == "empty") {
        outcome = emptyInstallationFile(paths, name);
    } else if (road == "append") {
        WritableFile out(openName(paths, name, MissingFolders::Fail), WritableFile::Opening::Appended);
        out.write(bytes);
        outcome = out.close();
    } else {
        return 98;
    }
    std::cout << fileAndCause(name, outcome);
    return 0;
}
const bool changeAsAnotherUserRegistered = test_support::registerWorker("change-as-another-user", &changeAsAnotherUser);

// What changing `name` of `installation` as another user told; nullopt when
// this machine has no other user to be.
std::optional<std::string> toldAnotherUser(const char* road, const fs::path& installation, const char* name,
                                           const std::string& bytes = "", std::optional<off_t> limit = {}) {
    std::vector<std::string> args{road, installation.string(), name, bytes};
    if (limit) args.push_back(std::to_string(*limit));
    auto worker = test_support::startWorker("change-as-another-user", args);
    const test_support::Ended ended = worker->wait();
    if (ended.exitCode == test_support::kNoOtherUser) return std::nullopt;
    EXPECT_EQ(ended.exitCode, 0) << ended.err;
    return ended.out;
}

// Gives `path` to `user` (this process's own user is already so).
void giveTo(const fs::path& path, const test_support::User& user) {
    if (::geteuid() == 0) {
        ASSERT_EQ(::lchown(path.c_str(), user.uid, user.gid), 0);
    }
}

// A workstation that is not root: a file it may not write is refused and
// told, whatever the road, although the folder would take a new name; the
// file keeps its bytes, mode and owner.
TEST_F(SafeFiles, AFileTheWorkstationMayNotWriteIsRefused) {
    const test_support::User user = test_support::anotherUser();
    fs::permissions(dir.path, fs::perms(0755));
    const fs::path folder = dir.path / "drives" / "C" / "CONFIGKOVRA";
    fs::create_directories(folder);
    giveTo(folder, user);
    const fs::path file = folder / "VISOR.TXT";
    struct stat before {};
    for (const char* road : {"write", "empty", "append"}) {
        SCOPED_TRACE(road);
        put(file, "ANTES\r\n");
        ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
        ASSERT_EQ(::stat(file.c_str(), &before), 0);

        const auto told = toldAnotherUser(road, dir.path, "C:\\CONFIGKOVRA\\VISOR.TXT", "NUEVO\r\n");
        if (!told) GTEST_SKIP() << "no other user to run as";
        EXPECT_EQ(*told, "C:\\CONFIGKOVRA\\VISOR.TXT: es de solo lectura");
        EXPECT_EQ(testing::readBytes(file), "ANTES\r\n");
        struct stat after {};
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(hiddenNames(folder), std::vector<std::string>{});
        fs::remove(file);
    }
}

// A workstation that is not root, in a folder that takes no new name: a file
// it may write is written over in place, whole when it is done whatever it
// held before; what it may not change there is refused as anywhere.
TEST_F(SafeFiles, AFileInAFolderThatTakesNoNewNameIsWrittenInPlace) {
    const test_support::User user = test_support::anotherUser();
    fs::permissions(dir.path, fs::perms(0755));
    const fs::path folder = dir.path / "BALANZA01";
    fs::create_directories(folder);
    const fs::path file = folder / "PESO.TXT";
    put(dir.path / "otro", "OTRO");
    const struct {
        const char* what;
        std::function<void()> place;   // what stands at the name
        const char* road;
        std::string bytes;
        const char* told;
        const char* after;   // nullptr: missing
        std::optional<off_t> limit = std::nullopt;   // the largest file the disk takes
    } cases[] = {
        {"a longer file", [&] { put(file, "01250\r\n"); }, "write", "0001250 KG\r\n", "BALANZA01\\PESO.TXT",
         "0001250 KG\r\n"},
        {"a shorter file", [&] { put(file, "0001250 KG\r\n"); }, "write", "00750\r\n", "BALANZA01\\PESO.TXT",
         "00750\r\n"},
        {"an emptied file", [&] { put(file, "01250\r\n"); }, "empty", "", "BALANZA01\\PESO.TXT", ""},
        // The room for the longer bytes is refused before the old ones go.
        {"a longer file on a full disk", [&] { put(file, "01250\r\n"); }, "write", "0001250 KG\r\n",
         "BALANZA01\\PESO.TXT: el archivo es demasiado grande", "01250\r\n", 9},
        {"a missing file", [] {}, "write", "00750\r\n", "BALANZA01\\PESO.TXT: la carpeta no se puede escribir",
         nullptr},
        {"a file it may not write",
         [&] {
             put(file, "01250\r\n");
             fs::permissions(file, fs::perms(0444));
         },
         "write", "00750\r\n", "BALANZA01\\PESO.TXT: es de solo lectura", "01250\r\n"},
        {"a hard link", [&] { fs::create_hard_link(dir.path / "otro", file); }, "write", "00750\r\n",
         "BALANZA01\\PESO.TXT: es un enlace duro", "OTRO"},
        {"a link", [&] { fs::create_symlink(dir.path / "otro", file); }, "empty", "",
         "BALANZA01\\PESO.TXT: es un enlace", "OTRO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::permissions(folder, fs::perms(0755));
        fs::remove(file);
        c.place();
        if (fs::is_regular_file(fs::symlink_status(file)) && fs::hard_link_count(file) == 1) giveTo(file, user);
        // Nobody but root may make a name in the folder.
        fs::permissions(folder, fs::perms(0555));

        const auto told = toldAnotherUser(c.road, dir.path, "BALANZA01\\PESO.TXT", c.bytes, c.limit);
        if (!told) GTEST_SKIP() << "no other user to run as";
        EXPECT_EQ(*told, c.told);
        ASSERT_EQ(fs::exists(file), c.after != nullptr);
        if (c.after) {
            EXPECT_EQ(testing::readBytes(file), c.after);
        }
        EXPECT_EQ(testing::readBytes(dir.path / "otro"), "OTRO");
    }
    fs::permissions(folder, fs::perms(0755));
}

// A workstation that is not root, in a folder that takes new names: a file
// it may write but may not give its owner or group as a new file (a file of
// another user, of a group it is not in), or may not replace (another user's
// in a sticky folder), is written over in place, keeping its owner, group
// and mode, and no temporary stays behind.
TEST_F(SafeFiles, AFileTheWorkstationMayNotGiveItsOwnerOrGroupIsWrittenInPlace) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user and group needs root";
    const test_support::User user = test_support::anotherUser();
    fs::permissions(dir.path, fs::perms(0755));
    const fs::path folder = dir.path / "VISOR";
    const fs::path file = folder / "VISOR.TXT";
    constexpr gid_t kRootGroup = 0;   // a group the workstation is not in
    const struct {
        const char* what;
        mode_t folderMode;
        uid_t folderOwner, fileOwner;
        gid_t fileGroup;
        mode_t fileMode;
    } cases[] = {
        {"a group-shared file of its own", 0755, user.uid, user.uid, kRootGroup, 0660},
        {"another user's file, group-shared", 0775, user.uid, 0, user.gid, 0664},
        {"another user's file in a sticky folder", 01777, 0, 0, kRootGroup, 0666},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        fs::create_directory(folder);
        ASSERT_EQ(::chown(folder.c_str(), c.folderOwner, kRootGroup), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        put(file, "ANTES DE LA VENTA\r\n");
        ASSERT_EQ(::chown(file.c_str(), c.fileOwner, c.fileGroup), 0);
        ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0);

        const auto told = toldAnotherUser("write", dir.path, "VISOR\\VISOR.TXT", "TOTAL 12,50\r\n");
        if (!told) GTEST_SKIP() << "no other user to run as";
        EXPECT_EQ(*told, "VISOR\\VISOR.TXT");
        EXPECT_EQ(testing::readBytes(file), "TOTAL 12,50\r\n");
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, c.fileOwner);
        EXPECT_EQ(st.st_gid, c.fileGroup);
        EXPECT_EQ(st.st_mode & 07777, c.fileMode);
        EXPECT_EQ(hiddenNames(folder), std::vector<std::string>{});
    }
}

TEST_F(SafeFiles, RefusalsAndFailuresAreToldNamingTheFile) {
    const struct {
        FileOutcome outcome;
        const char* told;
    } cases[] = {
        {{Kind::Link}, "BALANZA01\\PESO.TXT: es un enlace"},
        {{Kind::HardLink}, "BALANZA01\\PESO.TXT: es un enlace duro"},
        {{Kind::ReadOnly}, "BALANZA01\\PESO.TXT: es de solo lectura"},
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
// that leads out is refused and nothing outside changes, and so is a link
// at a drive's letter made after the installation was opened. A drive's
// letter that was a link then (the installer's, to a mounted share) is the
// folder it led to. Only a drives folder given elsewhere is a base of its
// own.
TEST_F(SafeFiles, TheDrivesFolderIsOpenedFromTheInstallation) {
    constexpr const char* kName = "C:\\CONFIGKOVRA\\VISOR.TXT";
    const struct {
        const char* what;
        std::function<FileOutcome(const PathResolver&)> run;
        const char* after;   // in the file the link leads to, when followed; nullptr: missing
    } changes[] = {
        {"write", [&](const PathResolver& paths) { return writeInstallationFile(paths, kName, "HOLA\r\n"); },
         "HOLA\r\n"},
        {"empty", [&](const PathResolver& paths) { return emptyInstallationFile(paths, kName); }, ""},
        {"delete", [&](const PathResolver& paths) { return removeInstallationFile(paths, kName); }, nullptr},
    };
    const struct {
        const char* linked;
        bool linkedBeforeOpening;
        bool followed;
    } links[] = {
        {"drives", true, false}, {"drives", false, false}, {"drives/C", false, false}, {"drives/C", true, true}};
    for (const auto& link : links) {
        for (const auto& change : changes) {
            const std::string linked = link.linked;
            SCOPED_TRACE(linked + (link.linkedBeforeOpening ? " linked before" : " linked after") +
                         " the installation was opened, " + change.what);
            // What the link leads to: a drives folder (or a drive) of its own.
            const fs::path target = outside.path / "lejos";
            const fs::path outsideFile =
                target / (linked == "drives" ? "C/CONFIGKOVRA/VISOR.TXT" : "CONFIGKOVRA/VISOR.TXT");
            fs::create_directories(outsideFile.parent_path());
            put(outsideFile, "clave");
            fs::create_directories((dir.path / linked).parent_path());
            std::optional<PathResolver> paths;
            if (!link.linkedBeforeOpening) paths.emplace(dir.path);
            fs::create_directory_symlink(target, dir.path / linked);
            if (link.linkedBeforeOpening) paths.emplace(dir.path);

            const FileOutcome outcome = change.run(*paths);
            if (link.followed) {
                EXPECT_TRUE(outcome);
                EXPECT_EQ(paths->resolve(kName), fs::canonical(outsideFile.parent_path()) / "VISOR.TXT");
                ASSERT_EQ(fs::exists(outsideFile), change.after != nullptr);
                if (change.after) {
                    EXPECT_EQ(testing::readBytes(outsideFile), change.after);
                }
                EXPECT_TRUE(fs::is_symlink(dir.path / linked));
            } else {
                EXPECT_EQ(outcome.kind, Kind::FolderLink);
                EXPECT_FALSE(paths->resolve(kName).has_value());
                EXPECT_EQ(testing::readBytes(outsideFile), "clave");
            }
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

// A drive's folder that was a link when the installation was opened is
// resolved then, once: what its link says later changes nothing, and the
// way to the folder it led to and everything below it are opened without
// following a link, so a link placed there later is refused as anywhere.
TEST_F(SafeFiles, ALinkedDriveIsResolvedOnceAndNoLinkIsFollowedOnIt) {
    const fs::path share = outside.path / "montaje", other = outside.path / "otro";
    fs::create_directories(share / "CONFIGKOVRA");
    fs::create_directories(other / "CONFIGKOVRA");
    put(outside.path / "secreto.txt", "clave");
    fs::create_directories(dir.path / "drives");
    fs::create_directory_symlink(share, dir.path / "drives" / "C");
    const PathResolver paths(dir.path);
    const auto write = [&](const char* name) { return writeInstallationFile(paths, name, "HOLA\r\n"); };

    // The files of the drive, and a folder missing on it, are the share's.
    ASSERT_TRUE(write("C:\\CONFIGKOVRA\\VISOR.TXT"));
    ASSERT_TRUE(write("\\IntTFHKA\\Status.txt"));
    EXPECT_EQ(testing::readBytes(share / "CONFIGKOVRA" / "VISOR.TXT"), "HOLA\r\n");
    EXPECT_EQ(testing::readBytes(share / "IntTFHKA" / "Status.txt"), "HOLA\r\n");
    EXPECT_EQ(paths.resolve("C:\\IntTFHKA\\Status.txt"), fs::canonical(share) / "IntTFHKA" / "Status.txt");

    // The installer's link changed later: the drive stays the one opened.
    fs::remove(dir.path / "drives" / "C");
    fs::create_directory_symlink(other, dir.path / "drives" / "C");
    ASSERT_TRUE(write("C:\\CONFIGKOVRA\\NUEVO.TXT"));
    EXPECT_TRUE(fs::exists(share / "CONFIGKOVRA" / "NUEVO.TXT"));
    EXPECT_FALSE(fs::exists(other / "CONFIGKOVRA" / "NUEVO.TXT"));

    // Links placed later on the drive, at a file or at a folder.
    fs::remove(share / "CONFIGKOVRA" / "VISOR.TXT");
    fs::create_symlink(outside.path / "secreto.txt", share / "CONFIGKOVRA" / "VISOR.TXT");
    EXPECT_EQ(write("C:\\CONFIGKOVRA\\VISOR.TXT").kind, Kind::Link);
    fs::remove_all(share / "IntTFHKA");
    fs::create_directory_symlink(other, share / "IntTFHKA");
    EXPECT_EQ(write("C:\\IntTFHKA\\Status.txt").kind, Kind::FolderLink);
    EXPECT_FALSE(paths.resolve("C:\\IntTFHKA\\Status.txt").has_value());

    // The share's own folder swapped for a link after the opening.
    fs::rename(share, outside.path / "montaje-anterior");
    fs::create_directory_symlink(other, share);
    EXPECT_EQ(write("C:\\CONFIGKOVRA\\OTRO.TXT").kind, Kind::FolderLink);

    EXPECT_EQ(testing::readBytes(outside.path / "secreto.txt"), "clave");
    std::vector<std::string> inOther;
    for (const auto& e : fs::recursive_directory_iterator(other)) inOther.push_back(e.path().filename());
    EXPECT_EQ(inOther, std::vector<std::string>{"CONFIGKOVRA"});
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

// A file placed and handed over (to a program's output) is a new empty file:
// with the permissions asked for, or the mode of the file it replaced.
TEST_F(SafeFiles, APlacedFileIsHandedOver) {
    const fs::path file = dir.path / "x.lst";
    for (const std::optional<fs::perms> before : {std::optional<fs::perms>(), std::optional(fs::perms(0660))}) {
        SCOPED_TRACE(before ? "replacing a file" : "a new file");
        fs::remove(file);
        if (before) {
            put(file, "Retorno: FALSE\n");
            fs::permissions(file, *before);
        }
        StagedFile out(openName(file), 0644);
        ASSERT_TRUE(out.place(Durability::Fast));
        const int fd = out.release();
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::write(fd, "Retorno: TRUE\n", 14), 14);
        ::close(fd);
        EXPECT_EQ(testing::readBytes(file), "Retorno: TRUE\n");
        const fs::perms mode = fs::status(file).permissions();
        if (before) {
            EXPECT_EQ(mode, *before);
        } else {
            EXPECT_EQ(mode & fs::perms::group_write, fs::perms::none);
        }
    }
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
