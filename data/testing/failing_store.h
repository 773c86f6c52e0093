// A store for tests that fails one chosen operation: it passes every
// operation to the real store and makes one of them fail as the real store
// fails it. Two ways to choose it:
//  - failChange(n): the nth write, rewrite, delete or range move made
//    through any of its connections fails with a status of the test's
//    choice, changing nothing. A step that must be all or nothing is run
//    once per change with that change failing, until a run has none left to
//    fail. failCommit() makes the next outermost commit fail (the database
//    refusing it: the unit's changes are undone and commit() answers false).
//  - failOperation(n, fault, until): the nth operation of any kind a step makes
//    through the store fails with `fault` (a lost server, a full disk), as a
//    server that drops and comes back: open, read, start, startWithin, read
//    next and previous, write, writeEach, rewrite, delete, range moves,
//    prefetch and unlock give "30" with that fault() (an open that fails
//    leaves the connection failing every operation until it is opened
//    again; an unlock that fails has let the holds go with the connection);
//    Store::begin() throws StoreFailure; UnitOfWork::commit() answers false
//    with that fault(), the unit's changes undone; exists() answers false,
//    create() and drop() false, createIfMissing() that fault. Only that one
//    fails: the operations after it find the store back, but for a create or
//    drop that fails, which answers no cause: the operation after it fails
//    too, the one that tells why. operations() tells how many a run
//    made, so a step is run once to count them and then once per operation.
//    With Failing::FromThenOn every operation from the nth on fails: a
//    server that stays lost, a disk that stays full.
// It notes the durability the store had in effect at each outermost commit.
#pragma once
#include "data/record_read.h"
#include "data/store.h"
#include "data/testing/forwarding_store.h"
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ludramek {

// How the operations fail from the nth on: the nth alone (the server back
// for the operations after it), or every one from the nth (a server that
// stays lost).
enum class Failing { Once, FromThenOn };

class FailingStore : public ForwardingStore {
public:
    explicit FailingStore(Store& inner) : ForwardingStore(inner) {}

    // The nth change from now (1 = the next one) fails with `status`; 0 fails none.
    // A "30" comes from `fault` (RecordFile::fault()).
    void failChange(int n, std::string status = fs_status::PERMANENT_ERROR, StoreFault fault = StoreFault::Damaged) {
        counted_ = 0;
        failAt_ = n;
        status_ = std::move(status);
        fault_ = fault;
    }
    // The next outermost commit is refused.
    void failCommit() { failCommit_ = true; }
    // Runs `act` right before the first change to the file `fileName` from
    // now on is made (the data server taken away just then); the change
    // itself goes on.
    void beforeChangeTo(std::string fileName, std::function<void()> act) {
        actFile_ = std::move(fileName);
        act_ = std::move(act);
    }
    // Changes attempted since the last failChange().
    int changes() const { return counted_; }
    // The file whose change failed ("" when none failed).
    const std::string& failedFile() const { return failedFile_; }

    // The nth operation from now (1 = the next one) fails with `fault`, and
    // `until` FromThenOn every one after it too; 0 fails none and only counts.
    void failOperation(int n, StoreFault fault = StoreFault::NoServer, Failing until = Failing::Once) {
        operations_ = 0;
        failOperationAt_ = n;
        operationFault_ = fault;
        alsoFailing_ = 0;
        staysFailing_ = until == Failing::FromThenOn && n > 0;
        made_.clear();
        failedOperation_.clear();
    }
    // Operations made since the last failOperation(), and each in words
    // ("read IMPRESORAS", "commit", "begin").
    int operations() const { return operations_; }
    const std::vector<std::string>& operationsMade() const { return made_; }
    // The operation that failed in words ("" when none did).
    const std::string& failedOperation() const { return failedOperation_; }

    std::unique_ptr<RecordFile> connect(const FileDef& def) override {
        return std::make_unique<File>(*this, inner_.connect(def));
    }
    std::unique_ptr<RecordFile> connect(const FileDef& def, const std::string& fileName) override {
        return std::make_unique<File>(*this, inner_.connect(def, fileName));
    }
    bool exists(const std::string& fileName) override {
        return !operationFails("exists " + fileName) && inner_.exists(fileName);
    }
    bool create(const FileDef& def) override { return !toldByTheNext("create " + def.name) && inner_.create(def); }
    std::optional<StoreFault> createIfMissing(const FileDef& def) override {
        if (operationFails("create " + def.name)) return operationFault_;
        return inner_.createIfMissing(def);
    }
    bool drop(const std::string& fileName) override {
        return !toldByTheNext("drop " + fileName) && inner_.drop(fileName);
    }
    std::unique_ptr<UnitOfWork> begin(Durability durability, Answers answers) override {
        if (operationFails("begin")) {
            // As the embedded store says it: a full disk names the folder.
            const bool named = operationFault_ == StoreFault::DiskFull || operationFault_ == StoreFault::ReadOnly;
            throw StoreFailure(named ? storeFaultMessage(folder().string(), operationFault_, kNothingChanged)
                                     : storeFaultMessage(kTheDatabase, operationFault_, ""),
                               operationFault_);
        }
        return std::make_unique<Work>(*this, inner_.begin(durability, answers), ++openUnits_ == 1);
    }
    // Called after each outermost commit that landed (a test keeps the
    // records each unit of a step left).
    std::function<void()> afterCommit;
    // The level the store had in effect at each outermost commit so far.
    const std::vector<Durability>& commitLevels() const { return commitLevels_; }

private:
    // True when this change is the one to fail.
    bool failsNow(const FileDef& def) {
        if (act_ && def.name == actFile_) std::exchange(act_, nullptr)();
        if (++counted_ != failAt_) return false;
        failedFile_ = def.name;
        return true;
    }
    // Counts an operation; true when it is the one to fail.
    bool operationFails(std::string what) {
        ++operations_;
        const bool fails = operations_ == failOperationAt_ || operations_ == alsoFailing_ ||
                           (staysFailing_ && operations_ > failOperationAt_);
        if (fails && failedOperation_.empty()) failedOperation_ = what;
        made_.push_back(std::move(what));
        return fails;
    }
    // The same for an operation that answers no cause: when it fails, the
    // next one fails too.
    bool toldByTheNext(std::string what) {
        const bool fails = operationFails(std::move(what));
        if (fails) alsoFailing_ = operations_ + 1;
        return fails;
    }

    class Work : public UnitOfWork {
    public:
        Work(FailingStore& owner, std::unique_ptr<UnitOfWork> inner, bool outermost)
            : owner_(owner), inner_(std::move(inner)), outermost_(outermost) {}
        ~Work() override { end(); }
        bool commit() override {
            end();
            if (outermost_) owner_.commitLevels_.push_back(owner_.inner_.durabilityInEffect());
            if (owner_.operationFails(outermost_ ? "commit" : "commit (inner)")) {
                failed_ = true;
                inner_->rollback();
                return false;
            }
            if (outermost_ && owner_.failCommit_) {
                owner_.failCommit_ = false;
                inner_->rollback();
                return false;
            }
            const bool landed = inner_->commit();
            if (landed && outermost_ && owner_.afterCommit) owner_.afterCommit();
            return landed;
        }
        void rollback() override {
            end();
            inner_->rollback();
        }
        StoreFault fault() const override { return failed_ ? owner_.operationFault_ : inner_->fault(); }
        std::string faultSubject() const override { return failed_ ? std::string() : inner_->faultSubject(); }

    private:
        void end() {
            if (!ended_) --owner_.openUnits_;
            ended_ = true;
        }
        FailingStore& owner_;
        std::unique_ptr<UnitOfWork> inner_;
        bool outermost_;
        bool ended_ = false;
        bool failed_ = false;
    };

    class File : public RecordFile {
    public:
        File(FailingStore& owner, std::unique_ptr<RecordFile> inner) : owner_(owner), inner_(std::move(inner)) {}
        const FileDef& def() const override { return inner_->def(); }
        const std::string& status() const override { return injected_.empty() ? inner_->status() : injected_; }
        StoreFault fault() const override { return injected_.empty() ? inner_->fault() : injectedFault_; }
        std::string faultSubject() const override { return injected_.empty() ? inner_->faultSubject() : def().name; }
        void open(OpenMode mode) override {
            broken_ = false;
            if (lost("open")) {
                if (inner_->isOpen()) inner_->close();
                broken_ = true;
                return;
            }
            inner_->open(mode);
        }
        void close() override {
            injected_.clear();
            broken_ = false;
            inner_->close();
        }
        bool isOpen() const override { return inner_->isOpen(); }
        void read(Record& rec, int keyIndex) override { pass("read", [&] { inner_->read(rec, keyIndex); }); }
        void start(const Record& rec, int keyIndex, StartCond cond) override {
            pass("start", [&] { inner_->start(rec, keyIndex, cond); });
        }
        using RecordFile::startWithin;
        void startWithin(const Record& first, const Record& last, int keyIndex, const Having& only,
                         const Fields& fields) override {
            pass("startWithin", [&] { inner_->startWithin(first, last, keyIndex, only, fields); });
        }
        void readNext(Record& rec) override { pass("readNext", [&] { inner_->readNext(rec); }); }
        void readPrevious(Record& rec) override { pass("readPrevious", [&] { inner_->readPrevious(rec); }); }
        void write(const Record& rec) override { change("write", [&] { inner_->write(rec); }); }
        void writeEach(const std::vector<Record>& recs) override {
            change("writeEach", [&] { inner_->writeEach(recs); });
        }
        void rewrite(const Record& rec) override { change("rewrite", [&] { inner_->rewrite(rec); }); }
        void remove(const Record& rec) override { change("remove", [&] { inner_->remove(rec); }); }
        void moveRanges(const std::vector<KeyRange>& ranges, RangeMove move) override {
            if (auto* to = dynamic_cast<File*>(move.copyTo)) move.copyTo = to->inner_.get();
            change("moveRanges", [&] { inner_->moveRanges(ranges, move); });
        }
        void prefetch(const std::vector<Record>& recs) override { pass("prefetch", [&] { inner_->prefetch(recs); }); }
        bool stillHolds(const Record& rec) override { return inner_->stillHolds(rec); }
        void unlock() override {
            // A connection lost lets its holds go: an unlock that fails has released them too.
            const bool failed = lost("unlock");
            inner_->unlock();
            if (failed) injected_ = fs_status::PERMANENT_ERROR;
        }

    private:
        // Counts the operation `what`; true when it fails (status "30"
        // with the operation fault), also for a connection whose open failed.
        bool lost(const char* what) {
            injected_.clear();
            if (broken_ || owner_.operationFails(std::string(what) + " " + def().name)) {
                injected_ = fs_status::PERMANENT_ERROR;
                injectedFault_ = owner_.operationFault_;
                return true;
            }
            return false;
        }
        template <class Op> void pass(const char* what, Op op) {
            if (!lost(what)) op();
        }
        template <class Op> void change(const char* what, Op op) {
            if (lost(what)) return;
            if (owner_.failsNow(def())) {
                injected_ = owner_.status_;
                injectedFault_ = owner_.fault_;
            } else {
                op();
            }
        }
        FailingStore& owner_;
        std::unique_ptr<RecordFile> inner_;
        std::string injected_;
        StoreFault injectedFault_ = StoreFault::Damaged;
        bool broken_ = false;   // its open failed: every operation fails until the next open
    };

    int counted_ = 0;
    int failAt_ = 0;
    std::string status_ = fs_status::PERMANENT_ERROR;
    StoreFault fault_ = StoreFault::Damaged;
    std::string failedFile_;
    std::string actFile_;
    std::function<void()> act_;
    bool failCommit_ = false;
    int openUnits_ = 0;
    std::vector<Durability> commitLevels_;
    int operations_ = 0;
    int failOperationAt_ = 0;
    int alsoFailing_ = 0;
    bool staysFailing_ = false;   // every operation after failOperationAt_ fails too
    StoreFault operationFault_ = StoreFault::NoServer;
    std::vector<std::string> made_;
    std::string failedOperation_;
};

} // namespace ludramek
