/*
 * Pools the server sessions that record holds are taken on, and passes store-wide events on to the
 * holders of open files. A session goes out through take() and comes back through giveBack(),
 * while holders register with enlist() and leave(). The ends of units and of steps go both to the
 * marks and to each enlisted holder. One mutex guards the idle sessions, the holders, the schema
 * name and the lost session ids.
 */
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
    // Both calls come before connect(), so that the connection itself is counted and the lock
    // timeout holds from the session's start.
    session->countInto(trips_);
    session->setLockTimeout(unitWait_);
    // Connecting may take seconds, so it runs with m_ released. Told makes sessionId() carry the
    // start time that lostSession() relies on.
    if (!session->connect(conninfo_, pg::Connection::Start::Told)) return nullptr;
    // Every session of the store connects alike: the schema the first one
    // found is the others'.
    {
        std::lock_guard<std::mutex> lock(m_);
        if (!schema_.empty()) {
            schema = schema_;
            return session;
        }
    }
    const auto r = session->exec("SELECT current_schema()");
    if (!r.ok() || r.rows() != 1) return nullptr;
    std::lock_guard<std::mutex> lock(m_);
    schema = schema_ = r.text(0, 0);
    return session;
}

void HoldSessions::giveBack(std::unique_ptr<pg::Connection> session) {
    // A session known to be disconnected is destroyed here; one that ends later, while idle, is
    // caught by standing() in take().
    if (!session || !session->connected()) return;
    std::lock_guard<std::mutex> lock(m_);
    idle_.push_back(std::move(session));
}

void HoldSessions::attachData(pg::Connection* data, const std::uint64_t* made, const WorkNesting* work) {
    data_ = data;
    dataMade_ = made;
    work_ = work;
    marks_.attach(data);
    data_->setLockTimeout(unitWait_);
}

void HoldSessions::setUnitWait(std::chrono::milliseconds wait) {
    unitWait_ = wait;
    // setWait() takes the bound and the notice together, so each setter passes the other's stored
    // value along.
    marks_.setWait(wait, notice_);
    std::lock_guard<std::mutex> lock(m_);
    for (auto& session : idle_) session->setLockTimeout(wait);
    for (AdvisoryLocks* holds : open_) holds->setLockTimeout(wait);
}

void HoldSessions::setWaitNotice(WaitNotice notice) {
    notice_ = std::move(notice);
    marks_.setWait(unitWait_, notice_);
}

void HoldSessions::unitEnded(bool landed) {
    std::vector<AdvisoryLocks*> holders;
    // Read after the unit closed: when the inner of two nested units ends, depth is 1.
    const int depth = workDepth();
    {
        std::lock_guard<std::mutex> lock(m_);
        // Copied so that m_ is free during the calls below: a std::mutex cannot be locked again by
        // a holder calling back into this class.
        holders = open_;
    }
    marks_.unitEnded(depth, landed);
    for (AdvisoryLocks* holds : holders) holds->unitEnded(depth, landed);
}

void HoldSessions::stepsOver() {
    std::vector<AdvisoryLocks*> holders;
    {
        std::lock_guard<std::mutex> lock(m_);
        holders = open_;
    }
    for (AdvisoryLocks* holds : holders) holds->stepsOver();
    marks_.stepsOver();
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
void HoldSessions::lostSession(const std::string& sessionId) {
    constexpr size_t kKept = 16;
    std::lock_guard<std::mutex> lock(m_);
    if (sessionId.empty() || std::find(lost_.begin(), lost_.end(), sessionId) != lost_.end()) return;
    // With 16 ids kept, a seventeenth new one pushes out the oldest; an id already listed keeps
    // its place.
    if (lost_.size() == kKept) lost_.erase(lost_.begin());
    lost_.push_back(sessionId);
}

std::string HoldSessions::lostSessions() {
    std::lock_guard<std::mutex> lock(m_);
    std::string out;
    for (const std::string& id : lost_) out += (out.empty() ? "" : ",") + id;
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
