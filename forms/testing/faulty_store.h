// A store that fails one chosen change: the n-th write, rewrite or delete
// made through its connections gets status "30" and changes nothing. Every
// other operation goes to the real store underneath. Used to prove that a
// step changing several records is all or nothing.
#pragma once
#include "data/store.h"
#include <memory>
#include <string>

namespace ludramek::testing {

class FaultyStore : public Store {
public:
    // `failAt`: the change (1..) that fails; 0 fails none.
    FaultyStore(Store& real, int failAt) : real_(real), failAt_(failAt) {}

    int changes() const { return changes_; }

    std::unique_ptr<RecordFile> connect(const FileDef& def) override {
        return std::make_unique<File>(*this, real_.connect(def));
    }
    std::unique_ptr<RecordFile> connect(const FileDef& def, const std::string& fileName) override {
        return std::make_unique<File>(*this, real_.connect(def, fileName));
    }
    bool exists(const std::string& fileName) override { return real_.exists(fileName); }
    bool create(const FileDef& def) override { return real_.create(def); }
    bool drop(const std::string& fileName) override { return real_.drop(fileName); }
    std::unique_ptr<UnitOfWork> begin() override { return real_.begin(); }
    const std::filesystem::path& folder() const override { return real_.folder(); }

private:
    // True when this change is the one to fail.
    bool fails() { return ++changes_ == failAt_; }

    class File : public RecordFile {
    public:
        File(FaultyStore& owner, std::unique_ptr<RecordFile> real) : owner_(owner), real_(std::move(real)) {}
        const FileDef& def() const override { return real_->def(); }
        const std::string& status() const override { return failed_ ? kFailed : real_->status(); }
        void open(OpenMode m) override { failed_ = false; real_->open(m); }
        void close() override { failed_ = false; real_->close(); }
        bool isOpen() const override { return real_->isOpen(); }
        void read(Record& r, int k) override { failed_ = false; real_->read(r, k); }
        void start(const Record& r, int k, StartCond c) override { failed_ = false; real_->start(r, k, c); }
        void readNext(Record& r) override { failed_ = false; real_->readNext(r); }
        void readPrevious(Record& r) override { failed_ = false; real_->readPrevious(r); }
        void write(const Record& r) override { change([&] { real_->write(r); }); }
        void rewrite(const Record& r) override { change([&] { real_->rewrite(r); }); }
        void remove(const Record& r) override { change([&] { real_->remove(r); }); }
        void unlock() override { real_->unlock(); }

    private:
        template <class Op>
        void change(Op op) {
            failed_ = owner_.fails();
            if (!failed_) op();
        }
        inline static const std::string kFailed = "30";
        FaultyStore& owner_;
        std::unique_ptr<RecordFile> real_;
        bool failed_ = false;
    };

    Store& real_;
    int failAt_;
    int changes_ = 0;
};

} // namespace ludramek::testing
