// A throwaway PostgreSQL server for the tests of the store on a server:
// started on first use from Debian's server binaries (initdb and pg_ctl of
// /usr/lib/postgresql/N/bin, as the "postgres" user when the tests run as
// root), listening only on a unix socket in a temporary folder, and stopped
// and removed when the test program ends. The server of LUDRAMEK_TEST_PG (a
// connection string) is used instead when that is set.
#pragma once
#include <optional>
#include <string>

namespace ludramek::test_support {

// A connection string to a fresh, empty schema of the test server (each call
// a new one), or nullopt when no server could be started; `why` then says
// why (for the GTEST_SKIP message).
std::optional<std::string> freshServerStore(std::string& why);

} // namespace ludramek::test_support
