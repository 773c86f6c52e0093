#include "data/pg_unit_marks.h"
#include "data/record_locks.h"
#include "data/sqlite_db.h"
#include "data/store_unit_of_work.h"

namespace ludramek::pg_store {

namespace {

// The marks, as one comma-separated parameter ($1), each as its two halves.
const std::string kEachMark =
    " FROM unnest(string_to_array(convert_from($1::bytea, 'SQL_ASCII'), ',')::bigint[]) id";
std::string halves(const std::string& id) {
    return "(" + id + " >> 32)::int, (" + id + " & 4294967295)::bit(32)::int";
}
const std::string kWaitThenMarkForUnit = "SELECT pg_advisory_xact_lock(" + halves("id") + ")" + kEachMark;
const std::string kMarkShared = "SELECT pg_advisory_lock_shared(" + halves("id") + ")" + kEachMark;
const std::string kUnmarkShared = "SELECT pg_advisory_unlock_shared(" + halves("id") + ")" + kEachMark;
// Outside a transaction the lock goes as the statement ends.
const std::string kWaitOut = "SELECT pg_advisory_xact_lock(" + halves("$1::bigint") + ")";

std::string listOf(const std::vector<MarkKey>& keys) {
    std::string out;
    for (MarkKey k : keys) out += (out.empty() ? "" : ",") + std::to_string(k);
    return out;
}

// A wait told soon after it began and again while it lasts, as the
// embedded store tells its busy waits, and told ended.
class ToldWait {
public:
    explicit ToldWait(const WaitNotice& notice) : notice_(notice) {}
    ~ToldWait() {
        if (told_) notice_("");
    }
    ToldWait(const ToldWait&) = delete;
    ToldWait& operator=(const ToldWait&) = delete;
    pg::Connection::Waiting waiting() {
        if (!notice_) return {};
        return {sqlite::Connection::kWaitToldAfter, [this] {
                    told_ = true;
                    notice_(kBusyWaitWords);
                }};
    }

private:
    const WaitNotice& notice_;
    bool told_ = false;
};

} // namespace

MarkKey markKey(std::string_view scope, std::string_view primaryKey) {
    const std::uint64_t hash = recordLockOffset(scope, primaryKey);
    const auto high = std::int64_t(-2) - std::int64_t(hash >> 34);   // -2 .. -(2^30 + 1)
    return std::int64_t(std::uint64_t(high) << 32 | (hash & 0xFFFFFFFFu));
}

void UnitMarks::setWait(std::chrono::milliseconds bound, WaitNotice notice) {
    notice_ = std::move(notice);
    if (bound == bound_) return;
    bound_ = bound;
    if (data_) data_->setLockTimeout(bound);
}

MarkWait UnitMarks::waited(const pg::Result& r) const {
    if (r.ok()) return MarkWait::Done;
    if (!data_->connected()) return MarkWait::Lost;
    const std::string state = r.state();
    if (state == "40P01") return MarkWait::Crossed;   // deadlock_detected
    if (state == "55P03") return MarkWait::TimedOut;  // lock_not_available
    return MarkWait::Lost;
}

// The wait runs in a savepoint of its own, so that a wait the server ends
// fails neither the unit nor the marks it had: what it took goes with the
// savepoint.
void UnitMarks::sendMarks(const std::vector<MarkKey>& keys, int depth, const std::string& subject) {
    if (!data_) return;
    forgetAnswered();
    std::vector<MarkKey> fresh;
    for (MarkKey k : keys)
        if (!unit_.count(k)) fresh.push_back(k);
    std::vector<MarkKey> shared;
    for (MarkKey k : keys)
        if (kept_[k]++ == 0) shared.push_back(k);
    if (fresh.empty() && shared.empty()) return;
    data_->sendTextClaimed("SAVEPOINT m", subject);
    if (!fresh.empty()) data_->sendClaimed(kWaitThenMarkForUnit, {listOf(fresh)}, subject);
    if (!shared.empty()) data_->sendClaimed(kMarkShared, {listOf(shared)}, subject);
    data_->sendTextClaimed("RELEASE m", subject);
    for (MarkKey k : fresh) unit_.emplace(k, depth);
    sentAt_ = data_->answersTaken();
    sentForUnit_.insert(sentForUnit_.end(), fresh.begin(), fresh.end());
    sentShared_.insert(sentShared_.end(), keys.begin(), keys.end());
}

// Marks sent and answered with another request of the data session went
// as that request went: landed, or failing the unit.
void UnitMarks::forgetAnswered() {
    if (data_->answersTaken() == sentAt_) return;
    sentForUnit_.clear();
    sentShared_.clear();
}

MarkWait UnitMarks::settle() {
    if (!data_) return MarkWait::Lost;
    forgetAnswered();
    if (sentForUnit_.empty() && sentShared_.empty()) return MarkWait::Done;
    ToldWait wait(notice_);
    const MarkWait how = waited(data_->collectClaimed(wait.waiting()));
    if (how != MarkWait::Done) {
        if (how != MarkWait::Lost) data_->sendText("ROLLBACK TO m; RELEASE m");
        for (MarkKey k : sentForUnit_) unit_.erase(k);
        for (MarkKey k : sentShared_)
            if (const auto it = kept_.find(k); it != kept_.end() && --it->second == 0) kept_.erase(it);
    }
    sentForUnit_.clear();
    sentShared_.clear();
    return how;
}

MarkWait UnitMarks::waitOut(MarkKey key) {
    if (!data_) return MarkWait::Lost;
    ToldWait wait(notice_);
    return waited(data_->run(kWaitOut, {key}, wait.waiting()));
}

void UnitMarks::unmark(MarkKey key) {
    const auto it = kept_.find(key);
    if (it == kept_.end()) return;
    if (--it->second > 0) return;
    kept_.erase(it);
    if (data_ && data_->connected()) data_->send(kUnmarkShared, {std::to_string(key)});
}

void UnitMarks::unitEnded(int depth, bool landed) {
    for (auto it = unit_.begin(); it != unit_.end();) {
        if (it->second <= depth) {
            ++it;
        } else if (depth > 0 && landed) {
            it->second = depth;   // the savepoint's locks pass to the unit around it
            ++it;
        } else {
            it = unit_.erase(it);
        }
    }
}

void UnitMarks::stepsOver() {
    std::vector<MarkKey> keys;
    for (const auto& [key, count] : kept_) keys.push_back(key);
    kept_.clear();
    ++generation_;
    if (!keys.empty() && data_ && data_->connected()) data_->send(kUnmarkShared, {listOf(keys)});
}

void UnitMarks::sessionMadeAgain() {
    unit_.clear();
    kept_.clear();
    ++generation_;
}

} // namespace ludramek::pg_store
