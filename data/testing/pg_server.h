// A throwaway PostgreSQL server for the tests of the store on a server:
// started on first use from Debian's server binaries (initdb and pg_ctl of
// /usr/lib/postgresql/N/bin, as the "postgres" user when the tests run as
// root), listening only on a unix socket in a temporary folder, and stopped
// and removed when the test program ends. The server of LUDRAMEK_TEST_PG (a
// connection string) is used instead when that is set.
#pragma once
#include "data/pg_db.h"
#include "data/store.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace ludramek::test_support {

// A connection string to a fresh, empty schema of the test server (each call
// a new one), or nullopt when no server could be started; `why` then says
// why (for the GTEST_SKIP message).
std::optional<std::string> freshServerStore(std::string& why);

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

// Ends, as an administrator does (pg_terminate_backend), the sessions of
// the test server named `application` (the application_name of their
// connection string): with `holding` those that hold record holds (a
// workstation's lock sessions), else the others (its data sessions, which
// may keep the workstation present for its lock files' holds). The
// number ended, each gone by the time this returns; -1 when the server
// could not be asked.
int endSessions(const std::string& conninfo, const std::string& application, bool holding);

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
