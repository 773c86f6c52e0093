// Read snapshots of both stores (internal to data/): whether one lives on a
// database connection and whether its view (a read transaction of that
// connection) is open, and the snapshot handed out by Store::readSnapshot().
#pragma once
#include "data/store.h"
#include "data/store_record_file.h"
#include <functional>
#include <memory>
#include <string>

namespace ludramek {

// The view of the read snapshots of one database connection. `open` begins
// the read transaction and answers whether it did; `close` ends it. The
// view opens at the first read of an input connection while a snapshot
// lives and no unit of work is open, and ends at the snapshot's end, at any
// change made through the store and before a read that must see the latest
// data (store.h, ReadSnapshot).
class ReadView {
public:
    ReadView(std::function<bool()> open, std::function<void()> close)
        : open_(std::move(open)), close_(std::move(close)) {}

    // False when a snapshot lives already (the new one is part of it).
    bool beginSnapshot() {
        if (snapshot_) return false;
        snapshot_ = true;
        return true;
    }
    void endSnapshot() {
        end();
        snapshot_ = false;
    }
    // Before a read of an input connection: true when it goes through the
    // view (opened now when needed). `inWork`: a unit of work is open, whose
    // reads are its transaction's.
    bool enter(bool inWork) {
        if (open_now_) return true;
        if (!snapshot_ || inWork) return false;
        if (!open_()) return false;
        open_now_ = true;
        ++number_;
        return true;
    }
    // Ends the view (if open); the next read takes a new one.
    void end() {
        if (!open_now_) return;
        open_now_ = false;
        close_();
    }
    // The connection went away, and the view with it.
    void lost() { open_now_ = false; }
    bool isOpen() const { return open_now_; }
    // A snapshot lives: reads outside a unit of work go through the view.
    bool lives() const { return snapshot_; }
    // The change mark of every row the open view serves: no other mark
    // equals it, so rows read ahead in one view are never served outside it.
    ChangeMark mark() const { return {.known = true, .local = number_, .server = "view"}; }

private:
    std::function<bool()> open_;
    std::function<void()> close_;
    bool snapshot_ = false;
    bool open_now_ = false;
    std::uint64_t number_ = 0;   // views opened so far
};

// The snapshot Store::readSnapshot() hands out. `Db` has readView().
template <class Db>
class ReadViewSnapshot : public ReadSnapshot {
public:
    explicit ReadViewSnapshot(std::shared_ptr<Db> db) : db_(std::move(db)), owner_(db_->readView().beginSnapshot()) {}
    ~ReadViewSnapshot() override {
        if (owner_) db_->readView().endSnapshot();
    }
    ReadViewSnapshot(const ReadViewSnapshot&) = delete;
    ReadViewSnapshot& operator=(const ReadViewSnapshot&) = delete;

private:
    std::shared_ptr<Db> db_;
    bool owner_;   // false for a snapshot that is part of another
};

} // namespace ludramek
