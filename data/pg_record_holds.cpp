#include "data/pg_record_holds.h"
#include "data/pg_lock_sql.h"
#include "data/record_locks.h"
#include "data/store_sqlite.h"

namespace ludramek::pg_store {

namespace {

std::uint64_t hashSeed(std::string_view scope, std::string_view primaryKey) {
    return recordLockOffset(scope, primaryKey);
}

} // namespace

AdvisoryLocks::AdvisoryLocks(std::shared_ptr<HoldSessions> sessions, std::string fileName, Seed seed,
                             bool livesWithWorkstation)
    : sessions_(std::move(sessions)), file_(std::move(fileName)),
      recordNow_("SELECT rec FROM " + sqlite::quoteIdentifier(sqlite_store::tableName(file_)) + " WHERE k0 = $1"),
      seed_(seed ? seed : &hashSeed), lives_(livesWithWorkstation) {
    // With presence, the statements that take or look at a lock end in the
    // data session's process number (the last parameter).
    const auto sql = [&](std::string (*make)(const std::string&), int ownParam) {
        return make(lives_ ? "$" + std::to_string(ownParam) : "");
    };
    takeSql_ = sql(takeLockSql, 4);
    takeEachSql_ = sql(takeLocksSql, 6);
    heldElsewhereSql_ = sql(heldElsewhereSql, 3);
    heldWithinSql_ = sql(heldElsewhereWithinSql, 4);
    heldWithinAnySql_ = sql(heldElsewhereWithinAnySql, 6);
    retakeSql_ = sql(retakeSql, 2);
}

// The parameters of a statement that takes or looks at a lock, this
// workstation's data session last where its presence counts.
std::vector<pg::Param> AdvisoryLocks::withOwn(std::vector<pg::Param> params) const {
    if (lives_) params.emplace_back(std::int64_t(sessions_->data() ? sessions_->data()->backendPid() : 0));
    return params;
}

bool AdvisoryLocks::open() {
    held_.clear();
    lapsed_.clear();
    dropMarks();
    if (!opened_) sessions_->enlist(this);
    opened_ = true;
    std::string schema;
    conn_ = sessions_->take(schema);
    if (!conn_) return false;
    scope_ = schema + '\x1f' + file_;
    return true;
}

void AdvisoryLocks::forgetStaleMarks() {
    if (marksOf_ == sessions_->marks().generation()) return;
    marks_.clear();
    marksOf_ = sessions_->marks().generation();
}

void AdvisoryLocks::dropMark(const std::string& primaryKey) {
    forgetStaleMarks();
    const auto it = marks_.find(primaryKey);
    if (it == marks_.end()) return;
    sessions_->marks().unmark(it->second);
    marks_.erase(it);
}

void AdvisoryLocks::dropMarks() {
    forgetStaleMarks();
    for (const auto& [primaryKey, mark] : marks_) sessions_->marks().unmark(mark);
    marks_.clear();
}

// The data session keeps this workstation present for `numbers`: sent
// without waiting (it answers with the data session's next request). Only
// for a file whose locks live with their workstation.
void AdvisoryLocks::present(const std::vector<std::int64_t>& numbers) {
    pg::Connection* data = sessions_->data();
    if (!lives_ || numbers.empty() || !data || !data->connected()) return;
    if (presentMade_ != sessions_->dataMade()) {
        // A data session made again keeps none of the old one's presence.
        present_.clear();
        presentMade_ = sessions_->dataMade();
    }
    std::vector<std::int64_t> fresh;
    for (std::int64_t n : numbers)
        if (present_.insert(n).second) fresh.push_back(n);
    if (!fresh.empty()) data->send(presentSql(), {numbersOf(fresh)});
}

// No longer present for `numbers`: sent before the holds themselves are let
// go, so that a workstation that then takes one finds it free.
void AdvisoryLocks::absent(const std::vector<std::int64_t>& numbers) {
    pg::Connection* data = sessions_->data();
    std::vector<std::int64_t> gone;
    for (std::int64_t n : numbers)
        if (present_.erase(n)) gone.push_back(n);
    if (gone.empty() || !data || !data->connected() || presentMade_ != sessions_->dataMade()) return;
    data->send(absentSql(), {numbersOf(gone)});
}

void AdvisoryLocks::absentAll() {
    absent(std::vector<std::int64_t>(present_.begin(), present_.end()));
}

// The holds are let go before the session goes back, then their marks:
// another workstation must find the records free as soon as close returns.
// A session that holds nothing as far as every answer told (no hold kept,
// every take, look and let-go answered) goes back as it is; else it lets go
// of everything, and one whose unlock did not answer is not kept. Inside a
// unit of work the unit's marks stay until it ends.
void AdvisoryLocks::close() {
    for (const auto& [primaryKey, hold] : held_) awaitSentUnder(hold);
    absentAll();
    if (conn_ && conn_->connected()) {
        const bool holdsNothing = held_.empty() && lapsed_.empty() && !unsure_;
        const bool clean = holdsNothing || conn_->exec("SELECT pg_advisory_unlock_all()").ok();
        if (clean) sessions_->giveBack(std::move(conn_));
    }
    conn_.reset();
    held_.clear();
    lapsed_.clear();
    dropMarks();
    present_.clear();
    if (opened_) sessions_->leave(this);
    opened_ = false;
    unsure_ = false;
}

// The connection went away, and every hold with it on the server: once
// connected again, the records held before are taken back as far as they
// may be (takeBack). A session the server ended while idle is found so
// before anything is sent on it. A data session made again since this
// workstation said it was present for its holds says so again.
bool AdvisoryLocks::usable() {
    if (!conn_ || !conn_->standing()) {
        ++renewals_;
        if (conn_) sessions_->lostSession(conn_->sessionId());
        if (conn_ ? !conn_->reconnect() : !(open() && conn_)) return false;
        // The marks of the holds that went go too: a hold taken back is
        // one that lasts.
        for (auto& [primaryKey, hold] : held_) lapsed_.insert_or_assign(primaryKey, Lapsed{std::move(hold)});
        held_.clear();
        dropMarks();
    }
    if (lives_ && presentMade_ != sessions_->dataMade()) {
        std::vector<std::int64_t> numbers;
        for (const auto& [primaryKey, hold] : held_) numbers.push_back(hold.number);
        for (const auto& [primaryKey, lapsed] : lapsed_)
            if (!lapsed.forGood) numbers.push_back(lapsed.hold.number);
        present(numbers);
    }
    takeBack();
    return true;
}

// A lapsed hold is taken again, then the record read again (now that nobody
// else can change it): unless it is as this connection saw it, it is let
// go and lost for good.
void AdvisoryLocks::takeBack() {
    for (auto it = lapsed_.begin(); it != lapsed_.end();) {
        Lapsed& lapsed = it->second;
        if (lapsed.forGood) {
            ++it;
            continue;
        }
        const auto r = conn_->run(retakeSql_, withOwn({lapsed.hold.number}));
        if (!r.ok()) {   // the session went again: the next look
            unsure_ = true;
            return;
        }
        if (!r.boolean(0, 0)) {
            ++it;
            continue;
        }
        const auto now = conn_->run(recordNow_, {it->first});
        if (now.ok() && now.rows() == 1 && !lapsed.hold.seen.empty() && now.bytes(0, 0) == lapsed.hold.seen) {
            held_.insert_or_assign(it->first, std::move(lapsed.hold));
            it = lapsed_.erase(it);
            continue;
        }
        letGo(lapsed.hold.number);
        if (!now.ok()) return;
        lapsed.forGood = true;
        absent({lapsed.hold.number});
        ++it;
    }
}

// A lock refused for a session of this workstation's own that it found
// gone and the server keeps on (HoldSessions::lostSession): the lock itself,
// or the workstation's presence for it, held by that session. No other
// workstation holds it: the refusal is the lost connection's, told so.
HoldResult AdvisoryLocks::refused(std::int64_t number) {
    const std::string lost = sessions_->lostSessions();
    if (lost.empty()) return HoldResult::HeldByOther;
    const auto r = conn_->run(heldByLostSql(), {number, lost});
    if (!r.ok() || r.rows() != 1 || !r.boolean(0, 0)) return HoldResult::HeldByOther;
    lostSessionMet_ = true;
    return HoldResult::Error;
}

void AdvisoryLocks::taken(const std::string& primaryKey, std::int64_t number) {
    held_.insert_or_assign(primaryKey, Held{number, {}, {}, false, ++takings_});
    lapsed_.erase(primaryKey);
    present({number});
}

// A hold that cannot be looked at (no server) counts as held: what the
// caller does next meets the lost server.
bool AdvisoryLocks::stillHolds(const std::string& primaryKey) {
    usable();
    return held_.count(primaryKey) != 0;
}

std::optional<AdvisoryLocks::Standing> AdvisoryLocks::standing(const std::string& primaryKey) {
    if (!held_.count(primaryKey) && !lapsed_.count(primaryKey)) return std::nullopt;
    usable();
    const auto it = held_.find(primaryKey);
    if (it == held_.end() || !conn_) return std::nullopt;
    return Standing{it->second.number, conn_->backendPid(), it->second.current(), it->second.taking};
}

void AdvisoryLocks::lose(const std::string& primaryKey) {
    const auto it = held_.find(primaryKey);
    if (it == held_.end()) return;
    awaitSentUnder(it->second);
    Lapsed lost{std::move(it->second), true};
    held_.erase(it);
    absent({lost.hold.number});
    // The session may still hold the lock (the record was changed under
    // it): let go.
    if (conn_ && conn_->connected()) letGo(lost.hold.number);
    lapsed_.insert_or_assign(primaryKey, std::move(lost));
    dropMark(primaryKey);
}

// A read inside a unit of work that wrote the record sees what the unit
// wrote: that too stands only once the unit lands. Any other read sees the
// record as it landed.
void AdvisoryLocks::saw(const std::string& primaryKey, std::string_view stored) {
    const auto it = held_.find(primaryKey);
    if (it == held_.end()) return;
    Held& hold = it->second;
    if (hold.unlanded.empty()) hold.seen.assign(stored);
    else remember(hold, sessions_->workDepth(), stored);
}

void AdvisoryLocks::wrote(const std::string& primaryKey, std::string_view stored) {
    const auto it = held_.find(primaryKey);
    if (it == held_.end()) return;
    const int depth = sessions_->workDepth();
    if (depth == 0) it->second.seen.assign(stored);
    else remember(it->second, depth, stored);
}

void AdvisoryLocks::remember(Held& hold, int depth, std::string_view image) {
    if (!hold.unlanded.empty() && hold.unlanded.back().depth == depth) hold.unlanded.back().image.assign(image);
    else hold.unlanded.push_back({depth, std::string(image)});
}

// An inner unit that landed hands its image to the unit around it; the
// outermost makes it what was seen. A unit undone takes its image with it.
// Once the outermost ended, nothing sent in it is left to run under a hold.
void AdvisoryLocks::unitEnded(int depth, bool landed) {
    const auto settle = [&](Held& hold) {
        if (depth == 0) hold.sentLate = false;
        if (hold.unlanded.empty() || hold.unlanded.back().depth <= depth) return;
        std::string image = std::move(hold.unlanded.back().image);
        std::erase_if(hold.unlanded, [&](const Unlanded& u) { return u.depth > depth; });
        if (!landed) return;
        if (depth == 0) hold.seen = std::move(image);
        else remember(hold, depth, image);
    };
    for (auto& [primaryKey, hold] : held_) settle(hold);
    for (auto& [primaryKey, lapsed] : lapsed_) settle(lapsed.hold);
}

void AdvisoryLocks::sentUnder(const std::string& primaryKey) {
    if (const auto it = held_.find(primaryKey); it != held_.end()) it->second.sentLate = true;
}

// The data session takes in the answers of what it sent (a failure among
// them is told by its next request, as it would have been): the server has
// run those statements, each while the hold it tests stood.
void AdvisoryLocks::awaitSentUnder(const Held& hold) {
    if (!hold.sentLate) return;
    if (pg::Connection* data = sessions_->data(); data && data->connected()) data->awaitSent();
    for (auto& [primaryKey, each] : held_) each.sentLate = false;
}

// A connection found gone is made again once, holds and all.
HoldResult AdvisoryLocks::hold(const std::string& primaryKey) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!usable()) return HoldResult::Error;
        if (held_.count(primaryKey)) return HoldResult::AlreadyHeld;
        heldAt_.reset();
        forgetStaleMarks();
        // A record marked now was read along with its mark: the take tells
        // whether that read still stands.
        const bool marksNow = !lives_ && sessions_->unitOpen() && !marks_.count(primaryKey);
        if (const auto notHad = markForUnit({primaryKey}, true)) return *notHad;
        const Take t = tryHold(primaryKey, marksNow && readAlong_);
        if (t.result != HoldResult::Error) return waitOutMark(primaryKey, t);
        if (conn_->connected()) return t.result;
    }
    return HoldResult::Error;
}

AdvisoryLocks::Take AdvisoryLocks::tryHold(const std::string& primaryKey, bool snapshotAfter) {
    if (held_.count(primaryKey)) return {HoldResult::AlreadyHeld};
    const std::uint64_t seed = seed_(scope_, primaryKey);
    // The record's first hold gives it the first free number from its seed
    // on (or finds the one another session just gave it).
    for (int probe = 0; probe < kProbes; ++probe) {
        std::vector<pg::Param> params{file_, primaryKey, lockNumber(seed, probe)};
        if (!lives_) {
            params.emplace_back(markOf(primaryKey));
            params.emplace_back(dataSession());
        }
        pg::Result after;
        const auto r = snapshotAfter ? conn_->runThen(takeSql_, withOwn(std::move(params)), "SELECT pg_current_snapshot()", after)
                                     : conn_->run(takeSql_, withOwn(std::move(params)));
        if (!r.ok()) {
            unsure_ = true;
            return {HoldResult::Error};
        }
        if (r.rows() == 1) {
            const std::int64_t number = r.integer(0, 0);
            const bool marked = !lives_ && r.boolean(0, 2);
            if (!r.boolean(0, 1)) return {marked ? HoldResult::HeldByOther : refused(number), number, marked};
            taken(primaryKey, number);
            if (!marked && after.ok() && after.rows() == 1) {
                heldAt_ = after.text(0, 0);
                takeXact_ = lives_ ? std::string() : r.text(0, 3);
            }
            return {HoldResult::Taken, number, marked};
        }
    }
    return {HoldResult::Error};
}

// The marks are had before the holds are taken: whoever sees the hold of a
// unit sees its mark.
std::optional<HoldResult> AdvisoryLocks::markForUnit(const std::vector<std::string>& primaryKeys, bool readAlong) {
    if (lives_ || !sessions_->unitOpen()) return std::nullopt;
    forgetStaleMarks();
    std::vector<MarkKey> keys;
    sentMarks_.clear();
    for (const std::string& pk : primaryKeys)
        if (!marks_.count(pk)) {
            keys.push_back(markOf(pk));
            marks_.insert_or_assign(pk, keys.back());
            sentMarks_.push_back(pk);
        }
    if (keys.empty()) return std::nullopt;
    sessions_->marks().sendMarks(keys, sessions_->workDepth(), file_);
    if (readAlong && readAlong_ && primaryKeys.size() == 1) readAlong_(primaryKeys[0]);
    const MarkWait how = settleMarks();
    if (how == MarkWait::Done) return std::nullopt;
    return markNotHad(how);
}

std::int64_t AdvisoryLocks::dataSession() const {
    return sessions_->data() ? sessions_->data()->backendPid() : 0;
}

// Past the busy wait the record counts as held elsewhere. A wait the server
// ended because the other workstation waits for this one, or a lost data
// session, is a failure of the store (told by the data session's refusal).
HoldResult AdvisoryLocks::markNotHad(MarkWait how) {
    return how == MarkWait::TimedOut ? HoldResult::HeldByOther : HoldResult::Error;
}

// A record found held is taken once more once the mark went: another
// workstation's unit may mark it again meanwhile, so this goes on while the
// marks keep coming, each wait bounded, up to a few rounds.
HoldResult AdvisoryLocks::waitOutMark(const std::string& primaryKey, Take take) {
    constexpr int kRounds = 3;
    for (int round = 0; take.markedElsewhere && round < kRounds; ++round) {
        const MarkWait how = sessions_->marks().waitOut(markOf(primaryKey));
        if (take.result == HoldResult::Taken) {
            if (how == MarkWait::Done) return HoldResult::Taken;
            release(primaryKey);
            return markNotHad(how);
        }
        if (how != MarkWait::Done) return markNotHad(how);
        take = tryHold(primaryKey);
        if (take.result == HoldResult::Error) return take.result;
    }
    if (take.markedElsewhere) {
        if (take.result == HoldResult::Taken) release(primaryKey);
        take.result = HoldResult::HeldByOther;
    }
    if (take.result != HoldResult::Taken) dropMark(primaryKey);
    return take.result;
}

MarkWait AdvisoryLocks::settleMarks() {
    const MarkWait how = sessions_->marks().settle();
    if (how != MarkWait::Done)
        for (const std::string& pk : sentMarks_) marks_.erase(pk);
    sentMarks_.clear();
    return how;
}

std::vector<HoldResult> AdvisoryLocks::holdEach(const std::vector<std::string>& primaryKeys) {
    heldAt_.reset();
    std::vector<HoldResult> results(primaryKeys.size(), HoldResult::AlreadyHeld);
    std::vector<size_t> asked;
    for (size_t i = 0; i < primaryKeys.size(); ++i)
        if (!held_.count(primaryKeys[i])) asked.push_back(i);
    const auto oneByOne = [&](const std::vector<size_t>& which) {
        for (size_t i : which) results[i] = hold(primaryKeys[i]);
        return results;
    };
    if (asked.size() < 2 || !usable()) return oneByOne(asked);
    const size_t length = primaryKeys[asked[0]].size();
    std::vector<std::string> askedKeys;
    std::string packed, numbers, marks;
    for (size_t i : asked) {
        if (primaryKeys[i].size() != length) return oneByOne(asked);
        askedKeys.push_back(primaryKeys[i]);
        packed += primaryKeys[i];
        if (!numbers.empty()) numbers += ',';
        numbers += std::to_string(lockNumber(seed_(scope_, primaryKeys[i]), 0));
        if (!marks.empty()) marks += ',';
        marks += std::to_string(markOf(primaryKeys[i]));
    }
    if (const auto notHad = markForUnit(askedKeys)) {
        for (size_t i : asked) results[i] = *notHad;
        return results;
    }
    std::vector<pg::Param> params{file_, packed, std::int64_t(length), std::int64_t(asked.size()), numbers};
    if (!lives_) {
        params.emplace_back(marks);
        params.emplace_back(dataSession());
    }
    // What the data looked like once the holds were taken comes in the
    // same round trip (heldAt()).
    pg::Result after;
    const auto r = conn_->runThen(takeEachSql_, withOwn(std::move(params)), "SELECT pg_current_snapshot()", after);
    if (!r.ok()) {
        unsure_ = true;
        return oneByOne(asked);   // the session is made again there when it went away
    }
    std::vector<bool> answered(asked.size(), false);
    std::vector<std::pair<size_t, Take>> marked;   // met marks of other workstations
    for (int row = 0; row < r.rows(); ++row) {
        const size_t n = size_t(r.integer(row, 0) - 1);
        if (n >= asked.size() || answered[n]) {
            unsure_ = true;   // a lock taken twice, or for no record asked: let go at close
            continue;
        }
        answered[n] = true;
        const size_t i = asked[n];
        const bool elsewhere = !lives_ && r.boolean(row, 3);
        if (!r.boolean(row, 2)) {
            results[i] = HoldResult::HeldByOther;
            if (!elsewhere) dropMark(primaryKeys[i]);
        } else {
            taken(primaryKeys[i], r.integer(row, 1));
            results[i] = HoldResult::Taken;
        }
        if (elsewhere) marked.emplace_back(i, Take{results[i], r.integer(row, 1), true});
    }
    for (const auto& [i, take] : marked) results[i] = waitOutMark(primaryKeys[i], take);
    std::vector<size_t> left;
    for (size_t n = 0; n < asked.size(); ++n)
        if (!answered[n]) left.push_back(asked[n]);
    if (marked.empty() && left.empty() && after.ok() && after.rows() == 1) heldAt_ = after.text(0, 0);
    return oneByOne(left);
}

void AdvisoryLocks::releaseEach(const std::vector<std::string>& primaryKeys) {
    std::vector<std::int64_t> numbers;
    for (const std::string& pk : primaryKeys) {
        lapsed_.erase(pk);
        const auto it = held_.find(pk);
        if (it == held_.end()) continue;
        awaitSentUnder(it->second);
        numbers.push_back(it->second.number);
        held_.erase(it);
    }
    absent(numbers);
    if (!numbers.empty() && conn_ && !conn_->run(releaseLocksSql(), {numbersOf(numbers)}).ok()) unsure_ = true;
    for (const std::string& pk : primaryKeys) dropMark(pk);
}

// A look takes each lock it looks at and lets it go in the same
// expression: answered, it left nothing held.
pg::Result AdvisoryLocks::looked(pg::Result r) {
    if (!r.ok()) unsure_ = true;
    return r;
}

void AdvisoryLocks::letGo(std::int64_t number) {
    if (!conn_->run("SELECT pg_advisory_unlock($1)", {number}).ok()) unsure_ = true;
}

std::optional<std::string> AdvisoryLocks::heldAtAsRead(const std::string& readAt) {
    std::optional<std::string> at = heldAt();
    if (!at || !onlyOwnEndedBetween(readAt, *at, takeXact_)) return std::nullopt;
    return at;
}

bool AdvisoryLocks::heldByOther(const std::string& primaryKey) {
    if (!usable() || held_.count(primaryKey)) return false;
    if (lapsed_.count(primaryKey)) return true;
    const auto r = looked(conn_->run(heldElsewhereSql_, withOwn({file_, primaryKey})));
    return r.ok() && r.rows() == 1 && r.boolean(0, 0);
}

void AdvisoryLocks::release(const std::string& primaryKey) {
    if (const auto it = lapsed_.find(primaryKey); it != lapsed_.end()) {
        absent({it->second.hold.number});
        lapsed_.erase(it);
    }
    const auto it = held_.find(primaryKey);
    if (it == held_.end()) return;
    awaitSentUnder(it->second);
    absent({it->second.number});
    letGo(it->second.number);
    held_.erase(it);
    dropMark(primaryKey);
}

// Inside a unit of work the unit's marks stay until it ends.
void AdvisoryLocks::releaseAll() {
    for (const auto& [primaryKey, hold] : held_) awaitSentUnder(hold);
    absentAll();
    lapsed_.clear();
    if (held_.empty() || !conn_) return dropMarks();
    held_.clear();
    if (!conn_->exec("SELECT pg_advisory_unlock_all()").ok()) unsure_ = true;
    dropMarks();
}

bool AdvisoryLocks::heldByOtherWithinAny(const std::vector<std::pair<std::string, std::string>>& spans) {
    if (spans.size() == 1) return heldByOtherWithin(spans[0].first, spans[0].second);
    if (spans.empty()) return false;
    if (!usable()) return false;
    const size_t length = spans[0].first.size();
    std::string lows, highs;
    for (const auto& [lowest, highest] : spans) {
        if (lowest.size() != length || highest.size() != length) return false;
        lows += lowest;
        highs += highest;
    }
    const auto r = looked(conn_->run(heldWithinAnySql_,
                                     withOwn({file_, lows, highs, std::int64_t(length), std::int64_t(spans.size())})));
    return r.ok() && r.rows() == 1 && r.boolean(0, 0);
}

bool AdvisoryLocks::heldByOtherWithin(const std::string& lowest, const std::string& highest) {
    if (!usable()) return false;
    const auto r = looked(conn_->run(heldWithinSql_, withOwn({file_, lowest, highest})));
    return r.ok() && r.rows() == 1 && r.boolean(0, 0);
}

} // namespace ludramek::pg_store
