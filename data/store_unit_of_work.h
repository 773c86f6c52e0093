// The unit of work of both stores (internal to data/): one level of a
// database's nested units (a transaction, inner ones savepoints). `Db` has
// workDepth(), commitWork() and rollbackWork().
#pragma once
#include "data/store.h"
#include <memory>

namespace ludramek {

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
