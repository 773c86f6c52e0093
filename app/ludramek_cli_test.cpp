// Runs the `ludramek` program itself on scripts: the exit status and the
// message of a failed line are what a person or a build script relies on.
#include "data/store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

class Cli : public ::testing::Test {
protected:
    void SetUp() override {
        program = fs::path(LUDRAMEK_TEST_BIN) / "ludramek";
        ASSERT_TRUE(fs::exists(program)) << program << " is missing: build the ludramek target first";
        std::string pattern = (fs::temp_directory_path() / "ludramek-cli-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        ludramek::Store::createFolder(dir / "install" / "DATA");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Runs the program on a script; returns its exit status.
    int run(const std::string& script, const std::string& extra = "") {
        std::ofstream(dir / "script.txt") << script;
        const std::string cmd = "'" + program.string() + "' --headless --install '" + (dir / "install").string() +
                                "' --script '" + (dir / "script.txt").string() + "' " + extra + " > '" +
                                (dir / "out.txt").string() + "' 2> '" + (dir / "err.txt").string() + "'";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string read(const char* name) {
        std::ifstream in(dir / name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path program, dir;
};

} // namespace

TEST_F(Cli, APassingScriptExitsZeroAndPrintsTheTranscript) {
    EXPECT_EQ(run("start frmNoExiste\n"
                  "expect message \"Pantalla no disponible: FRMNOEXISTE\"\n"
                  "answer OK\n"
                  "expect ended\n",
                  "--date 20240305 --time 120000"),
              0)
        << read("err.txt");
    EXPECT_NE(read("out.txt").find("message: Pantalla no disponible: FRMNOEXISTE"), std::string::npos);
    EXPECT_EQ(read("err.txt"), "");
}

TEST_F(Cli, AFailingScriptExitsNonZeroNamingTheLine) {
    EXPECT_EQ(run("start frmNoExiste\nexpect message \"Mesa no existe o está desactivada!\"\n"), 1);
    EXPECT_NE(read("err.txt").find("script.txt:2: expect message \"Mesa no existe o está desactivada!\": "
                                   "expected message \"Mesa no existe o está desactivada!\", "
                                   "got \"Pantalla no disponible: FRMNOEXISTE\""),
              std::string::npos)
        << read("err.txt");
}

// Every sample script of the demonstration passes on the demonstration's
// records, each on a fresh installation (the data tool loads them).
TEST_F(Cli, TheDemoScriptsPassOnTheDemoData) {
    const fs::path demo = fs::path(LUDRAMEK_SOURCE) / "demo";
    const fs::path tool = program.parent_path() / "ludramek-data";
    ASSERT_TRUE(fs::exists(tool)) << tool;
    const fs::path data = dir / "install" / "DATA";
    auto freshData = [&] {
        fs::remove_all(data);
        fs::create_directories(data);
        const std::string quoted = "'" + tool.string() + "' ";
        if (std::system((quoted + "create --folder '" + data.string() + "' > /dev/null").c_str()) != 0) return false;
        for (const auto& entry : fs::directory_iterator(demo / "data"))
            if (std::system((quoted + "load --folder '" + data.string() + "' '" + entry.path().string() +
                             "' > /dev/null").c_str()) != 0)
                return false;
        return true;
    };
    int scripts = 0;
    for (const auto& entry : fs::directory_iterator(demo / "scripts")) {
        if (entry.path().extension() != ".txt") continue;
        ASSERT_TRUE(freshData());
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(run(text.str(), "--date 20240305 --time 120000"), 0)
            << entry.path().filename() << "\n" << read("out.txt") << read("err.txt");
        ++scripts;
    }
    EXPECT_GT(scripts, 0);
}

TEST_F(Cli, BadArgumentsAndAMissingInstallationAreRefused) {
    EXPECT_EQ(run("", "--date 20241399"), 2);
    EXPECT_NE(read("err.txt").find("--date"), std::string::npos);
    fs::remove_all(dir / "install" / "DATA");
    EXPECT_EQ(run("expect ended\n"), 2);
    EXPECT_NE(read("err.txt").find("DATA"), std::string::npos);
}
