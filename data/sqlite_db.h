// A thin owner of one SQLite connection and its prepared statements, used by
// the record-file store. Errors come back as SQLite result codes; nothing here
// knows about record files.
#pragma once
#include <sqlite3.h>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace ludramek::sqlite {

// A prepared statement. Reset after every use so that no read transaction
// stays open between two record operations.
class Stmt {
public:
    Stmt() = default;
    Stmt(sqlite3* db, std::string_view sql);   // prepared as persistent; check ok()
    ~Stmt();
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    Stmt(Stmt&& o) noexcept : st_(o.st_), rc_(o.rc_) { o.st_ = nullptr; }
    Stmt& operator=(Stmt&& o) noexcept;

    bool ok() const { return st_ != nullptr; }
    int prepareResult() const { return rc_; }
    sqlite3_stmt* get() const { return st_; }

    Stmt& bind(int i, std::string_view blob);  // bound as a BLOB (bytes compare as memcmp)
    Stmt& bindText(int i, std::string_view text);
    Stmt& bind(int i, std::int64_t v);
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    void reset();   // resets and clears the bindings

    std::string_view blob(int col) const;
    std::string_view text(int col) const;
    std::int64_t integer(int col) const;
    bool isNull(int col) const;

private:
    sqlite3_stmt* st_ = nullptr;
    int rc_ = SQLITE_OK;
};

// Resets a statement when it leaves scope.
class Use {
public:
    explicit Use(Stmt& s) : s_(s) {}
    ~Use() { s_.reset(); }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    Stmt* operator->() { return &s_; }
    Stmt& operator*() { return s_; }

private:
    Stmt& s_;
};

class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens (creating) the database file; returns an SQLite result code.
    int open(const std::filesystem::path& file, int busyTimeoutMs);
    sqlite3* get() const { return db_; }
    // Runs statements without results; returns an SQLite result code.
    int exec(const std::string& sql);
    std::string lastError() const;

private:
    sqlite3* db_ = nullptr;
};

// "name" with inner double quotes doubled: safe as an SQL identifier.
std::string quoteIdentifier(std::string_view name);

} // namespace ludramek::sqlite
