// A thin owner of one PostgreSQL connection (libpq), used by the record-file
// store on a server. Parameters and results travel in binary, so record and
// key bytes go as they are (bytea), never inside SQL text.
#pragma once
#include <libpq-fe.h>
#include <atomic>
#include <cstdint>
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
    // `conninfo` sets these itself.
    bool connect(const std::string& conninfo);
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
    void close();
    // Connects again after the server or the network went away; false when
    // it is still unreachable.
    bool reconnect();
    // Runs statements without parameters (text results).
    Result exec(const std::string& sql);
    // Runs one statement with binary parameters and results, prepared once
    // per connection: its first run sends the prepare with it, in the same
    // round trip (a prepare the server refuses is then the answer).
    Result run(const std::string& sql, const std::vector<Param>& params);
    // Sends statements (as run() and exec() would run them) without waiting
    // for their answers: they reach the server at once and run in order, and
    // their answers are taken in with the next request that waits (run(),
    // exec() or settle()), in the same round trip. A statement sent after
    // one that failed inside a transaction fails as the transaction does.
    // `subject` names what the statement changes (a record file), for
    // lateFailureSubject().
    void send(const std::string& sql, const std::vector<Param>& params, std::string_view subject = {});
    // `opens` names what the statements begin (a unit of work, "" none):
    // the server lost by the time the request that takes in their answers
    // hears of it is told under that name, whatever they answered, for the
    // statements sent after them in that round trip are part of what they
    // begin (lateFailureSubject()).
    void sendText(const std::string& sql, std::string_view opens = {});
    // Takes in the answers of the statements sent; false when one of them
    // failed since the last settle() (lastError() then tells the first).
    bool settle();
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
    // statement with its prepare, a connection made or made again) adds one to `tally`,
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
    // run() of a statement not prepared yet on this connection.
    Result prepareAndRun(const std::string& sql, const std::vector<Param>& params);
    // Takes in every answer expected; the last statement's result is `last`.
    // A failure among them is told as this request's (answered()) unless
    // `keepForNext`.
    void takeAnswers(Result* last, bool keepForNext = false);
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
    std::unordered_map<std::string, std::string> prepared_;   // sql -> statement name
    // The server said it ended the session (a FATAL error while idle).
    bool ended_ = false;
    int lastPid_ = 0;
    static void heard(void* self, const PGresult* message);
};

} // namespace ludramek::pg
