// A thin owner of one SQLite connection and its prepared statements, used by
// the record-file store. Errors come back as SQLite result codes; nothing here
// knows about record files.
#pragma once
#include <sqlite3.h>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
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
    // The same without a copy: the bytes must stay as they are until the
    // statement is reset (the end of its sqlite::Use).
    Stmt& bindInPlace(int i, std::string_view blob);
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

enum class OpenFile { Existing, CreateWhenMissing };

// One connection to a database file, used by one thread at a time.
class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the database file; returns an SQLite result code. A connection
    // that meets another one's lock waits up to `busyTimeout`, retrying
    // every fraction of a millisecond at first (SQLite's own wait sleeps
    // 1, 2, 5, 10 ... ms, too coarse for a checkpoint that holds the journal
    // a few milliseconds).
    int open(const std::filesystem::path& file, OpenFile how, std::chrono::milliseconds busyTimeout);
    sqlite3* get() const { return db_; }
    // How long each wait for another connection's lock lasts from now on.
    // A statement's wait is measured from its first try, whatever pauses
    // come between its tries (a loaded machine may let the thread sleep
    // far longer than asked): a slow workstation gives up when a quick one
    // does. Each statement (each step and each prepare) waits anew.
    void setBusyTimeout(std::chrono::milliseconds busyTimeout) { busyTimeout_ = busyTimeout; }
    std::chrono::milliseconds busyTimeout() const { return busyTimeout_; }
    // Hears that a statement begins to wait for another connection's lock
    // (at its first try refused). Called from the busy wait itself: it
    // must not use this connection.
    void setWaitBegins(std::function<void()> begins) { waitBegins_ = std::move(begins); }
    // The clock the waits are measured by: the steady clock, unless a test
    // puts one of its own in its place.
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    void setClock(Clock clock) { clock_ = std::move(clock); }
    // Hears the waits for another connection's lock: true once one has
    // lasted kWaitToldAfter and again every kWaitToldAfter while it lasts;
    // false from waitEnded() after a wait told. Called from the busy wait
    // itself: it must not use this connection.
    void setWaitNotice(std::function<void(bool waiting)> notice) { waitNotice_ = std::move(notice); }
    static constexpr std::chrono::milliseconds kWaitToldAfter{250};
    // The operation that may have waited is over: a wait told is told ended.
    void waitEnded();
    // Runs statements without results; returns an SQLite result code.
    int exec(const std::string& sql);
    // Sets a pragma and reads it back: true when it now reads `expected`
    // (compared without regard to case), so a setting SQLite ignored is
    // known.
    bool setPragma(const std::string& name, const std::string& value, const std::string& expected);
    std::string lastError() const;

private:
    static int busyWait(void* self, int count);
    std::chrono::steady_clock::time_point now() const { return clock_ ? clock_() : std::chrono::steady_clock::now(); }
    sqlite3* db_ = nullptr;
    std::chrono::milliseconds busyTimeout_{0};
    Clock clock_;
    std::chrono::steady_clock::time_point busySince_;   // the first try of the statement waiting
    std::function<void(bool waiting)> waitNotice_;
    std::function<void()> waitBegins_;
    std::optional<std::chrono::steady_clock::time_point> waitTold_;   // when a wait was last told
};

// Tells the end of the connection's wait, if one was told, as it leaves
// scope: around an operation that may wait for another connection's lock.
class WaitScope {
public:
    explicit WaitScope(Connection& c) : c_(c) {}
    ~WaitScope() { c_.waitEnded(); }
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;

private:
    Connection& c_;
};

// True for the result codes of a damaged database file.
bool isDamaged(int rc);

// "name" with inner double quotes doubled: safe as an SQL identifier.
std::string quoteIdentifier(std::string_view name);

} // namespace ludramek::sqlite
