// A store for tests that passes every operation to another store: a test
// store derives from it and overrides only the operations it changes (a
// connection that fails, a server taken away at a file), so a new Store
// operation is forwarded by every one of them at once.
#pragma once
#include "data/store.h"
#include <memory>
#include <string>

namespace ludramek {

class ForwardingStore : public Store {
public:
    explicit ForwardingStore(Store& inner) : inner_(inner) {}

    std::unique_ptr<RecordFile> connect(const FileDef& def) override { return inner_.connect(def); }
    std::unique_ptr<RecordFile> connect(const FileDef& def, const std::string& fileName) override {
        return inner_.connect(def, fileName);
    }
    bool exists(const std::string& fileName) override { return inner_.exists(fileName); }
    bool create(const FileDef& def) override { return inner_.create(def); }
    std::optional<StoreFault> createIfMissing(const FileDef& def) override { return inner_.createIfMissing(def); }
    bool drop(const std::string& fileName) override { return inner_.drop(fileName); }
    std::unique_ptr<UnitOfWork> begin(Durability durability, Answers answers) override {
        return inner_.begin(durability, answers);
    }
    Durability durabilityInEffect() override { return inner_.durabilityInEffect(); }
    const std::filesystem::path& folder() const override { return inner_.folder(); }
    std::uint64_t roundTrips() const override { return inner_.roundTrips(); }
    std::unique_ptr<ReadSnapshot> readSnapshot() override { return inner_.readSnapshot(); }
    std::uint64_t changeCount() override { return inner_.changeCount(); }
    void setBusyWait(std::chrono::milliseconds wait) override { inner_.setBusyWait(wait); }
    void setWaitNotice(WaitNotice notice) override { inner_.setWaitNotice(std::move(notice)); }
    void renewLapsedHolds() override { inner_.renewLapsedHolds(); }
    bool holdsCanLapse() const override { return inner_.holdsCanLapse(); }
    std::string workstation() override { return inner_.workstation(); }
    Presence presenceOf(std::string_view mark, StoreFault* failure) override {
        return inner_.presenceOf(mark, failure);
    }
    std::unique_ptr<HoldStand> standOn(RecordFile& holder, const Record& rec, std::string refusal) override {
        return inner_.standOn(holder, rec, std::move(refusal));
    }

protected:
    Store& inner_;
};

} // namespace ludramek
