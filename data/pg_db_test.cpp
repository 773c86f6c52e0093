// What a connection to the server carries over TCP to find a silent peer:
// the workstation's own settings and the session's on the server, set as
// it connects, with what its connection string (and the environment) says
// kept over them, the string's own session options among them.
#include "data/pg_db.h"
#include "data/testing/network_link.h"
#include "data/testing/pg_server.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

namespace ludramek {
namespace {

// A setting of the workstation's side of the connection, as libpq uses it.
std::string workstationSide(const pg::Connection& c, const std::string& keyword) {
    std::string value;
    PQconninfoOption* options = PQconninfo(c.get());
    for (PQconninfoOption* o = options; o && o->keyword; ++o)
        if (keyword == o->keyword && o->val) value = o->val;
    PQconninfoFree(options);
    return value;
}

// A setting of the server's side of the session (in its own unit).
std::string serverSide(pg::Connection& c, const std::string& name) {
    const auto r = c.run("SELECT setting FROM pg_settings WHERE name = $1", {name});
    return r.ok() && r.rows() == 1 ? r.text(0, 0) : "?";
}

TEST(ConnectionSettings, BothSidesGiveASilentPeerUpWithinTheirBoundsUnlessTheConnectionStringSaysOtherwise) {
    if (std::getenv("LUDRAMEK_TEST_PG")) GTEST_SKIP() << "runs on a throwaway server only";
    std::string why;
    const auto link = test_support::NetworkLink::make(why);
    if (!link) GTEST_SKIP() << "no address to reach the server over TCP here: " << why;
    ASSERT_TRUE(test_support::listenAlsoOn(link->serverAddress(), link->serverAddress(), why)) << why;
    const auto fresh = test_support::freshServerStore(why);
    ASSERT_TRUE(fresh) << why;
    // Its session options name its schema.
    pg::Connection probe;
    ASSERT_TRUE(probe.connect(*fresh)) << probe.lastError();
    const std::string schema = probe.exec("SELECT current_schema()").text(0, 0);
    const std::string overTcp = test_support::overTcp(*fresh, link->serverAddress());

    // Ours: the first probe after 5 s of silence, then one every 2 s, the
    // peer given up at the fifth unanswered or after 15 s without an
    // answer; a connection not made within 5 s given up.
    using Settings = std::map<std::string, std::string>;
    const Settings ours = {
        {"keepalives", "1"},           {"keepalives_idle", "5"},         {"keepalives_interval", "2"},
        {"keepalives_count", "5"},     {"tcp_user_timeout", "15000"},    {"connect_timeout", "5"},
        {"server tcp_keepalives_idle", "5"}, {"server tcp_keepalives_interval", "2"},
        {"server tcp_keepalives_count", "5"}, {"server tcp_user_timeout", "15000"},
    };
    struct Case {
        const char* name;
        std::string conninfo;
        const char* connectTimeoutEnv;   // PGCONNECT_TIMEOUT, or none
        Settings differ;                 // where the connection's are not ours
    };
    const Case cases[] = {
        {"a connection string that sets none", overTcp, nullptr, {}},
        {"a connection string that sets some, and session options of its own",
         overTcp + " keepalives_idle=9 tcp_user_timeout=7000 connect_timeout=12 options='-csearch_path=" + schema +
             " -c tcp_keepalives_count=8 -c tcp_user_timeout=6000'",
         nullptr,
         {{"keepalives_idle", "9"},
          {"tcp_user_timeout", "7000"},
          {"connect_timeout", "12"},
          {"server tcp_keepalives_count", "8"},
          {"server tcp_user_timeout", "6000"}}},
        {"a connection timeout from the environment", overTcp, "11", {{"connect_timeout", "11"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.connectTimeoutEnv) ::setenv("PGCONNECT_TIMEOUT", c.connectTimeoutEnv, 1);
        pg::Connection conn;
        const bool connected = conn.connect(c.conninfo);
        ::unsetenv("PGCONNECT_TIMEOUT");
        ASSERT_TRUE(connected) << conn.lastError();
        Settings expected = ours, found;
        for (const auto& [name, value] : c.differ) expected[name] = value;
        for (const auto& [name, value] : ours)
            found[name] = name.starts_with("server ") ? serverSide(conn, name.substr(7)) : workstationSide(conn, name);
        EXPECT_EQ(found, expected);
        // The string's session options and ours all hold.
        const auto r = conn.exec("SELECT current_schema(), current_setting('jit')");
        ASSERT_TRUE(r.ok()) << conn.lastError();
        EXPECT_EQ(r.text(0, 0), schema);
        EXPECT_EQ(r.text(0, 1), "off");
    }
}

} // namespace
} // namespace ludramek
