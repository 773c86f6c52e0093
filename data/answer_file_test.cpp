#include "data/answer_file.h"
#include "data/safe_file.h"
#include "data/testing/store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace ludramek {
namespace {

namespace fs = std::filesystem;

class AnswerFiles : public ::testing::Test {
protected:
    fs::path write(const std::string& bytes) {
        const fs::path file = dir.path / "answer.txt";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        return file;
    }
    std::vector<std::string> lines(const fs::path& file, size_t width) {
        AnswerFile answer(file);
        std::vector<std::string> out;
        while (auto line = answer.nextLine(width)) out.push_back(*line);
        return out;
    }
    store_testing::TempFolder dir;
};

TEST_F(AnswerFiles, LinesComeWithoutTheirEndsCutToTheWidth) {
    const struct { const char* bytes; std::vector<std::string> lines; } cases[] = {
        {"AB\r\nCDEFG\n\r\nH", {"AB", "CDE", "", "H"}},
        {"ABC\r\nABCD\r\n", {"ABC", "ABC"}},       // a CR just past the width is the line end's
        {"AB\r\r\n", {"AB\r"}},                    // only the last CR is
        {"AB\nCD\x1A" "EF\nGH\n", {"AB", "CD"}},   // the end-of-file mark ends the text
        {"\x1A" "AB\n", {}},
        {"", {}},
        {"\n", {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(lines(write(c.bytes), 3), c.lines);
    }
}

TEST_F(AnswerFiles, OnlyWhatIsAskedForIsRead) {
    const std::string huge(4 << 20, 'X');
    AnswerFile first(write("AB\n" + huge));
    EXPECT_EQ(first.nextLine(3), "AB");
    EXPECT_EQ(first.bytesRead(), AnswerFile::kChunk);

    AnswerFile cut(write(huge + "\nAB\n"));
    EXPECT_EQ(cut.nextLine(3), "XXX");
    EXPECT_EQ(cut.bytesRead(), AnswerFile::kChunk);
    EXPECT_EQ(cut.nextLine(3), "AB");                // the rest of a cut line is skipped, not kept
    EXPECT_EQ(cut.bytesRead(), huge.size() + 4);
    EXPECT_EQ(cut.nextLine(3), std::nullopt);
    EXPECT_FALSE(cut.failed());
}

// A pipe with no writer, a folder or nothing at all in the answer's place is
// no answer, told at once; none of them is emptied either.
TEST_F(AnswerFiles, OnlyARegularFileIsAnAnswer) {
    const fs::path pipe = dir.path / "pipe.txt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path folder = dir.path / "folder.txt";
    fs::create_directories(folder);
    for (const fs::path& p : {pipe, folder, dir.path / "missing.txt"}) {
        SCOPED_TRACE(p.filename());
        AnswerFile answer(p);
        EXPECT_FALSE(answer.opened());
        EXPECT_EQ(answer.nextLine(3), std::nullopt);
        EXPECT_EQ(answer.bytesRead(), 0u);
        if (p != dir.path / "missing.txt") {
            EXPECT_FALSE(writeFile(p, ""));
        }
    }
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(fs::is_directory(folder));
}

} // namespace
} // namespace ludramek
