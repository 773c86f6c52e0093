#include "data/pg_db.h"

#include <arpa/inet.h>
#include <cstring>

namespace ludramek::pg {

namespace {

std::uint64_t fromNetwork(const char* p) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | std::uint8_t(p[i]);
    return v;
}

// Notices (an existing schema, a dropped table that was not there) are no
// concern of the screens.
void quiet(void*, const char*) {}

} // namespace

bool Result::ok() const {
    if (!r_) return false;
    const auto st = PQresultStatus(r_.get());
    return st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
}

std::string_view Result::bytes(int row, int col) const {
    return {PQgetvalue(r_.get(), row, col), size_t(PQgetlength(r_.get(), row, col))};
}

std::int64_t Result::integer(int row, int col) const {
    const auto b = bytes(row, col);
    if (PQfformat(r_.get(), col) == 0) return std::stoll(std::string(b));
    if (b.size() == 8) return std::int64_t(fromNetwork(b.data()));
    if (b.size() == 4) return std::int32_t(ntohl(*reinterpret_cast<const std::uint32_t*>(b.data())));
    return 0;
}

bool Result::boolean(int row, int col) const {
    const auto b = bytes(row, col);
    return !b.empty() && (b[0] == 1 || b[0] == 't');
}

std::string Result::state() const {
    if (!r_) return {};
    const char* s = PQresultErrorField(r_.get(), PG_DIAG_SQLSTATE);
    return s ? s : "";
}

std::int64_t Result::affected() const {
    const char* n = r_ ? PQcmdTuples(r_.get()) : nullptr;
    return n && *n ? std::stoll(n) : 0;
}

Param::Param(std::int64_t v) : isInt(true) {
    own.resize(8);
    const auto u = std::uint64_t(v);
    for (int i = 0; i < 8; ++i) own[size_t(i)] = char(u >> (56 - 8 * i));
    bytes = own;
}

Connection::~Connection() { close(); }

bool Connection::connect(const std::string& conninfo) {
    conninfo_ = conninfo;
    if (c_) PQfinish(c_);
    prepared_.clear();
    counted();
    c_ = PQconnectdb(conninfo.c_str());
    if (!connected()) return false;
    PQsetNoticeProcessor(c_, &quiet, nullptr);
    return true;
}

void Connection::close() {
    if (c_) PQfinish(c_);
    c_ = nullptr;
    prepared_.clear();
}

bool Connection::connected() const { return c_ && PQstatus(c_) == CONNECTION_OK; }

bool Connection::reconnect() {
    if (!c_) return connect(conninfo_);
    counted();
    PQreset(c_);
    prepared_.clear();
    return connected();
}

Result Connection::exec(const std::string& sql) {
    if (!c_) return {};
    counted();
    return Result(PQexec(c_, sql.c_str()));
}

Result Connection::run(const std::string& sql, const std::vector<Param>& params) {
    if (!c_) return {};
    auto it = prepared_.find(sql);
    if (it == prepared_.end()) {
        const std::string name = "s" + std::to_string(prepared_.size());
        counted();
        Result r(PQprepare(c_, name.c_str(), sql.c_str(), 0, nullptr));
        if (!r.ok()) return r;
        it = prepared_.emplace(sql, name).first;
    }
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
    for (const Param& p : params) {
        // A null pointer would send SQL NULL, not an empty value.
        values.push_back(p.isInt ? p.own.data() : p.bytes.data() ? p.bytes.data() : "");
        lengths.push_back(int(p.isInt ? p.own.size() : p.bytes.size()));
        formats.push_back(1);
    }
    counted();
    return Result(PQexecPrepared(c_, it->second.c_str(), int(params.size()), values.data(), lengths.data(),
                                 formats.data(), 1));
}

std::string Connection::lastError() const {
    if (!c_) return "sin conexión";
    std::string e = PQerrorMessage(c_);
    while (!e.empty() && (e.back() == '\n' || e.back() == ' ')) e.pop_back();
    return e;
}

} // namespace ludramek::pg
