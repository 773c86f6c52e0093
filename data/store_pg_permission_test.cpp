// A privilege the server's user lacks: the operation fails as the store's
// own fault, told as such and naming its file ("Problemas con LINES: el
// servidor de datos no le da permiso!"), never as a server error, a lost
// server or a damaged file.
#include "data/record_read.h"
#include "data/testing/store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace ludramek {
namespace {

using namespace store_testing;

// What the user may do besides reaching the schema, and an operation that
// needs one privilege more.
struct Refusal {
    const char* name;
    const char* grants;
    const char* subject;   // what the message names
    // The operation on a store opened as the user; the message it tells.
    std::function<std::string(Store&)> step;
};
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

// A read, a write or a hold through a connection opened for input-output.
std::string onFile(Store& store, const std::function<void(RecordFile&)>& op) {
    auto file = store.connect(kLines);
    file->open(OpenMode::InputOutput);
    if (file->ok()) op(*file);
    EXPECT_EQ(file->status(), fs_status::PERMANENT_ERROR);
    EXPECT_EQ(file->fault(), StoreFault::NoPermission);
    return failureMessage(*file, "not a store fault");
}

std::string readA(Store& store) {
    return onFile(store, [](RecordFile& f) {
        Record r = line("A");
        f.start(r, 0, StartCond::NotLess);
    });
}

std::string writeB(Store& store) {
    return onFile(store, [](RecordFile& f) { f.write(line("B")); });
}

// A change sent in a unit of work that answers at commit: the commit fails.
std::string atCommit(Store& store, const std::function<void(RecordFile&)>& change) {
    auto file = store.connect(kLines);
    file->open(OpenMode::InputOutput);
    auto work = store.begin(Durability::Fast, Answers::AtCommit);
    change(*file);
    EXPECT_FALSE(work->commit());
    EXPECT_EQ(work->fault(), StoreFault::NoPermission);
    return failureMessage(*work, "not a store fault");
}

const Refusal kRefusals[] = {
    {"OpenWithoutTheCatalog", "", "LINES", readA},
    {"ReadWithoutSelect", "GRANT SELECT ON {schema}.ludramek_files TO {user}", "LINES", readA},
    {"WriteWithoutInsert",
     "GRANT SELECT ON ALL TABLES IN SCHEMA {schema} TO {user}; GRANT USAGE ON SEQUENCE {schema}.ludramek_seq TO {user}",
     "LINES", writeB},
    // Each write numbers its duplicates of an alternate key from the sequence.
    {"WriteWithoutTheSequence", "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA {schema} TO {user}", "LINES",
     writeB},
    // A hold takes the record's lock number from the store's table of them.
    {"HoldWithoutTheLockNumbers",
     "GRANT SELECT ON ALL TABLES IN SCHEMA {schema} TO {user}; GRANT USAGE ON SEQUENCE {schema}.ludramek_seq TO {user}",
     "LINES",
     [](Store& store) {
         return onFile(store, [](RecordFile& f) {
             Record r = line("A");
             f.read(r);
         });
     }},
    // Heard only as the unit commits: the unit fails with the cause, naming
    // the file of the change refused as one refused at once does.
    {"WriteAnsweredAtCommit",
     "GRANT SELECT ON ALL TABLES IN SCHEMA {schema} TO {user}; GRANT USAGE ON SEQUENCE {schema}.ludramek_seq TO {user}",
     "LINES", [](Store& store) { return atCommit(store, [](RecordFile& f) { f.write(line("B")); }); }},
    {"DeleteAnsweredAtCommit",
     "GRANT SELECT, INSERT, UPDATE ON ALL TABLES IN SCHEMA {schema} TO {user}; "
     "GRANT USAGE ON SEQUENCE {schema}.ludramek_seq TO {user}",
     "LINES", [](Store& store) { return atCommit(store, [](RecordFile& f) { f.remove(line("A")); }); }},
};

class RefusedPrivilege : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedPrivilege, IsToldAsSuchNamingTheFile) {
    TempFolder admin, user;
    std::string why;
    const auto server = test_support::freshServerStore(why);
    if (!server) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
    ASSERT_TRUE(writeStoreSetting(admin.path, {StoreSetting::Backend::Server, *server}));
    {
        auto store = Store::createFolder(admin.path);
        ASSERT_TRUE(store->create(kLines));
        auto file = store->connect(kLines);
        file->open(OpenMode::InputOutput);
        file->write(line("A"));
        ASSERT_TRUE(file->ok());
    }
    const auto asUser = test_support::serverUser(
        *server, std::string("GRANT CONNECT ON DATABASE {database} TO {user}; GRANT USAGE ON SCHEMA {schema} TO {user}; ") +
                     GetParam().grants,
        why);
    if (!asUser) GTEST_SKIP() << why;
    ASSERT_TRUE(writeStoreSetting(user.path, {StoreSetting::Backend::Server, *asUser}));
    auto store = Store::openFolder(user.path);
    EXPECT_EQ(GetParam().step(*store),
              "Problemas con " + std::string(GetParam().subject) +
                  ": el servidor de datos no le da permiso! No se cambió nada.");
}

// A store made by a user that may make no table in the schema: refused
// as such, not as a server out of reach.
TEST(RefusedPrivilegeToMakeAStore, IsToldAsSuch) {
    TempFolder folder;
    std::string why;
    const auto server = test_support::freshServerStore(why);
    if (!server) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
    const auto asUser = test_support::serverUser(
        *server, "GRANT CONNECT ON DATABASE {database} TO {user}; GRANT USAGE ON SCHEMA {schema} TO {user}", why);
    if (!asUser) GTEST_SKIP() << why;
    ASSERT_TRUE(writeStoreSetting(folder.path, {StoreSetting::Backend::Server, *asUser}));
    try {
        Store::createFolder(folder.path);
        ADD_FAILURE() << "made";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with(
            "Problemas con la base de datos: el servidor de datos no le da permiso! ERROR:  permission denied"))
            << e.what();
    }
}

// A table's work file is the workstation's own, whichever user it
// connects as: a user with only the workstations' privileges (no table
// of its own to make) makes and fills it after the store's owner made and
// filled one of that name, and the other way round.
TEST(WorkFiles, AreEachWorkstationsOwnWhicheverItsUser) {
    TempFolder owner, workstation;
    std::string why;
    const auto server = test_support::freshServerStore(why);
    if (!server) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
    ASSERT_TRUE(writeStoreSetting(owner.path, {StoreSetting::Backend::Server, *server}));
    auto byOwner = Store::createFolder(owner.path);
    ASSERT_TRUE(byOwner->create(kLines));
    const auto asUser = test_support::serverUser(
        *server,
        "GRANT CONNECT, TEMPORARY ON DATABASE {database} TO {user}; GRANT USAGE ON SCHEMA {schema} TO {user}; "
        "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA {schema} TO {user}; "
        "GRANT USAGE ON SEQUENCE {schema}.ludramek_seq TO {user}",
        why);
    if (!asUser) GTEST_SKIP() << why;
    ASSERT_TRUE(writeStoreSetting(workstation.path, {StoreSetting::Backend::Server, *asUser}));
    auto byUser = Store::openFolder(workstation.path);
    for (Store* store : {byOwner.get(), byUser.get(), byOwner.get()}) {
        auto work = store->connect(kLines, "TEMP-MESA.S03");
        work->open(OpenMode::Output);
        EXPECT_EQ(work->status(), "00");
        work->close();
        work->open(OpenMode::InputOutput);
        work->write(line("A"));
        EXPECT_EQ(work->status(), "00");
        work->close();
    }
}

// What stops a workstation as it opens its store, each cause told in
// Spanish words an installer acts on, libpq's own words after them.
TEST(RefusedConnection, EachCauseIsToldInWordsAnInstallerActsOn) {
    TempFolder folder, away;
    std::string why;
    const auto user = test_support::passwordUser("clave-buena", why);
    if (!user) GTEST_SKIP() << "no user of a throwaway server: " << why;
    const std::string& name = user->name;
    const std::string passFile = (folder.path / "pgpass").string();
    // The password file: a line for every server and database.
    const auto pgpass = [&](const std::string& password, std::filesystem::perms mode) {
        std::ofstream(passFile) << "*:*:*:" << name << ":" << password << "\n";
        std::filesystem::permissions(passFile, mode);
    };
    using P = std::filesystem::perms;
    const struct {
        const char* what;
        std::function<void()> setUp;
        std::string conninfo;
        std::string cause;
    } cases[] = {
        {"the server down", [] {}, "host=" + away.path.string() + " connect_timeout=2",
         "el servidor no responde en " + away.path.string()},
        {"the password file readable by others", [&] { pgpass("clave-buena", P(0644)); },
         user->conninfo + " passfile=" + passFile,
         "el servidor pide la clave del usuario " + name + " y no hay ninguna: el archivo " + passFile +
             " tiene permisos 0644, otros pueden leerlo, y por eso no se usa (chmod 600 " + passFile + ")"},
        {"no password file", [&] { std::filesystem::remove(passFile); }, user->conninfo + " passfile=" + passFile,
         "el servidor pide la clave del usuario " + name + " y no hay ninguna en " + passFile},
        {"a wrong password", [&] { pgpass("clave-mala", P(0600)); }, user->conninfo + " passfile=" + passFile,
         "el servidor no acepta la clave del usuario " + name + " (revise " + passFile + ")"},
        {"no such database", [&] { pgpass("clave-buena", P(0600)); },
         user->conninfo + " passfile=" + passFile + " dbname=restaurante_que_no_hay",
         "el servidor no tiene la base de datos restaurante_que_no_hay"},
        {"no such user", [] {}, user->conninfo + " user=nadie_en_el_servidor",
         "el servidor no admite al usuario nadie_en_el_servidor: no existe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp();
        ASSERT_TRUE(writeStoreSetting(folder.path, {StoreSetting::Backend::Server, c.conninfo}));
        try {
            Store::openFolder(folder.path);
            ADD_FAILURE() << "opened";
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with("No se pudo conectar con el servidor de datos: " + c.cause))
                << e.what();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Server, RefusedPrivilege, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace ludramek
