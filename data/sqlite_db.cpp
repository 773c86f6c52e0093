#include "data/sqlite_db.h"
#include <cctype>
#include <mutex>
#include <thread>

namespace ludramek::sqlite {

Stmt::Stmt(sqlite3* db, std::string_view sql) {
    rc_ = sqlite3_prepare_v3(db, sql.data(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &st_, nullptr);
    if (rc_ != SQLITE_OK) {
        sqlite3_finalize(st_);
        st_ = nullptr;
    }
}

Stmt::~Stmt() { sqlite3_finalize(st_); }

Stmt& Stmt::operator=(Stmt&& o) noexcept {
    if (this != &o) {
        sqlite3_finalize(st_);
        st_ = o.st_;
        rc_ = o.rc_;
        o.st_ = nullptr;
    }
    return *this;
}

namespace {

// A zero-length blob, not NULL, for an empty key.
const char* blobBytes(std::string_view blob) {
    static const char kEmpty = 0;
    return blob.empty() ? &kEmpty : blob.data();
}

} // namespace

Stmt& Stmt::bind(int i, std::string_view blob) {
    sqlite3_bind_blob(st_, i, blobBytes(blob), int(blob.size()), SQLITE_TRANSIENT);
    return *this;
}

Stmt& Stmt::bindInPlace(int i, std::string_view blob) {
    sqlite3_bind_blob(st_, i, blobBytes(blob), int(blob.size()), SQLITE_STATIC);
    return *this;
}

Stmt& Stmt::bindText(int i, std::string_view text) {
    sqlite3_bind_text(st_, i, text.data(), int(text.size()), SQLITE_TRANSIENT);
    return *this;
}

Stmt& Stmt::bind(int i, std::int64_t v) {
    sqlite3_bind_int64(st_, i, v);
    return *this;
}

int Stmt::step() { return sqlite3_step(st_); }

void Stmt::reset() {
    if (!st_) return;
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
}

std::string_view Stmt::blob(int col) const {
    const void* p = sqlite3_column_blob(st_, col);
    int n = sqlite3_column_bytes(st_, col);
    return p ? std::string_view(static_cast<const char*>(p), size_t(n)) : std::string_view{};
}

std::string_view Stmt::text(int col) const {
    const unsigned char* p = sqlite3_column_text(st_, col);
    int n = sqlite3_column_bytes(st_, col);
    return p ? std::string_view(reinterpret_cast<const char*>(p), size_t(n)) : std::string_view{};
}

std::int64_t Stmt::integer(int col) const { return sqlite3_column_int64(st_, col); }

bool Stmt::isNull(int col) const { return sqlite3_column_type(st_, col) == SQLITE_NULL; }

Connection::~Connection() { sqlite3_close_v2(db_); }

namespace {

// SQLite counts every allocation under one process-wide mutex unless told
// not to before it starts; nothing here reads those counts.
void configureOnce() {
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

} // namespace

int Connection::open(const std::filesystem::path& file, OpenFile how, std::chrono::milliseconds busyTimeout) {
    configureOnce();
    const int create = how == OpenFile::CreateWhenMissing ? SQLITE_OPEN_CREATE : 0;
    // A connection is used by one thread at a time (a workstation's screens
    // run on one thread; the journal's checkpoint thread opens its own), so
    // SQLite need not lock it around every call.
    int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | create | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return rc;
    sqlite3_extended_result_codes(db_, 1);
    busyTimeout_ = busyTimeout;
    sqlite3_busy_handler(db_, &Connection::busyWait, this);
    return SQLITE_OK;
}

int Connection::busyWait(void* self, int count) {
    auto* c = static_cast<Connection*>(self);
    const auto now = c->now();
    // SQLite counts the tries of one statement from 0 (every step and every
    // prepare begins the count again): the clock starts at the first and no
    // pause between tries starts it again. (The journal's checkpoints, which
    // wait twice in one call, wait on a connection of their own with a wait
    // of their own: sqlite_checkpoint.h.)
    if (count == 0) {
        c->busySince_ = now;
        if (c->waitBegins_) c->waitBegins_();
    }
    if (now - c->busySince_ >= c->busyTimeout_) return 0;
    // A wait of more than a moment is told, and told again while it lasts.
    if (c->waitNotice_ && now - (c->waitTold_ ? *c->waitTold_ : c->busySince_) >= kWaitToldAfter) {
        c->waitTold_ = now;
        c->waitNotice_(true);
    }
    // 50 µs steps for the first 20 ms, then 1 ms ones.
    std::this_thread::sleep_for(count < 400 ? std::chrono::microseconds(50) : std::chrono::microseconds(1000));
    return 1;
}

void Connection::waitEnded() {
    if (!waitTold_) return;
    waitTold_.reset();
    if (waitNotice_) waitNotice_(false);
}

int Connection::exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }

bool Connection::setPragma(const std::string& name, const std::string& value, const std::string& expected) {
    if (exec("PRAGMA " + name + "=" + value) != SQLITE_OK) return false;
    Stmt q(db_, "PRAGMA " + name);
    if (!q.ok() || q.step() != SQLITE_ROW) return false;
    const std::string_view got = q.text(0);
    if (got.size() != expected.size()) return false;
    for (size_t i = 0; i < got.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(got[i])) != std::tolower(static_cast<unsigned char>(expected[i])))
            return false;
    return true;
}

bool isDamaged(int rc) { return (rc & 0xFF) == SQLITE_CORRUPT || (rc & 0xFF) == SQLITE_NOTADB; }

std::string Connection::lastError() const { return db_ ? sqlite3_errmsg(db_) : "no database"; }

std::string quoteIdentifier(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

} // namespace ludramek::sqlite
