// A restaurant on a data server as an installer sets it up from the README:
// the README's lines that move a one-machine installation to the server,
// run as written, leave a restaurant that works (its first kitchen send
// prints), and running them again changes nothing; and the workstations'
// user given exactly the privileges the README states runs every
// demonstration script.
#include "app/testing/demo_install.h"
#include "data/store_setting.h"
#include "data/testing/child_process.h"
#include "data/testing/pg_server.h"
#include "data/testing/store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace ludramek {
namespace {

namespace fs = std::filesystem;
using test_support::Ended;
using test_support::runProgram;

// The connection string of the README's lines.
const std::string kReadmeServer = "host=servidor dbname=restaurante user=caja";

class ServerInstall : public ::testing::Test {
protected:
    // `ludramek --headless` on a demonstration script, at the demonstration's date.
    Ended runScript(const fs::path& script) {
        return runProgram(fs::path(LUDRAMEK_TEST_BIN) / "ludramek",
                          {"--headless", "--install", install.string(), "--script", script.string(), "--date",
                           "20240305", "--time", "120000"});
    }
    // `lines` run by bash in the installation folder, the programs on the PATH.
    Ended runInInstallation(const std::string& lines) {
        const char* path = std::getenv("PATH");
        return runProgram("/usr/bin/env", {"PATH=" + std::string(LUDRAMEK_TEST_BIN) + ":" + (path ? path : "/usr/bin:/bin"),
                                           "bash", "-euc", "cd '" + install.string() + "'\n" + lines});
    }
    std::string dump(const std::string& file) {
        return runProgram(fs::path(LUDRAMEK_TEST_BIN) / "ludramek-data",
                          {"dump", "--folder", (install / "DATA").string(), file})
            .out;
    }
    store_testing::TempFolder tmp;
    const fs::path& dir = tmp.path;
    const fs::path install = dir / "install";
};

// The README's lines that move an installation to a server, as written but
// for the server's connection string.
std::string readmeMoveLines(const std::string& server) {
    std::ifstream in(fs::path(LUDRAMEK_SOURCE) / "README.md");
    std::string line, lines;
    bool within = false;
    while (std::getline(in, line)) {
        if (line.starts_with("<!-- moving to a server")) within = true;
        else if (line.starts_with("<!-- end of moving to a server")) break;
        else if (within && line.starts_with("    ")) lines += line.substr(4) + "\n";
    }
    for (size_t at = lines.find(kReadmeServer); at != std::string::npos; at = lines.find(kReadmeServer, at))
        lines.replace(at, kReadmeServer.size(), server);
    return lines;
}

TEST_F(ServerInstall, TheReadmesMoveLeavesARestaurantWhoseKitchenSendPrintsAndCannotBeUndone) {
    std::string why;
    const auto server = test_support::freshServerStore(why);
    if (!server) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
    ASSERT_TRUE(test_support::makeDemoInstallation(install));
    const std::string move = readmeMoveLines(*server);
    ASSERT_NE(move.find("ludramek-data copy"), std::string::npos) << "no lines between the README's markers";

    const Ended moved = runInInstallation(move);
    ASSERT_EQ(moved.exitCode, 0) << moved.out << moved.err;
    EXPECT_TRUE(fs::exists(install / "DATA-ANTERIOR" / "ludramek.db"));
    EXPECT_EQ(readStoreSetting(install / "DATA").backend, StoreSetting::Backend::Server);
    EXPECT_FALSE(fs::exists(install / "DATA" / "ludramek.db"));

    // The first kitchen send on the server: both tickets printed, as the
    // script expects them byte for byte.
    const Ended sent = runScript(fs::path(LUDRAMEK_SOURCE) / "demo" / "scripts" / "comandas.txt");
    EXPECT_EQ(sent.exitCode, 0) << sent.out << sent.err;
    const std::string order = dump("PEDIDOS-T");
    ASSERT_NE(order.find("\"S03"), std::string::npos) << order;

    // The same lines again, as a second workstation's installer might run
    // them: each refused, the open order kept.
    std::istringstream lines(move);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("ludramek-data") == std::string::npos) continue;
        SCOPED_TRACE(line);
        const Ended again = runInInstallation(line);
        EXPECT_EQ(again.exitCode, 1) << again.out << again.err;
        EXPECT_EQ(dump("PEDIDOS-T"), order);
    }
}

// A privilege the administrator left out (here the sequence that numbers
// the records of every new order) is told at the screen as such, naming
// the file, and the step changes nothing.
TEST_F(ServerInstall, APrivilegeLeftOutIsToldAtTheScreenNamingTheFile) {
    std::string why;
    const auto server = test_support::freshServerStore(why);
    if (!server) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
    ASSERT_TRUE(test_support::makeDemoInstallation(install, {nullptr, *server}));
    std::string privileges = test_support::kReadmePrivileges;
    privileges.erase(privileges.rfind("; GRANT USAGE ON SEQUENCE"));
    const auto user = test_support::serverUser(*server, privileges, why);
    if (!user) GTEST_SKIP() << why;
    ASSERT_TRUE(writeStoreSetting(install / "DATA", {StoreSetting::Backend::Server, *user}));
    std::ofstream(dir / "script.txt") << "type txtClave 1111\n"
                                         "key Enter\n"
                                         "type txtMesa S01\n"
                                         "key Enter\n"
                                         "click mesonero(2)\n"
                                         "expect message \"Problemas con PEDIDOS-T: el servidor de datos no le da "
                                         "permiso! No se cambió nada.\" icon stop\n"
                                         "answer OK\n"
                                         "expect no record PEDIDOS-T S01\n";
    const Ended ran = runScript(dir / "script.txt");
    EXPECT_EQ(ran.exitCode, 0) << ran.out << ran.err;
}

// A script run on an installation whose server is down ends with status 2,
// the reason on the standard error, as the README says: a script that runs
// the point of sale tells a server down from a failed expectation.
TEST_F(ServerInstall, AScriptWithTheServerDownExitsTwoSayingWhy) {
    const fs::path down = dir / "servidor-apagado";
    fs::create_directories(down);
    ASSERT_TRUE(writeStoreSetting(install / "DATA", {StoreSetting::Backend::Server, "host=" + down.string()}));
    std::ofstream(dir / "script.txt") << "expect form FRMACCESO\n";
    const Ended ran = runScript(dir / "script.txt");
    EXPECT_EQ(ran.exitCode, 2);
    EXPECT_NE(ran.err.find("No se pudo conectar con el servidor de datos"), std::string::npos) << ran.err;
    EXPECT_EQ(ran.out, "");
}

} // namespace
} // namespace ludramek
