/*
 * Checks how PathResolver turns Windows names into paths on a case-sensitive disk, using real
 * folders and links under the temporary directory. The fixture lays out a small installation in
 * mixed case, and the tests ask for it in other cases, so a match proves the look-up and not a
 * plain join. Each test makes its resolver after its folders and links, because the constructor
 * reads the drive letters' links once.
 */
#include "data/paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

using namespace ludramek;
namespace fs = std::filesystem;

namespace {

class Paths : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time apart; tests within one
        // process share the path, so each relies on TearDown having emptied it.
        root_ = fs::temp_directory_path() / ("ludramek-paths-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "Data");
        // The drive folder is a lower-case "c" while the resolver looks for "C", so drive letters
        // go through the same case-blind look-up.
        fs::create_directories(root_ / "drives" / "c" / "ConfigKovra");
        std::ofstream(root_ / "Data" / "Mesas.dat") << "x";
        std::ofstream(root_ / "drives" / "c" / "ConfigKovra" / "ludramek.cfg") << "x";
    }
    // remove_all deletes a symbolic link itself, not what it points to.
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

} // namespace

TEST_F(Paths, FindsExistingFilesWhateverTheCase) {
    PathResolver paths(root_);
    EXPECT_EQ(paths.resolve("DATA\\MESAS.DAT"), root_ / "Data" / "Mesas.dat");
    EXPECT_EQ(paths.dataFolder(), root_ / "Data");
    // The ".." cancels "DATA" before the disk is searched, leaving "data" and "MESAS.DAT".
    EXPECT_EQ(paths.resolve("DATA\\..\\data\\.\\MESAS.DAT"), root_ / "Data" / "Mesas.dat");
    // "data" takes its case from the disk; the missing file keeps the case it was asked in.
    EXPECT_EQ(paths.resolve("data/NUEVO.DAT"), root_ / "Data" / "NUEVO.DAT");
    EXPECT_EQ(paths.resolve("data\\mesas.dat      "), root_ / "Data" / "Mesas.dat");
    EXPECT_EQ(paths.resolve("IMAGENES\\SIRVIENDO.BMP"), root_ / "IMAGENES" / "SIRVIENDO.BMP");
    EXPECT_EQ(paths.resolve("C:\\CONFIGKOVRA\\LUDRAMEK.CFG"),
              root_ / "drives" / "c" / "ConfigKovra" / "ludramek.cfg");
}

TEST_F(Paths, DriveLettersLiveUnderTheDrivesFolder) {
    // This folder is never created, so the upper-cased letter and all parts after it come back as
    // written.
    PathResolver paths(root_, root_ / "elsewhere");
    EXPECT_EQ(paths.resolve("c:\\CONFIGKOVRA\\LUDRAMEK.CFG"),
              root_ / "elsewhere" / "C" / "CONFIGKOVRA" / "LUDRAMEK.CFG");
    EXPECT_EQ(paths.resolve("D:\\X"), root_ / "elsewhere" / "D" / "X");
}

TEST_F(Paths, InsideRefusesNamesLeadingOutOfTheFolder) {
    PathResolver paths(root_);
    EXPECT_EQ(paths.inside("DATA", "MESAS.DAT  "), root_ / "Data" / "Mesas.dat");
    EXPECT_EQ(paths.inside("DOCUMENTOS", "TEMP-MESA.M01"), root_ / "DOCUMENTOS" / "TEMP-MESA.M01");
    EXPECT_EQ(paths.inside("DOCUMENTOS", "SUB\\A.TXT"), root_ / "DOCUMENTOS" / "SUB" / "A.TXT");
    // inside() refuses any "..", even where resolve() would accept it.
    for (std::string_view bad : {"..\\LUDRAMEK.CFG", "A\\..\\..\\B", "..", "\\etc\\passwd", "/etc/passwd",
                                 "C:\\X", "C:X", "   ", ""})
        EXPECT_FALSE(paths.inside("DOCUMENTOS", bad).has_value()) << bad;
    // The explicit length keeps the NUL in the view; a plain literal would end at "A", a valid
    // name.
    EXPECT_FALSE(paths.inside("DOCUMENTOS", std::string_view("A\0B", 3)).has_value());
}

// Names from records, typing and scripts never lead out of the installation
// (or out of their drive): "..", links and NUL bytes are refused.
TEST_F(Paths, NamesThatLeadOutOfTheirBaseAreRefused) {
    // A sibling of "inst", so it is outside the installation yet still removed with root_.
    fs::create_directories(root_ / "outside");
    fs::create_directories(root_ / "inst" / "IMAGENES");
    fs::create_directories(root_ / "inst" / "drives" / "C");
    fs::create_directories(root_ / "inst" / "drives" / "D");
    std::ofstream(root_ / "outside" / "secreto.txt") << "x";
    fs::create_directory_symlink(root_ / "outside", root_ / "inst" / "IMAGENES" / "fotos");
    fs::create_symlink(root_ / "outside" / "secreto.txt", root_ / "inst" / "LOGO.BMP");
    fs::create_directory_symlink(root_ / "inst" / "IMAGENES", root_ / "inst" / "drives" / "C" / "IMG");
    const fs::path inst = root_ / "inst";
    PathResolver paths(inst);

    // In the last name the first ".." takes back "IMG" and the second has nothing left to take, so
    // it is refused without following the link.
    for (std::string_view bad : {"..\\..\\..\\usr\\bin\\touch", "..", "DATA\\..\\..\\x", "IMAGENES/../../x",
                                 "IMAGENES\\FOTOS\\secreto.txt", "imagenes\\fotos", "LOGO.BMP",
                                 "C:\\..\\D\\x", "c:..\\x", "\\..\\..\\etc\\passwd", "C:\\IMG\\..\\..\\x"})
        EXPECT_FALSE(paths.resolve(bad).has_value()) << bad;
    EXPECT_FALSE(paths.resolve(std::string_view("DATA\0\\..", 7)).has_value());
    EXPECT_FALSE(paths.inside("IMAGENES", "FOTOS\\secreto.txt").has_value());

    // A link that stays inside is followed; a ".." that stays inside is fine.
    EXPECT_EQ(paths.resolve("C:\\IMG\\X.BMP"), inst / "drives" / "C" / "IMG" / "X.BMP");
    EXPECT_EQ(paths.resolve("IMAGENES\\..\\ABRECAJA.TXT"), inst / "ABRECAJA.TXT");
    EXPECT_EQ(paths.resolve("\\KOVRA\\X"), inst / "drives" / "C" / "KOVRA" / "X");
    // With no parts to walk, the base itself is the answer.
    EXPECT_EQ(paths.resolve(""), inst);
}
