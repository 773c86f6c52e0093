// A thin owner of one PostgreSQL connection (libpq), used by the record-file
// store on a server. Parameters and results travel in binary, so record and
// key bytes go as they are (bytea), never inside SQL text.
#pragma once
#include <libpq-fe.h>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ludramek::pg {

// One statement's result; ok() when the server ran it.
class Result {
public:
    Result() = default;
    explicit Result(PGresult* r) : r_(r, &PQclear) {}
    bool ok() const;
    int rows() const { return r_ ? PQntuples(r_.get()) : 0; }
    std::string_view bytes(int row, int col) const;
    std::int64_t integer(int row, int col) const;   // a bigint column
    bool boolean(int row, int col) const;
    std::string text(int row, int col) const { return std::string(bytes(row, col)); }
    // The SQLSTATE ("23505" for a unique violation), empty when none.
    std::string state() const;
    std::int64_t affected() const;
    // The command tag: "COMMIT", or "ROLLBACK" for a COMMIT of a failed
    // transaction.
    std::string command() const { return r_ ? PQcmdStatus(r_.get()) : ""; }
    PGresult* raw() const { return r_.get(); }

private:
    std::shared_ptr<PGresult> r_;
};

// A parameter: bytes (bytea/text) or a bigint.
struct Param {
    Param(std::string_view b) : bytes(b) {}
    Param(const std::string& b) : bytes(b) {}
    Param(const char* b) : bytes(b) {}
    Param(std::int64_t v);
    std::string_view bytes;
    std::string own;   // a bigint in network order
    bool isInt = false;
};

class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Connects; false when the server cannot be reached (see lastError()).
    // The session compiles no plan (jit off). Over TCP both sides give the
    // other up after 15 s without an answer (keepalive probes and the user
    // timeout), and a connection not made within 5 s is given up, unless
    // `conninfo` sets these itself. A session whose start is to be told
    // (`knownByStart`: sessionId()) asks for it as it is made: the answer
    // comes with its first request, whose statements then go as in
    // pipeline mode (a text of several is split at its semicolons).
    enum class Start { Untold, Told };
    bool connect(const std::string& conninfo, Start knownByStart = Start::Untold);
    // False also once the server told that it ended the session (its
    // last message, a FATAL error, taken in while the connection was idle).
    bool connected() const;
    // connected(), and not ended by the server meanwhile, told without
    // waiting and without sending anything: a server that restarts, or an
    // administrator, ends an idle connection by sending its last message
    // and closing it, and both wait on the socket until read. The session
    // counts as ended from that message on, not only from the socket's
    // end: a server ends a session's holds after it sent the message and
    // before the socket closes. A connection whose end has not reached this
    // machine (a cut network) still stands here; its next request finds it
    // gone.
    bool standing();
    // The server process of the session (the pid the server's views of
    // sessions and locks name it by); 0 when not connected.
    int backendPid() const { return c_ ? PQbackendPID(c_) : 0; }
    // The same of the last session made, also once it went away (0 none).
    int lastBackendPid() const { return lastPid_; }
    // The last session made, also once it went away, as the server's views
    // of sessions know it: "pid:start", its process and the time it began
    // (microseconds since 1970, as the server tells it with the session's
    // first answers: asked as it is made, answered with its first request);
    // "pid" alone until that answer came, "" none. The process number alone
    // may be given to another session once this one ended.
    std::string sessionId() const;
    void close();
    // Connects again after the server or the network went away; false when
    // it is still unreachable.
    bool reconnect();
    // Runs statements without parameters (text results).
    Result exec(const std::string& sql);
    // Runs one statement with binary parameters and results, prepared once
    // per connection.
    Result run(const std::string& sql, const std::vector<Param>& params);
    // What a request that may wait on the server (for a lock) does while
    // its answer has not come: `tick` every `every`, sending nothing.
    struct Waiting {
        std::chrono::milliseconds every{0};
        std::function<void()> tick;
    };
    // Runs `sql`, then `then` (no parameters), in one round trip: the
    // first's result, and the second's in `thenResult`.
    Result runThen(const std::string& sql, const std::vector<Param>& params, const std::string& then,
                   Result& thenResult);
    // run(), ticking as `waiting` says until the answer comes.
    Result run(const std::string& sql, const std::vector<Param>& params, const Waiting& waiting);
    // How long a statement of the session waits for a lock before the
    // server fails it (lock_timeout, SQLSTATE 55P03): set now (sent without
    // waiting) and on every connection made from now on. Zero: no bound.
    void setLockTimeout(std::chrono::milliseconds bound);
    // Sends statements (as run() and exec() would run them) without waiting
    // for their answers: they reach the server at once and run in order, and
    // their answers are taken in with the next request that waits (run(),
    // exec() or settle()), in the same round trip. A statement sent after
    // one that failed inside a transaction fails as the transaction does.
    // `subject` names what the statement changes (a record file), for
    // lateFailureSubject().
    // With `into`, the statement's result goes there when its answer is
    // taken in, a failure included (and is not told with the next request).
    void send(const std::string& sql, const std::vector<Param>& params, std::string_view subject = {},
              Result* into = nullptr);
    // `opens` names what the statements begin (a unit of work, "" none):
    // the server lost by the time the request that takes in their answers
    // hears of it is told under that name, whatever they answered, for the
    // statements sent after them in that round trip are part of what they
    // begin (lateFailureSubject()).
    void sendText(const std::string& sql, std::string_view opens = {});
    // Takes in the answers of the statements sent; false when one of them
    // failed since the last settle() (lastError() then tells the first).
    bool settle();
    // A group of statements sent without waiting whose outcome its sender
    // takes in itself (collectClaimed()), when it needs it before the next
    // request: sent as send() and sendText() send them, with `subject` for
    // what a later request tells of their failure when nobody collected
    // them before it.
    void sendClaimed(const std::string& sql, const std::vector<Param>& params, std::string_view subject);
    void sendTextClaimed(const std::string& sql, std::string_view subject);
    // Takes in the answers of every statement sent, ticking as `waiting`
    // says while they have not come: the first claimed one that failed (its
    // refusal is still the connection's lastRefusal()), an answered result
    // when none did. A failure of a statement not claimed is told with the
    // next request, as awaitSent() leaves it.
    Result collectClaimed(const Waiting& waiting);
    // Moves each time the answers of the statements sent are taken in:
    // statements sent when it read n have been answered once it reads more.
    std::uint64_t answersTaken() const { return answersTaken_; }
    // Waits until the server has run the statements sent, taking in their
    // answers; a failure among them is told as if it came in with the next
    // request that waits (lateFailureSubject(), firstLateFailure(),
    // settle()).
    void awaitSent();
    // The SQLSTATE of the first statement sent that failed since the last
    // settle() ("" when none did).
    const std::string& sentFailureState() const { return sentState_; }
    // The subject of the statement sent earlier that met the lost server or
    // the refusal a later request was the first to hear of: the first whose
    // failure came in with the last request that waited (with the server
    // lost on the way, what a statement of that round trip began: see
    // sendText()); with the server `lost` (whatever this connection has
    // noticed of it so far), the first whose answer has not come; else the
    // first that could not be sent. "" when none failed (or the one that did
    // named none).
    std::string lateFailureSubject(bool lost) const;
    // The first statement sent without waiting whose failure came in with
    // the last request that waited: its subject and SQLSTATE (both "" when
    // none failed).
    struct Failure {
        std::string subject, state;
    };
    const Failure& firstLateFailure() const { return lateFirst_; }
    // The last refusal the server sent on this connection: the SQLSTATE of
    // the statement it refused ("42501" for a privilege its user lacks; of
    // statements answered together the first refused, those after it
    // failing as its transaction does); "" none since it was made (again).
    // `order` places it among the refusals of every connection of the
    // process (a later one is larger).
    struct Refusal {
        std::string state;
        std::uint64_t order = 0;
    };
    const Refusal& lastRefusal() const { return refusal_; }
    // The first statement sent without waiting with a subject (a change of
    // a record file) that failed since forgetFailedChange(), whichever
    // request heard of it: what undid a transaction whose later statements
    // only failed with it.
    const Failure& firstFailedChange() const { return failedChange_; }
    void forgetFailedChange() { failedChange_ = {}; }
    std::string lastError() const;
    PGconn* get() const { return c_; }
    // Every request this connection sends and waits the answer of (a
    // statement, a prepare, a connection made or made again) adds one to `tally`,
    // which several connections may share.
    using Tally = std::shared_ptr<std::atomic<std::uint64_t>>;
    void countInto(Tally tally) { tally_ = std::move(tally); }

private:
    void counted() {
        if (tally_) ++*tally_;
    }
    // Pipeline mode: what the server will answer, in order.
    enum class Answer { Statement, Sync };
    bool enterPipeline();
    // Takes in every answer expected; the last statement's result is `last`.
    // A failure among them is told as this request's (answered()) unless
    // `keepForNext`.
    void takeAnswers(Result* last, bool keepForNext = false, const Waiting* waiting = nullptr,
                     Result* claimedFailure = nullptr);
    // Until the next answer can be taken without blocking, ticking.
    void awaitAnswer(const Waiting& waiting);
    void noteSentFailure(const Result& r, std::string_view subject = {});
    // A request waits: what failed of the statements sent before it is
    // told by lateFailureSubject() until the next one.
    void answered() {
        lateSubject_ = std::exchange(failedSubject_, {});
        lateFirst_ = std::exchange(first_, {});
    }
    // A connection made (again): no statement of the one before is told.
    void forgetFailures() {
        failedSubject_.clear();
        lateSubject_.clear();
        first_ = lateFirst_ = failedChange_ = {};
        refusal_ = {};
    }
    // The server refused a statement: `r` its answer.
    void refused(const Result& r);
    Refusal refusal_;
    struct Expected {
        Answer kind;
        std::string preparing;   // the statement a prepare makes ("" for others)
        std::string subject;     // what the statement changes (send()) or begins (sendText())
        bool opens = false;      // sendText()'s: a loss heard with its answer is its subject's
        bool claimed = false;    // its sender takes in its outcome (sendClaimed())
        Result* into = nullptr;  // where its result goes (runThen())
    };
    std::vector<Expected> expected_;
    bool sentFailed_ = false;
    std::string sentError_, sentState_;
    std::string failedSubject_;   // of the first statement sent that failed since the last request waited
    std::string lateSubject_;     // of the first one whose failure came in with the last request
    Failure first_, lateFirst_;   // the first that failed (any subject) since, and with, the last request
    Failure failedChange_;        // see firstFailedChange()
    Tally tally_;
    PGconn* c_ = nullptr;
    std::string conninfo_;
    std::chrono::milliseconds lockTimeout_{0};
    std::uint64_t answersTaken_ = 0;
    std::unordered_map<std::string, std::string> prepared_;   // sql -> statement name
    // The server said it ended the session (a FATAL error while idle).
    bool ended_ = false;
    int lastPid_ = 0;
    Result started_;   // the session's start, asked as it was made
    Start start_ = Start::Untold;
    static void heard(void* self, const PGresult* message);
};

} // namespace ludramek::pg
