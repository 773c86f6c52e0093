// Units of work of both stores (internal to data/): the nesting on one
// database connection, and the unit handed out by Store::begin().
#pragma once
#include "data/store.h"
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ludramek {

// An operation waits this long for another workstation's unit of work
// before it fails (Store::setBusyWait), and the screen says this while it
// waits (Store::setWaitNotice).
inline constexpr std::chrono::milliseconds kBusyWait{20000};
inline constexpr const char* kBusyWaitWords = "Esperando la carpeta de datos, ocupada por otra estación...";

// The statements that begin a transaction and set how its commit lands
// (Durability, store.h).
struct WorkSql {
    std::string begin;           // begins a transaction whose commit is Fast
    std::string beginSynced;     // begins one whose commit is Synced
    std::string raiseToSynced;   // makes the open transaction's commit Synced; "" when the database cannot
    std::string afterSynced;     // puts the connection back after a Synced transaction ended ("" none)
};

// The units of work of one database connection: the outermost is a
// transaction begun with `sql`, inner ones savepoints "w1", "w2" ...
// `exec` runs one statement and answers whether the database ran it (for
// "COMMIT": whether the transaction landed); `send` (exec unless given)
// sends one whose answer may come with the next statement that waits: the
// begin of a unit, a savepoint, a rollback, and the release of a unit whose
// changes answered at once (a failure among them fails what follows). `changed` is told whenever
// what the connection's reads see may have changed (a unit rolled back or
// committed, a change made with atomically()). A Synced unit inside a Fast
// transaction the database cannot raise has `syncAfterCommit` flush the
// journal once the transaction committed.
class WorkNesting {
public:
    using Exec = std::function<bool(const std::string& sql)>;
    WorkNesting(WorkSql sql, Exec exec, std::function<void()> changed, std::function<bool()> syncAfterCommit = {},
                Exec send = {})
        : sql_(std::move(sql)), exec_(std::move(exec)), send_(send ? std::move(send) : exec_),
          changed_(std::move(changed)), syncAfterCommit_(std::move(syncAfterCommit)) {}

    int depth() const { return depth_; }
    // How the changes of the innermost open unit answer (Answers, store.h).
    bool answersAtCommit() const { return !atCommit_.empty() && atCommit_.back(); }
    bool begin(Durability durability = Durability::Fast, Answers answers = Answers::AtOnce) {
        const bool synced = durability == Durability::Synced;
        if (depth_ == 0) {
            synced_ = synced;
            if (!send_(synced ? sql_.beginSynced : sql_.begin)) {
                ended();
                return false;
            }
        } else {
            if (!send_("SAVEPOINT " + savepoint(depth_))) return false;
            if (synced && !synced_) {
                if (sql_.raiseToSynced.empty()) syncLate_ = true;
                else synced_ = send_(sql_.raiseToSynced);
            }
        }
        ++depth_;
        atCommit_.push_back(answers == Answers::AtCommit);
        return true;
    }
    // True when the open transaction's commit is to be flushed after it
    // landed (a Synced unit inside a Fast transaction the database could
    // not raise).
    bool syncsLate() const { return syncLate_; }
    // False when the unit did not land (then none of it did).
    bool commit() {
        if (depth_ == 0) return false;
        --depth_;
        const bool answersLate = atCommit_.back();
        atCommit_.pop_back();
        // A unit whose changes answer at commit learns here whether they landed.
        if (depth_ > 0) return (answersLate ? exec_ : send_)("RELEASE " + savepoint(depth_));
        const bool done = exec_("COMMIT");
        if (!done) exec_("ROLLBACK");
        // The changes have landed either way; a flush that fails is a
        // failing disk, which the next write finds.
        else if (syncLate_ && syncAfterCommit_) syncAfterCommit_();
        ended();
        changed_();
        return done;
    }
    void rollback() {
        if (depth_ == 0) return;
        --depth_;
        atCommit_.pop_back();
        send_(depth_ > 0 ? "ROLLBACK TO " + savepoint(depth_) + "; RELEASE " + savepoint(depth_) : "ROLLBACK");
        if (depth_ == 0) ended();
        changed_();
    }
    // Runs `fn` inside a transaction of its own, or a savepoint inside a unit
    // of work, and keeps its changes when it returns true.
    template <class Fn> bool atomically(Fn fn) {
        const bool own = depth_ == 0;
        if (!exec_(own ? sql_.begin : "SAVEPOINT ddl")) return false;
        changed_();
        const bool done = fn() && exec_(own ? "COMMIT" : "RELEASE ddl");
        if (!done) exec_(own ? "ROLLBACK" : "ROLLBACK TO ddl; RELEASE ddl");
        changed_();
        return done;
    }

private:
    static std::string savepoint(int depth) { return "w" + std::to_string(depth); }
    // The outermost transaction ended (or did not begin).
    void ended() {
        if (synced_ && !sql_.afterSynced.empty()) exec_(sql_.afterSynced);
        synced_ = syncLate_ = false;
    }
    WorkSql sql_;
    Exec exec_;
    Exec send_;
    std::function<void()> changed_;
    std::function<bool()> syncAfterCommit_;
    int depth_ = 0;
    bool synced_ = false;     // the open transaction began Synced or was raised
    bool syncLate_ = false;   // see syncsLate()
    std::vector<bool> atCommit_;   // per open unit, outermost first: its changes answer at commit
};

// One level of a database's nested units. `Db` has workDepth(), commitWork(),
// rollbackWork() and commitFault() (what the last failed commitWork() met),
// and may have commitFailureReason() (that in words, when it says more than
// faultWords) and commitFaultSubject() (UnitOfWork::faultSubject()).

template <class Db>
class NestedUnitOfWork : public UnitOfWork {
public:
    NestedUnitOfWork(std::shared_ptr<Db> db, int depth) : db_(std::move(db)), depth_(depth) {}
    ~NestedUnitOfWork() override { rollback(); }
    bool commit() override {
        if (done_) return committed_;
        done_ = true;
        // An inner unit left open is rolled back first.
        while (db_->workDepth() > depth_ + 1) db_->rollbackWork();
        committed_ = db_->workDepth() == depth_ + 1 && db_->commitWork();
        return committed_;
    }
    void rollback() override {
        if (done_) return;
        done_ = true;
        while (db_->workDepth() > depth_) db_->rollbackWork();
    }
    StoreFault fault() const override { return db_->commitFault(); }
    std::string faultSubject() const override {
        if constexpr (requires(const Db& db) { db.commitFaultSubject(); }) return db_->commitFaultSubject();
        else return {};
    }
    std::string failureReason() const override {
        if constexpr (requires(const Db& db) { db.commitFailureReason(); }) return db_->commitFailureReason();
        else return faultWords(fault());
    }

private:
    std::shared_ptr<Db> db_;
    int depth_;   // the depth before this unit began
    bool done_ = false;
    bool committed_ = false;
};

} // namespace ludramek
