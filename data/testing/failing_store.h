// A store for tests that fails one chosen change: it passes every operation
// to the real store, counts the writes, rewrites, deletes and range moves
// made through any of its connections, and makes the nth of them fail with a status of
// the test's choice, changing nothing. A step that must be all or nothing is
// run once per change with that change failing, until a run has none left
// to fail. It can also make the next commit fail (the database refusing it:
// the unit's changes are undone and commit() answers false). It notes the
// durability the store had in effect at each outermost commit.
#pragma once
#include "data/store.h"
#include "data/testing/forwarding_store.h"
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ludramek {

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

    std::unique_ptr<RecordFile> connect(const FileDef& def) override {
        return std::make_unique<File>(*this, inner_.connect(def));
    }
    std::unique_ptr<RecordFile> connect(const FileDef& def, const std::string& fileName) override {
        return std::make_unique<File>(*this, inner_.connect(def, fileName));
    }
    std::unique_ptr<UnitOfWork> begin(Durability durability, Answers answers) override {
        return std::make_unique<Work>(*this, inner_.begin(durability, answers), ++openUnits_ == 1);
    }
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

    class Work : public UnitOfWork {
    public:
        Work(FailingStore& owner, std::unique_ptr<UnitOfWork> inner, bool outermost)
            : owner_(owner), inner_(std::move(inner)), outermost_(outermost) {}
        ~Work() override { end(); }
        bool commit() override {
            end();
            if (outermost_) owner_.commitLevels_.push_back(owner_.inner_.durabilityInEffect());
            if (outermost_ && owner_.failCommit_) {
                owner_.failCommit_ = false;
                inner_->rollback();
                return false;
            }
            return inner_->commit();
        }
        void rollback() override {
            end();
            inner_->rollback();
        }
        StoreFault fault() const override { return inner_->fault(); }

    private:
        void end() {
            if (!ended_) --owner_.openUnits_;
            ended_ = true;
        }
        FailingStore& owner_;
        std::unique_ptr<UnitOfWork> inner_;
        bool outermost_;
        bool ended_ = false;
    };

    class File : public RecordFile {
    public:
        File(FailingStore& owner, std::unique_ptr<RecordFile> inner) : owner_(owner), inner_(std::move(inner)) {}
        const FileDef& def() const override { return inner_->def(); }
        const std::string& status() const override { return injected_.empty() ? inner_->status() : injected_; }
        StoreFault fault() const override { return injected_.empty() ? inner_->fault() : owner_.fault_; }
        std::string faultSubject() const override { return injected_.empty() ? inner_->faultSubject() : def().name; }
        void open(OpenMode mode) override { pass([&] { inner_->open(mode); }); }
        void close() override { pass([&] { inner_->close(); }); }
        bool isOpen() const override { return inner_->isOpen(); }
        void read(Record& rec, int keyIndex) override { pass([&] { inner_->read(rec, keyIndex); }); }
        void start(const Record& rec, int keyIndex, StartCond cond) override {
            pass([&] { inner_->start(rec, keyIndex, cond); });
        }
        using RecordFile::startWithin;
        void startWithin(const Record& first, const Record& last, int keyIndex, const Having& only,
                         const Fields& fields) override {
            pass([&] { inner_->startWithin(first, last, keyIndex, only, fields); });
        }
        void readNext(Record& rec) override { pass([&] { inner_->readNext(rec); }); }
        void readPrevious(Record& rec) override { pass([&] { inner_->readPrevious(rec); }); }
        void write(const Record& rec) override { change([&] { inner_->write(rec); }); }
        void writeEach(const std::vector<Record>& recs) override { change([&] { inner_->writeEach(recs); }); }
        void rewrite(const Record& rec) override { change([&] { inner_->rewrite(rec); }); }
        void remove(const Record& rec) override { change([&] { inner_->remove(rec); }); }
        void moveRanges(const std::vector<KeyRange>& ranges, RangeMove move) override {
            if (auto* to = dynamic_cast<File*>(move.copyTo)) move.copyTo = to->inner_.get();
            change([&] { inner_->moveRanges(ranges, move); });
        }
        void prefetch(const std::vector<Record>& recs) override { pass([&] { inner_->prefetch(recs); }); }
        void unlock() override { pass([&] { inner_->unlock(); }); }

    private:
        template <class Op> void pass(Op op) {
            injected_.clear();
            op();
        }
        template <class Op> void change(Op op) {
            injected_.clear();
            if (owner_.failsNow(def()))
                injected_ = owner_.status_;
            else
                op();
        }
        FailingStore& owner_;
        std::unique_ptr<RecordFile> inner_;
        std::string injected_;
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
};

} // namespace ludramek
