// A throwaway PostgreSQL server for the tests of the store on a server:
// started on first use from Debian's server binaries (initdb and pg_ctl of
// /usr/lib/postgresql/N/bin, as the "postgres" user when the tests run as
// root), listening on a unix socket in a temporary folder (and on the
// addresses listenAlsoOn() adds), and stopped and removed when the test
// program ends, however it ends (an abort, a sanitizer's report, an
// exception out of main, a fatal signal or a kill too: a watchdog process of
// its own then stops it). The server of LUDRAMEK_TEST_PG (a connection
// string) is used instead when that is set.
#pragma once
#include "data/pg_db.h"
#include "data/store.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ludramek::test_support {

// A connection string to a fresh, empty schema of the test server (each call
// a new one), or nullopt when no server could be started; `why` then says
// why (for the GTEST_SKIP message).
std::optional<std::string> freshServerStore(std::string& why);

// The folder of this program's throwaway server (its data in data/), once
// it has started; nullopt when none runs here.
std::optional<std::filesystem::path> serverFolder();

// A user of the test server that may do no more than `grants` lets it:
// SQL run as the server's administrator on the schema of `conninfo` (a
// fresh one, its store made), where {user}, {schema} and {database} stand
// for the user's, the schema's and the database's names:
//     "GRANT USAGE ON SCHEMA {schema} TO {user}"
// Everyone's default privileges on the database (CONNECT, TEMPORARY) are
// taken back first: the user has CONNECT only when `grants` gives it. The
// connection string of the schema as that user; nullopt (`why` said) on
// the server of LUDRAMEK_TEST_PG (its users are not the tests' to make) or
// when the grants failed.
std::optional<std::string> serverUser(const std::string& conninfo, const std::string& grants, std::string& why);

// A user of a fresh schema of the test server that must give `password`
// (no quote in it) to connect (the server asks it on every connection, the
// unix socket's too), with CONNECT on its database: its connection string,
// without the password, and its name. Nullopt (`why` said) without a
// throwaway server, or when the user could not be made.
struct PasswordUser {
    std::string conninfo, name;
};
std::optional<PasswordUser> passwordUser(const std::string& password, std::string& why);

// A connection string to a fresh schema of the test server holding a copy
// of the store at `conninfo` (a schema of that server): its tables, keys,
// indexes and records and its sequences, as the store left them, without the
// numbers of its record locks (a new store gives its own). Cheaper than
// making a store anew and loading it. nullopt (`why` said) when the server
// does not answer or the copy is not whole.
std::optional<std::string> copyOfServerStore(const std::string& conninfo, std::string& why);

// A connection string to a new, empty database of the test server (each
// call a new one, its schema the server's default): another restaurant on
// the same server. Nullopt, `why` said, when no server could be started or
// the server of LUDRAMEK_TEST_PG makes no databases for the tests.
std::optional<std::string> freshServerDatabase(std::string& why);

// Restarts the throwaway server (pg_ctl restart, fast shutdown), as a
// restaurant's server restarts for an update: every connection to it ends,
// and it takes new ones by the time this returns. False (`why` said) when
// the tests use the server of LUDRAMEK_TEST_PG or none could be started,
// or the restart failed.
bool restartServer(std::string& why);

// Makes the throwaway server listen also on `address` (TCP, its usual
// port), trusting connections from `client` as those of its unix socket: it
// restarts, and every connection to it ends. False (`why` said) when the
// tests use the server of LUDRAMEK_TEST_PG or none could be started, or the
// server does not answer there.
bool listenAlsoOn(const std::string& address, const std::string& client, std::string& why);

// `conninfo` (a fresh schema's) as a workstation on another machine names
// the server: over TCP at `address`, without the tests' own timeout.
std::string overTcp(const std::string& conninfo, const std::string& address);

// Ends, as an administrator does (pg_terminate_backend), the sessions of
// the test server named `application` (the application_name of their
// connection string): with `holding` those that hold record holds (a
// workstation's lock sessions), else the others (its data sessions, which
// may keep the workstation present for its lock files' holds). The
// number ended, each gone by the time this returns; -1 when the server
// could not be asked.
int endSessions(const std::string& conninfo, const std::string& application, bool holding);

// The server processes of the sessions of the test server that connected
// from `client` (an address), as `conninfo` can see them.
std::vector<int> sessionsFrom(const std::string& conninfo, const std::string& client);

// Waits until each of the server processes `pids` has ended, which ends
// its session's holds and closes its connection: true once all have, false
// when one still runs after `within`. On the throwaway server only (the
// processes of this machine).
bool sessionsEnd(const std::vector<int>& pids, std::chrono::milliseconds within);

// A workstation of the store of `folder` (on a server) whose connection
// for its data session the test cuts, as a network that went away from
// this machine alone: the workstation finds the connection gone at its next
// request and makes another, while the server keeps the old session on, and
// all it holds, until this is destroyed.
class DataSessionCut {
public:
    explicit DataSessionCut(const std::filesystem::path& folder);
    ~DataSessionCut();
    Store& store() { return *store_; }
    // False when the store's data session could not be told apart from
    // this process's other connections.
    bool cut();

private:
    std::unique_ptr<Store> store_;
    int socket_ = -1;   // the data session's connection, as the store uses it
    int kept_ = -1;     // the same connection, kept open for the server once cut
};

// The data server going away from the workstations of one fresh schema and
// coming back: their connections end (each gone by the time away() returns)
// and no new one is let in, until back().
// Only on the throwaway server (refusing connections to a whole database
// would disturb others using a shared one).
class ServerOutage {
public:
    // An outage for a new fresh schema, or nullptr (`why` said) when there
    // is no throwaway server.
    static std::unique_ptr<ServerOutage> prepare(std::string& why);
    ~ServerOutage();   // back

    // The connection string workstations of the schema use (the store setting
    // of their data folders).
    const std::string& conninfo() const { return conninfo_; }
    void away();
    void back();
    // `workstation` (a store on conninfo()) with the server going away as a
    // step connects to the file `fileName`: right before that file's open
    // (with `inUnit`, only a connection made once a unit of work has begun).
    std::unique_ptr<Store> awayAtConnect(Store& workstation, const std::string& fileName, bool inUnit = false);
    // `workstation` with the server going away as a step begins a unit of
    // work, once the workstation has found its connection lost: the step's
    // begin() fails as it does after an outage.
    std::unique_ptr<Store> awayAtBegin(Store& workstation);

private:
    ServerOutage() = default;
    std::string conninfo_;
    std::string database_;
    pg::Connection admin_;
};

} // namespace ludramek::test_support
