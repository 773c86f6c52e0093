// A restaurant on a data server as an installer sets it up from the README,
// the careful way: an owner of the database who makes, fills and backs up
// the store, and the workstations' user with exactly the privileges the
// README gives it. The README's lines that move a one-machine installation
// to the server, run as written, leave a restaurant that works (its first
// kitchen send prints, each user invoices a table the other invoiced
// before), whose owner's backup restores into an empty database where the
// workstations work on; running the lines again changes nothing; and the
// workstations' user given exactly the privileges the README states runs
// every demonstration script.
#include "app/testing/demo_install.h"
#include "data/pg_db.h"
#include "data/store_setting.h"
#include "data/testing/child_process.h"
#include "data/testing/golden.h"
#include "data/testing/pg_server.h"
#include "data/testing/store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <tuple>

namespace ludramek {
namespace {

namespace fs = std::filesystem;
using test_support::Ended;
using test_support::runProgram;

// The connection strings and the user of the README's lines.
const std::string kReadmeOwner = "host=servidor dbname=restaurante user=dueno";
const std::string kReadmeWorkstations = "host=servidor dbname=restaurante user=caja";
const std::string kReadmeWorkstationsUser = "TO caja";

// A restaurant's database on the test server as the README's administrator
// lines make it: owned by the owner's user, every other user kept out but
// the workstations' one, which may connect and make temporary tables.
struct RestaurantServer {
    std::string owner, workstations;   // the two users' connection strings
    std::string ownerName, workstationsName;
};

// A new database of the test server for the users of `roles` (made first
// when not given): nullopt, `why` said, when there is no throwaway server.
std::optional<RestaurantServer> restaurantDatabase(std::string& why, const RestaurantServer* roles = nullptr) {
    if (std::getenv("LUDRAMEK_TEST_PG")) {
        why = "its users are not the tests' to make on the server of LUDRAMEK_TEST_PG";
        return std::nullopt;
    }
    const auto database = test_support::freshServerDatabase(why);
    if (!database) return std::nullopt;
    pg::Connection admin;
    const auto name = admin.connect(*database) ? admin.exec("SELECT current_database()") : pg::Result();
    if (!name.ok() || name.rows() != 1) {
        why = "the test server does not answer: " + admin.lastError();
        return std::nullopt;
    }
    const std::string db = name.text(0, 0);
    RestaurantServer made;
    made.ownerName = roles ? roles->ownerName : db + "_dueno";
    made.workstationsName = roles ? roles->workstationsName : db + "_caja";
    const std::string users =
        roles ? "" : "CREATE ROLE " + made.ownerName + " LOGIN; CREATE ROLE " + made.workstationsName + " LOGIN; ";
    if (!admin
             .exec(users + "ALTER DATABASE " + db + " OWNER TO " + made.ownerName + "; REVOKE CONNECT, TEMPORARY ON DATABASE " +
                   db + " FROM PUBLIC; GRANT CONNECT, TEMPORARY ON DATABASE " + db + " TO " + made.workstationsName)
             .ok()) {
        why = "the restaurant's users could not be made: " + admin.lastError();
        return std::nullopt;
    }
    // The last of a keyword given twice counts.
    made.owner = *database + " user=" + made.ownerName;
    made.workstations = *database + " user=" + made.workstationsName;
    return made;
}

class ServerInstall : public ::testing::Test {
protected:
    // `ludramek --headless` on a script, at the demonstration's date (at
    // `time`: each log-in of a day is journaled under its moment).
    Ended runScript(const fs::path& script, const std::string& time = "120000") {
        return runProgram(fs::path(LUDRAMEK_TEST_BIN) / "ludramek",
                          {"--headless", "--install", install.string(), "--script", script.string(), "--date",
                           "20240305", "--time", time});
    }
    // `lines` run by bash in the installation folder, the programs on the PATH.
    Ended runInInstallation(const std::string& lines) {
        const char* path = std::getenv("PATH");
        return runProgram("/usr/bin/env", {"PATH=" + std::string(LUDRAMEK_TEST_BIN) + ":" + (path ? path : "/usr/bin:/bin"),
                                           "bash", "-euc", "cd '" + install.string() + "'\n" + lines});
    }
    std::string dump(const std::string& file, const fs::path& data) {
        return runProgram(fs::path(LUDRAMEK_TEST_BIN) / "ludramek-data", {"dump", "--folder", data.string(), file}).out;
    }
    std::string dump(const std::string& file) { return dump(file, install / "DATA"); }
    // The workstation at `table` (its place on the first area's map) as the
    // user of `conninfo`: an order of one product invoiced, the invoice sent
    // to a customer's receivables, the table free again.
    Ended invoiceAs(const std::string& conninfo, int table) {
        EXPECT_TRUE(writeStoreSetting(install / "DATA", {StoreSetting::Backend::Server, conninfo}));
        const std::string mesa = "mesa(" + std::to_string(table) + ")";
        const fs::path script = dir / ("factura-" + std::to_string(++scripts) + ".txt");
        std::ofstream(script) << "type txtClave 1111\nkey Enter\nexpect form FRMESCOGERMESA\nclick " << mesa
                              << "\nclick mesonero(2)\nexpect form FRMPEDIDOS\ntype txtProducto E01\nkey Enter\n"
                                 "key F10\nexpect form FRMDATOSCLIENTE\ntype txtDatosCliente(1) V12345678\nkey Enter\n"
                                 "click btnAceptar\nexpect form FRMCANCELACION\nclick btnCuentasPorCobrar\n"
                                 "expect message \"Desea enviar documento a cuentas por cobrar?\" icon question\n"
                                 "answer Yes\nexpect form FRMESCOGERMESA\nexpect no message\nexpect color "
                              << mesa << " lightgrey\n";
        return runScript(script, "13" + std::string(scripts < 10 ? "0" : "") + std::to_string(scripts) + "00");
    }
    store_testing::TempFolder tmp;
    const fs::path& dir = tmp.path;
    const fs::path install = dir / "install";
    int scripts = 0;
};

// The README's lines between the markers that begin with `marker`, as
// written but for the server's connection strings and user.
std::vector<std::string> readmeLines(const std::string& marker, const RestaurantServer& server) {
    std::ifstream in(fs::path(LUDRAMEK_SOURCE) / "README.md");
    std::vector<std::string> lines;
    bool within = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("<!-- " + marker)) within = true;
        else if (line.starts_with("<!-- end of " + marker)) break;
        else if (within && line.starts_with("    ")) lines.push_back(line.substr(4));
    }
    for (std::string& line : lines)
        for (const auto& [readme, test] : std::map<std::string, std::string>{
                 {kReadmeOwner, server.owner},
                 {kReadmeWorkstations, server.workstations},
                 {kReadmeWorkstationsUser, "TO " + server.workstationsName}})
            for (size_t at = line.find(readme); at != std::string::npos; at = line.find(readme, at + test.size()))
                line.replace(at, readme.size(), test);
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

TEST_F(ServerInstall, TheReadmesCarefulSetUpWorksAsSetUpAndItsBackupRestores) {
    std::string why;
    const auto server = restaurantDatabase(why);
    if (!server) GTEST_SKIP() << "no throwaway PostgreSQL server for the tests: " << why;
    ASSERT_TRUE(test_support::makeDemoInstallation(install));
    const std::vector<std::string> move = readmeLines("moving to a server", *server);
    ASSERT_NE(joined(move).find("ludramek-data copy"), std::string::npos) << "no lines between the README's markers";

    const Ended moved = runInInstallation(joined(move));
    ASSERT_EQ(moved.exitCode, 0) << moved.out << moved.err;
    EXPECT_TRUE(fs::exists(install / "DATA-ANTERIOR" / "ludramek.db"));
    const StoreSetting setting = readStoreSetting(install / "DATA");
    EXPECT_EQ(setting.backend, StoreSetting::Backend::Server);
    EXPECT_EQ(setting.conninfo, server->workstations);
    EXPECT_FALSE(fs::exists(install / "DATA" / "ludramek.db"));

    // The first kitchen send on the server, by the workstations' user: both
    // tickets printed, as the script expects them byte for byte.
    const Ended sent = runScript(fs::path(LUDRAMEK_SOURCE) / "demo" / "scripts" / "comandas.txt");
    EXPECT_EQ(sent.exitCode, 0) << sent.out << sent.err;
    const std::string order = dump("PEDIDOS-T");
    ASSERT_NE(order.find("\"S03"), std::string::npos) << order;

    // Each user invoices a table the other invoiced before (each invoice of
    // a table groups its lines through the table's work file).
    for (const auto& [table, first, second] : {std::tuple{4, &server->workstations, &server->owner},
                                                std::tuple{6, &server->owner, &server->workstations}}) {
        for (const std::string* as : {first, second}) {
            SCOPED_TRACE("table " + std::to_string(table) + " as " + *as);
            const Ended invoiced = invoiceAs(*as, table);
            EXPECT_EQ(invoiced.exitCode, 0) << invoiced.out << invoiced.err;
        }
    }
    ASSERT_TRUE(writeStoreSetting(install / "DATA", {StoreSetting::Backend::Server, server->workstations}));
    const std::string invoices = dump("FACTURAS-T");
    ASSERT_NE(invoices.find("0100000004"), std::string::npos) << invoices;

    // The owner's backup, then its restore into an empty database made as
    // the README makes one, for the same users.
    const std::vector<std::string> backup = readmeLines("backup and restore", *server);
    ASSERT_EQ(backup.size(), 2u) << joined(backup);
    const Ended dumped = runInInstallation(backup[0]);
    ASSERT_EQ(dumped.exitCode, 0) << dumped.err;
    ASSERT_NE(ludramek::testing::readBytes(install / "copia.sql").find("ludramek_files"), std::string::npos);
    const auto restored = restaurantDatabase(why, &*server);
    ASSERT_TRUE(restored) << why;
    const std::vector<std::string> restore = readmeLines("backup and restore", *restored);
    const Ended loaded = runInInstallation(restore[1]);
    ASSERT_EQ(loaded.exitCode, 0) << loaded.out << loaded.err;
    const fs::path elsewhere = dir / "restored";
    ASSERT_TRUE(writeStoreSetting(elsewhere, {StoreSetting::Backend::Server, restored->workstations}));
    EXPECT_EQ(dump("PEDIDOS-T", elsewhere), order);
    EXPECT_EQ(dump("FACTURAS-T", elsewhere), invoices);
    // The workstations work on the restored records, with the privileges
    // the backup kept.
    const Ended afterRestore = invoiceAs(restored->workstations, 7);
    EXPECT_EQ(afterRestore.exitCode, 0) << afterRestore.out << afterRestore.err;

    // The moving lines again, as a second workstation's installer might run
    // them: the first stops them (nothing moved into DATA-ANTERIOR), and
    // each of the program's lines alone is refused, the open order kept.
    ASSERT_TRUE(writeStoreSetting(install / "DATA", {StoreSetting::Backend::Server, server->workstations}));
    const Ended again = runInInstallation(joined(move));
    EXPECT_NE(again.exitCode, 0) << again.out << again.err;
    EXPECT_FALSE(fs::exists(install / "DATA-ANTERIOR" / "DATA"));
    for (const std::string& line : move) {
        if (line.find("ludramek-data") == std::string::npos) continue;
        SCOPED_TRACE(line);
        const Ended refused = runInInstallation(line);
        EXPECT_EQ(refused.exitCode, 1) << refused.out << refused.err;
        EXPECT_EQ(dump("PEDIDOS-T"), order);
    }
}

// A privilege the administrator left out is told at the screen as such,
// naming the file, and the step changes nothing: whether the server refuses
// it at once (the sequence that numbers every new order's records) or only
// as the step's unit of work commits (the invoice's lines).
TEST_F(ServerInstall, APrivilegeLeftOutIsToldAtTheScreenNamingTheFile) {
    const std::string readme = test_support::kReadmePrivileges;
    const struct {
        const char* what;
        std::string privileges;
        std::string script;
    } cases[] = {
        // Refused at once: the waiter's first line takes the order's number.
        {"no sequence", readme.substr(0, readme.rfind("; GRANT USAGE ON SEQUENCE")),
         "type txtClave 1111\nkey Enter\ntype txtMesa S01\nkey Enter\nclick mesonero(2)\n"
         "expect message \"Problemas con PEDIDOS-T: el servidor de datos no le da permiso! No se cambió nada.\" "
         "icon stop\nanswer OK\nexpect no record PEDIDOS-T S01\n"},
        // Refused as the invoice's unit of work commits: its lines' file.
        {"no invoice lines written", readme + "; REVOKE INSERT ON {schema}.\"f:FACTURAS-R\" FROM {user}",
         "type txtClave 1111\nkey Enter\ntype txtMesa S02\nkey Enter\nclick mesonero(2)\nexpect form FRMPEDIDOS\n"
         "type txtProducto E01\nkey Enter\nkey F10\nexpect form FRMDATOSCLIENTE\n"
         "type txtDatosCliente(1) V12345678\nkey Enter\nclick btnAceptar\n"
         "expect message \"Problemas con FACTURAS-R: el servidor de datos no le da permiso! Los datos del "
         "cliente quedaron grabados. La factura no fue grabada.\" icon stop\nanswer OK\n"
         "expect no record FACTURAS-T 0100000001\nexpect record PEDIDOS-T S02 NUMERO-PEDIDO 1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        const auto server = test_support::freshServerStore(why);
        if (!server) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
        fs::remove_all(install);
        ASSERT_TRUE(test_support::makeDemoInstallation(install, {nullptr, *server}));
        const auto user = test_support::serverUser(*server, c.privileges, why);
        if (!user) GTEST_SKIP() << why;
        ASSERT_TRUE(writeStoreSetting(install / "DATA", {StoreSetting::Backend::Server, *user}));
        const fs::path script = dir / ("script-" + std::to_string(++scripts) + ".txt");
        std::ofstream(script) << c.script;
        const Ended ran = runScript(script);
        EXPECT_EQ(ran.exitCode, 0) << ran.out << ran.err;
    }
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
