#include "data/safe_file.h"
#include "data/testing/golden.h"
#include "data/testing/store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace ludramek {
namespace {

namespace fs = std::filesystem;
using Kind = FileOutcome::Kind;


void put(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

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

const Change kChanges[] = {
    {"write", [](const fs::path& f) { return writeFile(f, "NUEVO\r\n"); }},
    {"append", [](const fs::path& f) { return writeFile(f, "NUEVO\r\n", WritableFile::Opening::Appended); }},
    {"hold in place", [](const fs::path& f) { return WritableFile(f, WritableFile::Opening::Kept).close(); }},
    {"empty", [](const fs::path& f) { return emptyFile(f); }},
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
            fs::remove(file);
        }
    }
}

TEST_F(SafeFiles, RefusalsAreToldNamingTheFile) {
    const struct {
        FileOutcome outcome;
        const char* told;
    } cases[] = {
        {{Kind::Link}, "BALANZA01\\PESO.TXT: es un enlace"},
        {{Kind::NotAFile}, "BALANZA01\\PESO.TXT: no es un archivo común"},
        {{Kind::Outside}, "BALANZA01\\PESO.TXT: lleva fuera de la instalación"},
        {{Kind::Failed, ENOSPC}, "BALANZA01\\PESO.TXT"},
        {{}, "BALANZA01\\PESO.TXT"},
    };
    for (const auto& c : cases) EXPECT_EQ(fileAndCause("BALANZA01\\PESO.TXT", c.outcome), c.told);
}

// A regular file is changed as asked, a missing one made; a missing folder
// is the system's refusal.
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
    }
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.what);
        const FileOutcome outcome = change.run(dir.path / "no-such-folder" / "answer.txt");
        EXPECT_EQ(outcome.kind, change.what == std::string("delete") ? Kind::Done : Kind::Failed);
        EXPECT_FALSE(outcome.refused());
    }
}

TEST_F(SafeFiles, EmptyingLeavesAnEmptyRegularFile) {
    const fs::path file = dir.path / "answer.txt";
    put(file, "01250\r\n");
    ASSERT_TRUE(emptyFile(file));
    EXPECT_EQ(fs::file_size(file), 0u);
    fs::remove(file);
    ASSERT_TRUE(emptyFile(file));
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_FALSE(emptyFile(dir.path / "no-such-folder" / "answer.txt"));
}

// A file opened to be written can be handed over (to a program's output).
TEST_F(SafeFiles, AnOpenedFileIsHandedOver) {
    WritableFile out(dir.path / "x.lst", WritableFile::Opening::Emptied, 0644);
    ASSERT_TRUE(out.opened());
    const int fd = out.release();
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(out.opened());
    EXPECT_EQ(::write(fd, "Retorno: TRUE\n", 14), 14);
    ::close(fd);
    EXPECT_EQ(testing::readBytes(dir.path / "x.lst"), "Retorno: TRUE\n");
    EXPECT_EQ(fs::status(dir.path / "x.lst").permissions() & fs::perms::group_write, fs::perms::none);
}

} // namespace
} // namespace ludramek
