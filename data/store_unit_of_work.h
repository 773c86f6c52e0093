// Units of work of both stores (internal to data/): the nesting on one
// database connection, and the unit handed out by Store::begin().
#pragma once
#include "data/store.h"
#include <functional>
#include <memory>
#include <string>

namespace ludramek {

// The units of work of one database connection: the outermost is a
// transaction begun with `beginSql`, inner ones savepoints "w1", "w2" ...
// `exec` runs one statement and answers whether the database ran it (for
// "COMMIT": whether the transaction landed). `changed` is told whenever
// what the connection's reads see may have changed (a unit rolled back or
// committed, a change made with atomically()).
class WorkNesting {
public:
    using Exec = std::function<bool(const std::string& sql)>;
    WorkNesting(std::string beginSql, Exec exec, std::function<void()> changed)
        : beginSql_(std::move(beginSql)), exec_(std::move(exec)), changed_(std::move(changed)) {}

    int depth() const { return depth_; }
    bool begin() {
        if (!exec_(depth_ == 0 ? beginSql_ : "SAVEPOINT " + savepoint(depth_))) return false;
        ++depth_;
        return true;
    }
    // False when the unit did not land (then none of it did).
    bool commit() {
        if (depth_ == 0) return false;
        --depth_;
        if (depth_ > 0) return exec_("RELEASE " + savepoint(depth_));
        const bool done = exec_("COMMIT");
        if (!done) exec_("ROLLBACK");
        changed_();
        return done;
    }
    void rollback() {
        if (depth_ == 0) return;
        --depth_;
        exec_(depth_ > 0 ? "ROLLBACK TO " + savepoint(depth_) + "; RELEASE " + savepoint(depth_) : "ROLLBACK");
        changed_();
    }
    // Runs `fn` inside a transaction of its own, or a savepoint inside a unit
    // of work, and keeps its changes when it returns true.
    template <class Fn> bool atomically(Fn fn) {
        const bool own = depth_ == 0;
        if (!exec_(own ? beginSql_ : "SAVEPOINT ddl")) return false;
        changed_();
        const bool done = fn() && exec_(own ? "COMMIT" : "RELEASE ddl");
        if (!done) exec_(own ? "ROLLBACK" : "ROLLBACK TO ddl; RELEASE ddl");
        changed_();
        return done;
    }

private:
    static std::string savepoint(int depth) { return "w" + std::to_string(depth); }
    std::string beginSql_;
    Exec exec_;
    std::function<void()> changed_;
    int depth_ = 0;
};

// One level of a database's nested units. `Db` has workDepth(), commitWork()
// and rollbackWork().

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

private:
    std::shared_ptr<Db> db_;
    int depth_;   // the depth before this unit began
    bool done_ = false;
    bool committed_ = false;
};

} // namespace ludramek
