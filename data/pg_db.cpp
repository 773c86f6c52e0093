#include "data/pg_db.h"

#include <arpa/inet.h>
#include <poll.h>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>

namespace ludramek::pg {

namespace {

std::uint64_t fromNetwork(const char* p) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | std::uint8_t(p[i]);
    return v;
}

// The statements of a text of several (the store's own: no ';' inside a
// literal), as pipeline mode runs them one by one.
std::vector<std::string> statementsOf(const std::string& sql) {
    std::vector<std::string> out;
    size_t from = 0;
    while (from < sql.size()) {
        size_t end = sql.find(';', from);
        if (end == std::string::npos) end = sql.size();
        const size_t first = sql.find_first_not_of(' ', from);
        if (first < end) out.push_back(sql.substr(first, end - first));
        from = end + 1;
    }
    return out;
}

// Parameters as libpq takes them, all in binary.
struct Binary {
    explicit Binary(const std::vector<Param>& params) {
        for (const Param& p : params) {
            // A null pointer would send SQL NULL, not an empty value.
            values.push_back(p.isInt ? p.own.data() : p.bytes.data() ? p.bytes.data() : "");
            lengths.push_back(int(p.isInt ? p.own.size() : p.bytes.size()));
            formats.push_back(1);
        }
    }
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
};

// A peer that falls silent (its machine lost its power, its cable or its
// Wi-Fi: its connections are never closed) is given up after 15 s without
// a word from it, on both sides: a workstation's step then fails and says
// so, and the server ends the workstation's sessions, which lets its holds
// go. On a connection that waits for nothing, keepalive probes ask the
// peer after 5 s of silence and every 2 s after; the connection ends once
// 15 s have passed without an answer, to the probes or to the data sent
// (TCP_USER_TIMEOUT; where that is missing, at the fifth probe unanswered,
// again 15 s). A drop of a few seconds loses a probe or two, or delays a
// request's resending, and costs nothing. A connection that cannot be made
// is given up after 5 s: a step that finds its connections gone tries to
// make them again, and a server that stays silent then costs it 5 s a
// connection, not the minutes the system's own retries last. A connection
// through a unix socket ignores all of them.
constexpr const char* kSilenceIdle = "5";
constexpr const char* kSilenceInterval = "2";
constexpr const char* kSilenceProbes = "5";
constexpr const char* kSilenceMs = "15000";
constexpr const char* kConnectSeconds = "5";

// The session options: the server's side of the settings above, then
// those `conninfo` gives (else the environment's), which keep their say
// over them, and JIT compilation off: the store's statements are short,
// and compiling one's plan costs more than running it (half a second for a
// move of a few thousand records whose estimate the server cannot tell).
std::string sessionOptions(const std::string& conninfo, std::chrono::milliseconds lockTimeout) {
    std::string options;
    if (const char* env = std::getenv("PGOPTIONS")) options = env;
    if (PQconninfoOption* parsed = PQconninfoParse(conninfo.c_str(), nullptr)) {
        for (PQconninfoOption* o = parsed; o->keyword; ++o)
            if (std::strcmp(o->keyword, "options") == 0 && o->val) options = o->val;
        PQconninfoFree(parsed);
    }
    const std::string bound = lockTimeout.count() > 0 ? " -c lock_timeout=" + std::to_string(lockTimeout.count()) : "";
    return std::string("-c tcp_keepalives_idle=") + kSilenceIdle + " -c tcp_keepalives_interval=" + kSilenceInterval +
           " -c tcp_keepalives_count=" + kSilenceProbes + " -c tcp_user_timeout=" + kSilenceMs + bound + " " + options +
           " -c jit=off";
}

// Statements sent and not yet answered, at most: their answers wait in the
// socket, and a server whose answers nobody reads stops reading requests.
constexpr size_t kMostUnanswered = 512;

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

bool Connection::connect(const std::string& conninfo, Start knownByStart) {
    conninfo_ = conninfo;
    start_ = knownByStart;
    if (c_) PQfinish(c_);
    prepared_.clear();
    expected_.clear();
    forgetFailures();
    counted();
    const std::string options = sessionOptions(conninfo, lockTimeout_);
    // The workstation's side of finding a silent server; what `conninfo`
    // (expanded in dbname's place) says of them comes after, and holds, as
    // does the environment's connection timeout (an empty value asks it).
    const char* keywords[] = {"keepalives",       "keepalives_idle", "keepalives_interval", "keepalives_count",
                              "tcp_user_timeout", "connect_timeout", "dbname",              "options",
                              nullptr};
    const char* values[] = {"1",
                            kSilenceIdle,
                            kSilenceInterval,
                            kSilenceProbes,
                            kSilenceMs,
                            std::getenv("PGCONNECT_TIMEOUT") ? "" : kConnectSeconds,
                            conninfo.c_str(),
                            options.c_str(),
                            nullptr};
    ended_ = false;
    c_ = PQconnectdbParams(keywords, values, 1);
    if (!connected()) return false;
    lastPid_ = backendPid();
    PQsetNoticeReceiver(c_, &Connection::heard, this);
    started_ = {};
    if (start_ == Start::Told)
        send("SELECT (extract(epoch FROM backend_start) * 1000000)::bigint::text FROM pg_stat_activity "
             "WHERE pid = pg_backend_pid()",
             {}, {}, &started_);
    return true;
}

std::string Connection::sessionId() const {
    if (!lastPid_) return {};
    if (!started_.ok() || started_.rows() != 1) return std::to_string(lastPid_);
    return std::to_string(lastPid_) + ":" + started_.text(0, 0);
}

// Notices (an existing schema, a dropped table that was not there) are no
// concern of the screens. A FATAL error the server sends while no request
// waits comes here too (libpq hands an idle connection's error to the
// notice receiver): the server ends the session after it, whatever its
// cause (an administrator, a shutdown, a crash).
void Connection::heard(void* self, const PGresult* message) {
    const char* severity = PQresultErrorField(message, PG_DIAG_SEVERITY_NONLOCALIZED);
    if (severity && (std::strcmp(severity, "FATAL") == 0 || std::strcmp(severity, "PANIC") == 0))
        static_cast<Connection*>(self)->ended_ = true;
}

void Connection::close() {
    if (c_) PQfinish(c_);
    c_ = nullptr;
    prepared_.clear();
    expected_.clear();
    forgetFailures();
}

bool Connection::connected() const { return c_ && !ended_ && PQstatus(c_) == CONNECTION_OK; }

bool Connection::standing() {
    // What waits is taken in (an answer still to come stays libpq's to
    // hand out); libpq finds the end of file at the read after the one that
    // took the last message in. With no answer to come, what came is read
    // as well (PQisBusy), which hands the server's last message to heard().
    // A few reads at most: a connection that keeps receiving (notices) is
    // standing.
    for (int reads = 0; reads < 4 && connected(); ++reads) {
        pollfd socket{PQsocket(c_), POLLIN, 0};
        if (::poll(&socket, 1, 0) != 1) return true;
        if (PQconsumeInput(c_) != 1) return false;
        if (expected_.empty()) PQisBusy(c_);
    }
    return connected();
}

bool Connection::reconnect() { return connect(conninfo_, start_); }

Result Connection::exec(const std::string& sql) {
    if (!c_) return {};
    if (!expected_.empty()) {   // one round trip for the statements sent and this one
        sendText(sql);
        Result last;
        takeAnswers(&last);
        return last;
    }
    // A send refused before anything went leaves pipeline mode on.
    if (PQpipelineStatus(c_) != PQ_PIPELINE_OFF) PQexitPipelineMode(c_);
    answered();
    counted();
    Result r(PQexec(c_, sql.c_str()));
    if (!r.ok()) refused(r);
    return r;
}

Result Connection::run(const std::string& sql, const std::vector<Param>& params) {
    if (!c_) return {};
    // A statement not prepared yet is prepared in the same round trip.
    if (!expected_.empty() || !prepared_.count(sql)) {
        send(sql, params);
        Result last;
        takeAnswers(&last);
        return last;
    }
    if (PQpipelineStatus(c_) != PQ_PIPELINE_OFF) PQexitPipelineMode(c_);
    answered();
    auto it = prepared_.find(sql);
    if (it == prepared_.end()) {
        const std::string name = "s" + std::to_string(prepared_.size());
        counted();
        Result r(PQprepare(c_, name.c_str(), sql.c_str(), 0, nullptr));
        if (!r.ok()) {
            refused(r);
            return r;
        }
        it = prepared_.emplace(sql, name).first;
    }
    const Binary b(params);
    counted();
    Result r(PQexecPrepared(c_, it->second.c_str(), int(params.size()), b.values.data(), b.lengths.data(),
                            b.formats.data(), 1));
    if (!r.ok()) refused(r);
    return r;
}

Result Connection::runThen(const std::string& sql, const std::vector<Param>& params, const std::string& then,
                           Result& thenResult) {
    if (!c_) return {};
    Result first;
    send(sql, params, {}, &first);
    send(then, {});
    takeAnswers(&thenResult);
    return first;
}

Result Connection::run(const std::string& sql, const std::vector<Param>& params, const Waiting& waiting) {
    if (!c_) return {};
    if (!waiting.tick) return run(sql, params);
    send(sql, params);
    Result last;
    takeAnswers(&last, false, &waiting);
    return last;
}

void Connection::setLockTimeout(std::chrono::milliseconds bound) {
    lockTimeout_ = bound;
    if (connected()) sendText("SET lock_timeout = " + std::to_string(bound.count()));
}

void Connection::awaitAnswer(const Waiting& waiting) {
    while (connected() && PQisBusy(c_)) {
        pollfd socket{PQsocket(c_), POLLIN, 0};
        const int ready = ::poll(&socket, 1, int(waiting.every.count()));
        if (ready == 0) waiting.tick();
        else if (ready > 0 && PQconsumeInput(c_) != 1) return;   // gone: the answer says so
    }
}

void Connection::refused(const Result& r) {
    static std::atomic<std::uint64_t> refusals{0};
    refusal_ = {r.state(), ++refusals};
}

bool Connection::enterPipeline() {
    if (expected_.size() >= kMostUnanswered) settle();
    if (PQpipelineStatus(c_) != PQ_PIPELINE_OFF || PQenterPipelineMode(c_) == 1) return true;
    sentFailed_ = true;
    sentError_ = lastError();
    return false;
}

void Connection::send(const std::string& sql, const std::vector<Param>& params, std::string_view subject,
                      Result* into) {
    if (!c_ || !enterPipeline()) return;
    auto it = prepared_.find(sql);
    if (it == prepared_.end()) {
        const std::string name = "s" + std::to_string(prepared_.size());
        if (PQsendPrepare(c_, name.c_str(), sql.c_str(), 0, nullptr) != 1) return noteSentFailure({}, subject);
        it = prepared_.emplace(sql, name).first;
        expected_.push_back({Answer::Statement, sql, std::string(subject)});
    }
    const Binary b(params);
    if (PQsendQueryPrepared(c_, it->second.c_str(), int(params.size()), b.values.data(), b.lengths.data(),
                            b.formats.data(), 1) != 1)
        return noteSentFailure({}, subject);
    expected_.push_back({Answer::Statement, {}, std::string(subject)});
    expected_.back().into = into;
    // The sync sends what is buffered: the server runs it now.
    if (PQpipelineSync(c_) != 1) return noteSentFailure({}, subject);
    expected_.push_back({Answer::Sync, {}});
    PQconsumeInput(c_);
}

void Connection::sendClaimed(const std::string& sql, const std::vector<Param>& params, std::string_view subject) {
    const size_t from = expected_.size();
    send(sql, params, subject);
    for (size_t i = from; i < expected_.size(); ++i) expected_[i].claimed = true;
}

void Connection::sendTextClaimed(const std::string& sql, std::string_view subject) {
    const size_t from = expected_.size();
    sendText(sql);
    for (size_t i = from; i < expected_.size(); ++i) {
        expected_[i].claimed = true;
        expected_[i].subject = subject;
    }
}

Result Connection::collectClaimed(const Waiting& waiting) {
    Result failed;
    if (!c_) return {};
    if (expected_.empty()) return Result(PQmakeEmptyPGresult(nullptr, PGRES_COMMAND_OK));
    takeAnswers(nullptr, true, waiting.tick ? &waiting : nullptr, &failed);
    if (failed.raw()) return failed;
    return Result(PQmakeEmptyPGresult(nullptr, PGRES_COMMAND_OK));
}

void Connection::sendText(const std::string& sql, std::string_view opens) {
    if (!c_ || !enterPipeline()) return;
    for (const std::string& one : statementsOf(sql)) {
        if (PQsendQueryParams(c_, one.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0) != 1)
            return noteSentFailure({}, opens);
        expected_.push_back({Answer::Statement, {}, std::string(opens), !opens.empty()});
    }
    if (PQpipelineSync(c_) != 1) return noteSentFailure({}, opens);
    expected_.push_back({Answer::Sync, {}});
    PQconsumeInput(c_);
}

bool Connection::settle() {
    if (c_ && !expected_.empty()) takeAnswers(nullptr);
    else answered();
    const bool fine = !sentFailed_;
    sentFailed_ = false;
    sentError_.clear();
    sentState_.clear();
    return fine;
}

void Connection::noteSentFailure(const Result& r, std::string_view subject) {
    if (failedSubject_.empty()) failedSubject_ = subject;
    const Failure failure{std::string(subject), r.state().empty() ? "?" : r.state()};
    if (first_.state.empty() && first_.subject.empty()) first_ = failure;
    if (failedChange_.subject.empty() && !subject.empty()) failedChange_ = failure;
    if (sentFailed_) return;
    sentFailed_ = true;
    sentState_ = r.state();
    const char* why = r.raw() ? PQresultErrorMessage(r.raw()) : nullptr;
    sentError_ = why && *why ? why : PQerrorMessage(c_);
}

void Connection::awaitSent() {
    if (c_ && !expected_.empty()) takeAnswers(nullptr, true);
}

void Connection::takeAnswers(Result* last, bool keepForNext, const Waiting* waiting, Result* claimedFailure) {
    counted();
    ++answersTaken_;
    size_t lastStatement = expected_.size();
    for (size_t i = 0; i < expected_.size(); ++i)
        if (expected_[i].kind == Answer::Statement) lastStatement = i;
    bool refusedHere = false, ownPrepareFailed = false;
    for (size_t i = 0; i < expected_.size(); ++i) {
        if (expected_[i].kind == Answer::Sync) {
            Result(PQgetResult(c_));
            continue;
        }
        Result r;
        if (waiting) awaitAnswer(*waiting);
        while (PGresult* p = PQgetResult(c_)) r = Result(p);
        // The first refused is the cause: those after it fail as its
        // transaction does.
        if (!r.ok() && !refusedHere) {
            refused(r);
            refusedHere = true;
        }
        if (expected_[i].into) {
            // The caller takes this one's outcome as it takes the request's.
            *expected_[i].into = r;
        } else if (i == lastStatement && last) {
            if (!ownPrepareFailed) *last = r;
        } else if (!r.ok() && last && i + 1 == lastStatement && !expected_[i].preparing.empty()) {
            // The request's own statement could not be prepared: its failure is the request's.
            *last = r;
            ownPrepareFailed = true;
            prepared_.erase(expected_[i].preparing);
        } else if (!r.ok() && expected_[i].claimed && claimedFailure) {
            if (!claimedFailure->raw()) *claimedFailure = r;
            if (!expected_[i].preparing.empty()) prepared_.erase(expected_[i].preparing);
        } else if (!r.ok()) {
            noteSentFailure(r, expected_[i].subject);
            if (!expected_[i].preparing.empty()) prepared_.erase(expected_[i].preparing);
        }
    }
    // Whether the server answered a statement that opens what follows (the
    // begin of a unit) before it went is timing only: the loss is told as
    // what that statement opened.
    if (!connected())
        for (const Expected& e : expected_)
            if (e.opens) {
                failedSubject_ = e.subject;
                break;
            }
    expected_.clear();
    PQexitPipelineMode(c_);
    if (!keepForNext) answered();
}

std::string Connection::lateFailureSubject(bool lost) const {
    if (!lateSubject_.empty()) return lateSubject_;
    // The statements sent and not answered went before any that could not
    // be sent.
    if (lost)
        for (const Expected& e : expected_)
            if (!e.subject.empty()) return e.subject;
    return failedSubject_;
}

std::string Connection::lastError() const {
    if (!c_) return "sin conexión";
    if (sentFailed_ && !sentError_.empty()) {
        std::string e = sentError_;
        while (!e.empty() && (e.back() == '\n' || e.back() == ' ')) e.pop_back();
        return e;
    }
    std::string e = PQerrorMessage(c_);
    while (!e.empty() && (e.back() == '\n' || e.back() == ' ')) e.pop_back();
    return e;
}

} // namespace ludramek::pg
