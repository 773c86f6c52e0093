// ludramek-data run as a program: a failure (a folder without a store, a
// commit the disk refuses, a damaged file) ends with a message and a
// non-zero exit status, and changes nothing.
#include "data/testing/store.h"
#include "data/testing/child_process.h"
#include "data/testing/pg_server.h"
#include "data/testing/golden.h"
#include "data/store_setting.h"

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

// A store in each kind: embedded, or on the test server (skipped without one).
struct StoreKind {
    const char* name;
    bool server;
};
void PrintTo(const StoreKind& kind, std::ostream* os) { *os << kind.name; }

class DataToolOnStores : public DataTool, public ::testing::WithParamInterface<StoreKind> {
protected:
    // `folder` made a store of the kind by create; false (skipped) when there
    // is no server for the tests.
    bool create(const std::string& folder) {
        std::vector<std::string> args = {"create", "--folder", folder};
        if (GetParam().server) {
            std::string why;
            const auto server = test_support::freshServerStore(why);
            if (!server) return false;
            args.insert(args.end(), {"--server", *server});
        }
        const Ended made = tool(args);
        EXPECT_EQ(made.exitCode, 0) << made.err;
        return made.exitCode == 0;
    }
    // A load file of one open order, on table `table`.
    std::string openOrder(const std::string& table) {
        const fs::path file = tmp.path / ("pedido-" + table + ".json");
        std::ofstream(file) << "{\"PEDIDOS-T\": [{\"MESA\": \"" << table << "\", \"MESONERO\": 2}]}";
        return file.string();
    }
};

// The copy line of the README run again, as a second workstation's
// installer might, onto the store of a restaurant at work: refused naming
// the store, and the open order (and every other record) stays.
TEST_P(DataToolOnStores, CopyOntoAStoreHoldingRecordsIsRefusedAndKeepsThem) {
    const std::string shared = (tmp.path / "SHARED").string();
    if (!create(shared)) GTEST_SKIP() << "no PostgreSQL server for the tests";
    ASSERT_EQ(tool({"create", "--folder", folder()}).exitCode, 0);
    ASSERT_EQ(tool({"load", "--folder", folder(), tables(5)}).exitCode, 0);
    ASSERT_EQ(tool({"copy", "--folder", folder(), "--to", shared}).exitCode, 0);
    ASSERT_EQ(tool({"load", "--folder", shared, openOrder("M1")}).exitCode, 0);
    const std::string order = tool({"dump", "--folder", shared, "PEDIDOS-T"}).out;
    const std::string tablesThere = tool({"dump", "--folder", shared, "MESAS"}).out;
    ASSERT_NE(order.find("\"M1"), std::string::npos) << order;

    for (const std::string& from : {folder(), shared}) {
        SCOPED_TRACE(from);
        const Ended again = tool({"copy", "--folder", from, "--to", shared});
        EXPECT_EQ(again.exitCode, 1);
        const std::string place = GetParam().server ? "the server's database (host=" : shared + "/ludramek.db";
        EXPECT_NE(again.err.find(shared + " holds records already (5 in MESAS, 1 in PEDIDOS-T): its store is " + place),
                  std::string::npos)
            << again.err;
        EXPECT_NE(again.err.find("nothing was copied"), std::string::npos) << again.err;
        EXPECT_EQ(again.out, "");
        EXPECT_EQ(tool({"dump", "--folder", shared, "PEDIDOS-T"}).out, order);
        EXPECT_EQ(tool({"dump", "--folder", shared, "MESAS"}).out, tablesThere);
    }
}

// create makes a store only where there is none: over an installation's
// records (its database, or its setting naming a server) it makes nothing
// and points the folder nowhere else, so no dump reads "[]" in their place.
TEST_P(DataToolOnStores, CreateOverAFolderWithAStoreIsRefused) {
    if (!create(folder())) GTEST_SKIP() << "no PostgreSQL server for the tests";
    ASSERT_EQ(tool({"load", "--folder", folder(), tables(3)}).exitCode, 0);
    const fs::path setting = fs::path(folder()) / kStoreSettingFile;
    const std::string settingBefore = ludramek::testing::readBytes(setting);   // "" without one
    const fs::path store = GetParam().server ? setting : fs::path(folder()) / "ludramek.db";
    std::string why;
    const auto other = test_support::freshServerStore(why);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"create", "--folder", folder()},
          {"create", "--folder", folder(), "--server", other.value_or("host=" + (tmp.path / "NONE").string())}}) {
        SCOPED_TRACE(args.size());
        const Ended refused = tool(args);
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_NE(refused.err.find(folder() + " has a store already (" + store.string() + ")"), std::string::npos)
            << refused.err;
        EXPECT_NE(refused.err.find("DATA-ANTERIOR"), std::string::npos) << refused.err;
        EXPECT_EQ(fs::exists(setting), GetParam().server);
        EXPECT_EQ(ludramek::testing::readBytes(setting), settingBefore);
        EXPECT_NE(tool({"dump", "--folder", folder(), "MESAS"}).out.find("MESA 2"), std::string::npos);
    }
}

// create run again for a server's database that holds a store, as another
// workstation's installer might: refused, saying how that workstation
// joins it, its folder left without a setting and the store as it was.
TEST_F(DataTool, CreateOnADatabaseHoldingAStoreIsRefused) {
    std::string why;
    const auto server = test_support::freshServerStore(why);
    if (!server) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
    ASSERT_EQ(tool({"create", "--folder", folder(), "--server", *server}).exitCode, 0);
    ASSERT_EQ(tool({"load", "--folder", folder(), tables(3)}).exitCode, 0);
    const std::string other = (tmp.path / "OTRA").string();
    const Ended again = tool({"create", "--folder", other, "--server", *server});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_EQ(again.out, "");
    EXPECT_NE(again.err.find("the server's database holds a store already"), std::string::npos) << again.err;
    EXPECT_NE(again.err.find("Another workstation joins that store"), std::string::npos) << again.err;
    EXPECT_FALSE(fs::exists(fs::path(other) / kStoreSettingFile));
    EXPECT_NE(tool({"dump", "--folder", folder(), "MESAS"}).out.find("MESA 2"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Stores, DataToolOnStores,
                         ::testing::Values(StoreKind{"Embedded", false}, StoreKind{"Server", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace ludramek
