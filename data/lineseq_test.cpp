/*
 * Checks reading and writing of lines against real files in a scratch folder, made before each
 * test and removed after it. Files are prepared and compared in binary, so the exact CR and LF
 * bytes are what is tested.
 */
#include "data/lineseq.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>
#include <sstream>

using namespace ludramek;
namespace fs = std::filesystem;

namespace {

class LineSeq : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        dir_ = fs::temp_directory_path() / ("ludramek-lineseq-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string contents(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir_;
};

} // namespace

TEST_F(LineSeq, ReadsLinesPaddedOrCutToTheWidth) {
    fs::path file = dir_ / "in.txt";
    // Mixes both line ends with an empty line and a last line that has no end; all four count as
    // lines.
    std::ofstream(file, std::ios::binary) << "AB\r\nCDEF\n\r\nG";
    auto lines = readLines(file, 3);
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(*lines, (std::vector<std::string>{"AB ", "CDE", "   ", "G  "}));
    EXPECT_FALSE(readLines(dir_ / "missing.txt", 3).has_value());
}

TEST_F(LineSeq, AFileThatCannotBeReadIsRefusedLikeAMissingOne) {
    fs::create_directories(dir_ / "adir.txt");
    EXPECT_FALSE(readLines(dir_ / "adir.txt", 3).has_value());
}

TEST_F(LineSeq, WritesCrLfLinesAndAppends) {
    fs::path file = dir_ / "out.txt";
    ASSERT_TRUE(writeLines(file, {"AB", "CDEFG"}, 4));
    EXPECT_EQ(contents(file), "AB  \r\nCDEF\r\n");
    // Width 0 trims "X  " to "X" and writes the empty line as a bare CR LF.
    ASSERT_TRUE(writeLines(file, {"X  ", ""}, 0, true));
    EXPECT_EQ(contents(file), "AB  \r\nCDEF\r\nX\r\n\r\n");
    ASSERT_TRUE(writeLines(file, {"Y"}));
    EXPECT_EQ(contents(file), "Y\r\n");
    EXPECT_FALSE(writeLines(dir_ / "no" / "such" / "x.txt", {"Y"}));
}
