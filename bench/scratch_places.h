// Where a benchmark keeps its records and files, each removed at the end: a
// schema of its own on a PostgreSQL server, a temporary folder.
#pragma once
#include "data/pg_db.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace ludramek::bench {

// A schema of its own on a server, dropped with everything in it.
class ServerSchema {
public:
    // A new schema on the server `server` names (a libpq connection string;
    // the PG environment variables fill what it leaves out); an empty
    // string makes none (the embedded store). Throws std::runtime_error
    // when the server cannot make it.
    explicit ServerSchema(const std::string& server) : server_(server) {
        if (server_.empty()) return;
        static int count = 0;
        name_ = "bench_" + std::to_string(::getpid()) + "_" + std::to_string(++count);
        pg::Connection c;
        if (!c.connect(server_) || !c.exec("CREATE SCHEMA " + name_).ok())
            throw std::runtime_error("the server: " + c.lastError());
    }
    ~ServerSchema() {
        pg::Connection c;
        if (!name_.empty() && c.connect(server_)) c.exec("DROP SCHEMA " + name_ + " CASCADE");
    }
    ServerSchema(const ServerSchema&) = delete;
    ServerSchema& operator=(const ServerSchema&) = delete;
    // The connection string that sends a store there; "" for the embedded store.
    std::string conninfo() const { return name_.empty() ? "" : server_ + " options='-csearch_path=" + name_ + "'"; }

private:
    std::string server_, name_;
};

// A new folder under the system's temporary folder.
struct TempFolder {
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ludramek-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
        path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::filesystem::path path;
};

} // namespace ludramek::bench
