#include "data/pg_hold_sessions.h"
#include "data/pg_record_holds.h"

#include <algorithm>

namespace ludramek::pg_store {

std::unique_ptr<pg::Connection> HoldSessions::take(std::string& schema) {
    {
        std::lock_guard<std::mutex> lock(m_);
        while (!idle_.empty()) {
            auto session = std::move(idle_.back());
            idle_.pop_back();
            // A session the server ended while idle holds nothing: dropped.
            if (session->standing()) {
                schema = schema_;
                return session;
            }
        }
    }
    auto session = std::make_unique<pg::Connection>();
    session->countInto(trips_);
    if (!session->connect(conninfo_)) return nullptr;
    const auto r = session->exec("SELECT current_schema()");
    if (!r.ok() || r.rows() != 1) return nullptr;
    std::lock_guard<std::mutex> lock(m_);
    schema = schema_ = r.text(0, 0);
    return session;
}

void HoldSessions::giveBack(std::unique_ptr<pg::Connection> session) {
    if (!session || !session->connected()) return;
    std::lock_guard<std::mutex> lock(m_);
    idle_.push_back(std::move(session));
}

void HoldSessions::keepUntilUnitEnds(std::unique_ptr<pg::Connection> session) {
    if (!session || !session->connected()) return;
    std::lock_guard<std::mutex> lock(m_);
    untilUnitEnds_.push_back(std::move(session));
}

// Once the outermost unit ended, the sessions kept for their marks let go
// of them without waiting: the server lets go as the statement comes, and
// their next holder takes in the answer.
void HoldSessions::unitEnded(bool landed) {
    std::vector<AdvisoryLocks*> holders;
    std::vector<std::unique_ptr<pg::Connection>> kept;
    const int depth = workDepth();
    {
        std::lock_guard<std::mutex> lock(m_);
        holders = open_;
        if (depth == 0) kept.swap(untilUnitEnds_);
    }
    for (AdvisoryLocks* holds : holders) holds->unitEnded(depth, landed);
    for (auto& session : kept) {
        session->sendText("SELECT pg_advisory_unlock_all()");
        giveBack(std::move(session));
    }
}

void HoldSessions::stepsOver() {
    std::vector<AdvisoryLocks*> holders;
    {
        std::lock_guard<std::mutex> lock(m_);
        holders = open_;
    }
    for (AdvisoryLocks* holds : holders) holds->stepsOver();
}

std::string HoldSessions::ownSessions() {
    std::lock_guard<std::mutex> lock(m_);
    std::string out = std::to_string(data_ ? data_->backendPid() : 0);
    for (AdvisoryLocks* holds : open_) out += "," + std::to_string(holds->sessionPid());
    for (const auto& session : untilUnitEnds_) out += "," + std::to_string(session->backendPid());
    return out;
}

void HoldSessions::enlist(AdvisoryLocks* holds) {
    std::lock_guard<std::mutex> lock(m_);
    open_.push_back(holds);
}

void HoldSessions::leave(AdvisoryLocks* holds) {
    std::lock_guard<std::mutex> lock(m_);
    std::erase(open_, holds);
}

// A workstation that loses its sessions day after day keeps the latest few:
// a session the server kept on is one it has not yet found gone, minutes
// at most on a network that tells a lost peer.
void HoldSessions::lostSession(int backendPid) {
    constexpr size_t kKept = 16;
    std::lock_guard<std::mutex> lock(m_);
    if (backendPid == 0 || std::find(lost_.begin(), lost_.end(), backendPid) != lost_.end()) return;
    if (lost_.size() == kKept) lost_.erase(lost_.begin());
    lost_.push_back(backendPid);
}

std::string HoldSessions::lostSessions() {
    std::lock_guard<std::mutex> lock(m_);
    std::string out;
    for (int pid : lost_) out += (out.empty() ? "" : ",") + std::to_string(pid);
    return out;
}

void HoldSessions::renewHolds() {
    std::vector<AdvisoryLocks*> holders;
    {
        std::lock_guard<std::mutex> lock(m_);
        holders = open_;
    }
    for (AdvisoryLocks* holds : holders) holds->renew();
}

} // namespace ludramek::pg_store
