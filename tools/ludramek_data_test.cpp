// ludramek-data run as a program: a failure (a folder without a store, a
// commit the disk refuses, a damaged file) ends with a message and a
// non-zero exit status, and changes nothing.
#include "data/testing/store.h"
#include "data/testing/child_process.h"
#include "data/testing/pg_server.h"

#include <gtest/gtest.h>
#include <fstream>

namespace ludramek {
namespace {

namespace fs = std::filesystem;
using test_support::Ended;

class DataTool : public ::testing::Test {
protected:
    Ended tool(std::vector<std::string> args, const test_support::SpawnOptions& options = {}) {
        return test_support::runProgram(fs::path(LUDRAMEK_TEST_BIN) / "ludramek-data", args, options);
    }
    std::string folder() const { return (tmp.path / "DATA").string(); }
    // A load file of `count` tables.
    std::string tables(int count) {
        std::string json = "{\"MESAS\": [";
        for (int i = 0; i < count; ++i)
            json += std::string(i ? ", " : "") + "{\"CODIGO\": \"M" + std::to_string(i) +
                    "\", \"DESCRIPCION\": \"MESA " + std::to_string(i) + "\"}";
        json += "]}";
        const fs::path file = tmp.path / ("mesas-" + std::to_string(count) + ".json");
        std::ofstream(file) << json;
        return file.string();
    }
    store_testing::TempFolder tmp;
};

TEST_F(DataTool, OnlyCreateMakesAStore) {
    fs::create_directories(folder());
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"dump", "--folder", folder(), "MESAS"}, {"load", "--folder", folder(), tables(1)}}) {
        SCOPED_TRACE(args[0]);
        const Ended e = tool(args);
        EXPECT_EQ(e.exitCode, 1);
        EXPECT_NE(e.err.find("No hay base de datos"), std::string::npos) << e.err;
        EXPECT_FALSE(fs::exists(fs::path(folder()) / "ludramek.db"));
    }
    EXPECT_EQ(tool({"create", "--folder", folder()}).exitCode, 0);
    EXPECT_EQ(tool({"load", "--folder", folder(), tables(2)}).exitCode, 0);
    EXPECT_NE(tool({"dump", "--folder", folder(), "MESAS"}).out.find("MESA 1"), std::string::npos);
}

TEST_F(DataTool, ALoadWhoseCommitTheDiskRefusesFailsAndLoadsNothing) {
    ASSERT_EQ(tool({"create", "--folder", folder()}).exitCode, 0);
    // 400 tables take some 30 pages of journal at the commit; the files may
    // not grow past 40 kB (the journal's index takes 32 kB).
    test_support::SpawnOptions full;
    full.fileSizeLimit = 40 * 1024;
    const Ended load = tool({"load", "--folder", folder(), tables(400)}, full);
    EXPECT_NE(load.exitCode, 0) << load.out << load.err;
    EXPECT_NE(load.err.find("could not be saved"), std::string::npos) << load.err;
    EXPECT_NE(load.err.find("nothing was loaded"), std::string::npos) << load.err;
    const Ended dump = tool({"dump", "--folder", folder(), "MESAS"});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_EQ(dump.out.find("MESA 1"), std::string::npos) << dump.out;
}

TEST_F(DataTool, DumpOfADamagedFileFailsNamingIt) {
    ASSERT_EQ(tool({"create", "--folder", folder()}).exitCode, 0);
    ASSERT_EQ(tool({"load", "--folder", folder(), tables(3)}).exitCode, 0);
    store_testing::damageFile(folder(), "MESAS");
    const Ended dump = tool({"dump", "--folder", folder(), "MESAS"});
    EXPECT_EQ(dump.exitCode, 1);
    EXPECT_NE(dump.err.find("Problemas al leer MESAS: archivo dañado"), std::string::npos) << dump.err;
    EXPECT_EQ(dump.out, "");
}

// A restaurant moves from one machine to a server and back: the records
// come back byte for byte, and a server out of reach is a clear failure.
TEST_F(DataTool, CopyMovesAnInstallationToAServerAndBack) {
    std::string why;
    const auto server = test_support::freshServerStore(why);
    if (!server) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
    const std::string shared = (tmp.path / "SHARED").string(), back = (tmp.path / "BACK").string();
    ASSERT_EQ(tool({"create", "--folder", folder()}).exitCode, 0);
    ASSERT_EQ(tool({"load", "--folder", folder(), tables(5)}).exitCode, 0);
    const Ended made = tool({"create", "--folder", shared, "--server", *server});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    EXPECT_FALSE(fs::exists(fs::path(shared) / "ludramek.db"));
    const Ended copied = tool({"copy", "--folder", folder(), "--to", shared});
    ASSERT_EQ(copied.exitCode, 0) << copied.err;
    ASSERT_EQ(tool({"create", "--folder", back}).exitCode, 0);
    ASSERT_EQ(tool({"copy", "--folder", shared, "--to", back}).exitCode, 0);
    const std::string original = tool({"dump", "--folder", folder(), "MESAS"}).out;
    EXPECT_NE(original.find("MESA 4"), std::string::npos);
    EXPECT_EQ(tool({"dump", "--folder", shared, "MESAS"}).out, original);
    EXPECT_EQ(tool({"dump", "--folder", back, "MESAS"}).out, original);

    const std::string gone = (tmp.path / "GONE").string();
    const Ended unreachable = tool({"create", "--folder", gone, "--server", "host=" + gone + " connect_timeout=2"});
    EXPECT_EQ(unreachable.exitCode, 1);
    EXPECT_NE(unreachable.err.find("No se pudo conectar con el servidor de datos"), std::string::npos)
        << unreachable.err;
    EXPECT_FALSE(fs::exists(fs::path(gone) / kStoreSettingFile)) << "a folder pointed at a server that never answered";
}

} // namespace
} // namespace ludramek
