#include "data/store_sqlite_file.h"

#include <cstring>
#include <functional>
#include <optional>

namespace ludramek::sqlite_store {

// Inside a unit the record is marked before its hold is taken: whoever
// sees the hold sees the mark.
HoldResult KernelHolds::hold(const std::string& primaryKey) {
    const std::uint64_t at = offset(primaryKey);
    if (locks_.holds(at)) return HoldResult::AlreadyHeld;
    if (marksOf_ != db_.marks().generation()) {
        marked_.clear();
        marksOf_ = db_.marks().generation();
    }
    const std::uint64_t mark = RecordMarks::offsetOf(file_, primaryKey);
    if (db_.workDepth() > 0 && !marked_.count(primaryKey)) {
        if (!db_.marks().mark(mark)) return HoldResult::Error;
        marked_.emplace(primaryKey, mark);
    }
    HoldResult result = locks_.hold(at);
    if ((result == HoldResult::Taken || result == HoldResult::HeldByOther) && db_.marks().markedElsewhere(mark))
        result = waitOutMark(primaryKey, result);
    if (result != HoldResult::Taken) {
        // A mark whose hold was not had goes at once.
        if (const auto it = marked_.find(primaryKey); it != marked_.end()) {
            db_.marks().unmark(it->second);
            marked_.erase(it);
        }
    }
    return result;
}

HoldResult KernelHolds::waitOutMark(const std::string& primaryKey, HoldResult taken) {
    const std::uint64_t at = offset(primaryKey), mark = RecordMarks::offsetOf(file_, primaryKey);
    const WaitNotice& notice = db_.markNotice();
    bool told = false;
    const auto tick = [&] {
        told = true;
        if (notice) notice(kBusyWaitWords);
    };
    constexpr int kRounds = 3;
    for (int round = 0; round < kRounds; ++round) {
        const RecordMarks::Wait how =
            db_.marks().waitOut(mark, db_.markWait(), sqlite::Connection::kWaitToldAfter, tick);
        if (how != RecordMarks::Wait::Done) {
            if (taken == HoldResult::Taken) locks_.release(at);
            taken = how == RecordMarks::Wait::TimedOut ? HoldResult::HeldByOther : HoldResult::Error;
            break;
        }
        if (taken == HoldResult::Taken) break;
        taken = locks_.hold(at);
        if (taken != HoldResult::HeldByOther || !db_.marks().markedElsewhere(mark)) break;
    }
    if (told && notice) notice("");
    return taken;
}

void KernelHolds::dropMark(const std::string& primaryKey) {
    if (marksOf_ != db_.marks().generation()) return marked_.clear();
    const auto it = marked_.find(primaryKey);
    if (it == marked_.end()) return;
    db_.unmarkAfterUnit(it->second);
    marked_.erase(it);
}

void KernelHolds::dropMarks() {
    if (marksOf_ == db_.marks().generation())
        for (const auto& [primaryKey, mark] : marked_) db_.unmarkAfterUnit(mark);
    marked_.clear();
}

namespace {

bool isBusy(int rc) { return (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED; }
bool isConstraint(int rc) { return (rc & 0xFF) == SQLITE_CONSTRAINT; }

} // namespace

SqliteRecordFile::SqliteRecordFile(std::shared_ptr<Database> db, const FileDef& def, const std::string& fileName)
    : KeyedRecordFile(def, canonicalName(fileName)), db_(std::move(db)),
      holds_(*db_, name()) {}

const char* SqliteRecordFile::failed(int rc) {
    fault_ = db_->faultOf(rc);
    return fs_status::PERMANENT_ERROR;
}

KeyedRecordFile::Found SqliteRecordFile::attach(OpenMode mode) {
    fault_ = StoreFault::Damaged;
    Found found = Found::Error;
    if (mode != OpenMode::Output || db_->createOrEmpty(name(), def()))
        found = db_->lookup(name(), def().keys, table_);
    if (found == Found::Error) failed(sqlite3_extended_errcode(db_->conn().get()));
    return found;
}

bool SqliteRecordFile::ready() {
    if (table_->valid) return true;
    // This process replaced the file (opened it for output with another key
    // layout, or dropped and created it) while this connection was open.
    std::shared_ptr<Table> now;
    if (db_->lookup(name(), def().keys, now) != FileFound::Yes) return false;
    table_ = now;
    return true;
}

bool SqliteRecordFile::viewed() const {
    return !holding() && db_->readView().lives() && db_->workDepth() == 0;
}

// As on the server (PgRecordFile::changeMark): inside a read snapshot an
// input connection's rows are the open view's; a connection that holds
// reads outside it.
ChangeMark SqliteRecordFile::changeMark() {
    if (holding()) db_->readView().end();
    else if (viewed()) return db_->readView().isOpen() ? db_->readView().mark() : ChangeMark{};
    ChangeMark m;
    m.known = db_->counting();
    m.local = db_->changeCount();
    return m;
}

bool SqliteRecordFile::fetch(KeyQuery q, int keyIndex, std::string_view key, std::int64_t seq, int limit,
                             const Having& only, const Fields&, std::vector<Row>& rows, ChangeMark& mark) {
    if (keyIndex >= table_->keyCount()) return false;
    bool inView = false;
    if (holding()) db_->readView().end();
    else inView = db_->readView().enter(db_->workDepth() > 0);
    mark = inView ? db_->readView().mark() : changeMark();
    sqlite::Stmt& st = table_->read(q, keyIndex, only);
    if (!st.ok()) {
        failed(st.prepareResult());
        return false;
    }
    st.bind(1, key);
    if (q != KeyQuery::Equal) {
        if (keyIndex > 0) st.bind(2, seq);
        st.bind(keyIndex > 0 ? 3 : 2, std::int64_t(limit));
    }
    if (!only.any()) st.bindInPlace(keyIndex > 0 ? 4 : 3, only.bytes);
    sqlite::Use use(st);
    sqlite::WaitScope told(db_->conn());
    int rc = SQLITE_DONE;
    const size_t first = rows.size();
    while (int(rows.size() - first) < limit && (rc = st.step()) == SQLITE_ROW) {
        Row& row = newRow(rows);
        row.rec.assign(st.blob(0));
        row.key.assign(st.blob(1));
        row.seq = st.integer(2);
    }
    if (int(rows.size() - first) == limit || rc == SQLITE_DONE) return true;
    failed(rc);
    return false;
}

namespace {

// Runs a change statement to its end, retrying a busy database when it is
// not inside a unit of work (inside one, the unit already holds the writer).
int runChange(Database& db, sqlite::Stmt& st, const std::function<void(sqlite::Stmt&)>& onRow) {
    const bool inWork = db.workDepth() > 0;
    int rc = SQLITE_OK;
    db.beforeChange();
    sqlite::WaitScope told(db.conn());
    for (int attempt = 0; attempt < kBusyAttempts; ++attempt) {
        while ((rc = st.step()) == SQLITE_ROW)
            if (onRow) onRow(st);
        sqlite3_reset(st.get());
        if (!isBusy(rc) || inWork) break;
    }
    db.noteChange();
    return rc;
}

} // namespace

// Inside a unit of work nobody else writes until it ends, so the sequences
// are read first and the insert is a plain one: a RETURNING insert opens a
// statement journal for every record. A lone write takes them in its one
// statement.
const char* SqliteRecordFile::insertRow(const std::string& bytes, std::string_view stored) {
    const bool inWork = db_->workDepth() > 0;
    sqlite::Stmt& st = inWork ? table_->insertWithSeqs() : table_->insert();
    if (!st.ok()) return failed(st.prepareResult());
    sqlite::Use use(st);
    const int n = table_->keyCount();
    bool duplicate = false;
    keys_.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        std::string& key = keys_[size_t(i)];
        def().keys[size_t(i)].extractInto(bytes, key);
        st.bindInPlace(i + 1, key);
        if (!inWork || i == 0) continue;
        const std::optional<std::int64_t> seq = table_->takeSeq(i, key);
        if (!seq) return fs_status::PERMANENT_ERROR;
        duplicate = duplicate || *seq > 1;
        st.bind(n + 1 + i, *seq);
    }
    st.bindInPlace(n + 1, stored);
    const int rc = runChange(*db_, st, [&](sqlite::Stmt& s) {   // the RETURNING row of a lone write
        for (int i = 1; i < n; ++i)
            if (s.integer(i - 1) > 1) duplicate = true;
    });
    if (isConstraint(rc)) return fs_status::DUPLICATE_KEY;
    if (rc != SQLITE_DONE) return failed(rc);
    return duplicate ? fs_status::OK_DUP_ALT : fs_status::OK;
}

// One insert each, in a savepoint (a transaction of its own outside a unit
// of work) that a refused one takes back with the others.
const char* SqliteRecordFile::insertRows(const std::vector<std::string>& bytes, const std::vector<std::string>& stored) {
    const char* status = fs_status::OK;
    const bool done = db_->atomically([&] {
        for (size_t i = 0; i < bytes.size(); ++i) {
            const char* one = insertRow(bytes[i], stored[i]);
            if (one[0] != '0') {
                status = one;
                return false;
            }
        }
        return true;
    });
    if (done) return fs_status::OK;
    table_->forgetSeqs();   // counted for records taken back
    return status == fs_status::OK ? failed(sqlite3_extended_errcode(db_->conn().get())) : status;
}

const char* SqliteRecordFile::updateRow(const std::string& primaryKey, const std::string& bytes,
                                        std::string_view stored) {
    sqlite::Stmt& st = table_->update();
    if (!st.ok()) return failed(st.prepareResult());
    sqlite::Use use(st);
    const int n = table_->keyCount();
    st.bind(1, primaryKey);
    for (int i = 1; i < n; ++i) st.bind(i + 1, def().keys[size_t(i)].extract(bytes));
    st.bindInPlace(n + 1, stored);
    table_->forgetSeqs();
    const int rc = runChange(*db_, st, nullptr);
    if (isConstraint(rc)) return fs_status::DUPLICATE_KEY;
    if (rc != SQLITE_DONE) return failed(rc);
    return sqlite3_changes(db_->conn().get()) == 0 ? fs_status::NOT_FOUND : fs_status::OK;
}

const char* SqliteRecordFile::deleteRow(const std::string& primaryKey) {
    sqlite::Stmt& st = table_->remove();
    if (!st.ok()) return failed(st.prepareResult());
    sqlite::Use use(st);
    st.bindInPlace(1, primaryKey);
    table_->forgetSeqs();
    const int rc = runChange(*db_, st, nullptr);
    if (rc != SQLITE_DONE) return failed(rc);
    return sqlite3_changes(db_->conn().get()) == 0 ? fs_status::NOT_FOUND : fs_status::OK;
}

bool SqliteRecordFile::heldByOtherWithin(const std::string& lowest, const std::string& highest) {
    sqlite::Stmt& st = table_->keysWithin();
    if (!st.ok()) return false;
    sqlite::Use use(st);
    st.bind(1, lowest).bind(2, highest);
    while (st.step() == SQLITE_ROW)
        if (holds_.heldByOther(std::string(st.blob(0)))) return true;
    return false;
}

// The copies go in one statement, their sequences counted as insertRow()
// counts them inside a unit (the move runs inside a unit or a transaction
// of its own, so nobody else writes meanwhile): numbering the duplicates in
// SQL alone would sort the range once per alternate key and read the table
// written to.
bool SqliteRecordFile::copyRows(const std::string& lowest, const std::string& highest, SqliteRecordFile& to,
                                const char*& status) {
    sqlite::Stmt& ins = table_->copyWithinTo(*to.table_);
    if (!ins.ok()) return false;
    sqlite::Use use(ins);
    ins.bindInPlace(1, lowest).bindInPlace(2, highest);
    Table::bindTable(ins, 3, *to.table_);
    const int changed = runChange(*db_, ins, nullptr);
    if (isConstraint(changed)) status = fs_status::DUPLICATE_KEY;
    return changed == SQLITE_DONE;
}

std::optional<std::int64_t> SqliteRecordFile::lastId() {
    sqlite::Stmt& st = table_->lastId();
    if (!st.ok()) return std::nullopt;
    sqlite::Use use(st);
    if (st.step() != SQLITE_ROW) return std::nullopt;
    return st.integer(0);   // NULL reads as 0
}

bool SqliteRecordFile::removeAbove(std::int64_t id) {
    sqlite::Stmt& st = table_->removeAbove();
    if (!st.ok()) return false;
    sqlite::Use use(st);
    st.bind(1, id);
    return runChange(*db_, st, nullptr) == SQLITE_DONE;
}

const char* SqliteRecordFile::moveRows(const KeySpans& spans, KeyedRecordFile* to, bool keep) {
    auto* target = static_cast<SqliteRecordFile*>(to);
    if (target && target->db_ != db_) return fs_status::PERMANENT_ERROR;
    for (const auto& [lowest, highest] : spans)
        if (const char* status = moveSpan(lowest, highest, target, keep); status != fs_status::OK) return status;
    return fs_status::OK;
}

const char* SqliteRecordFile::moveSpan(const std::string& lowest, const std::string& highest, SqliteRecordFile* target,
                                       bool keep) {
    const char* status = fs_status::OK;
    const bool inWork = db_->workDepth() > 0;
    table_->forgetSeqs();
    // Inside a unit the copies are the target's rows above its last id now.
    std::optional<std::int64_t> lastId;
    if (target && inWork && !(lastId = target->lastId())) return fs_status::PERMANENT_ERROR;
    auto body = [&] {
        if (target && !copyRows(lowest, highest, *target, status)) return false;
        if (keep) return true;
        sqlite::Stmt& st = table_->removeWithin();
        if (!st.ok()) return false;
        sqlite::Use use(st);
        st.bindInPlace(1, lowest).bindInPlace(2, highest);
        // Records copied live on in their copies: zeroing the bytes they
        // leave behind would protect nothing and only cost time.
        if (target) db_->zeroDeleted(false);
        const bool removed = runChange(*db_, st, nullptr) == SQLITE_DONE;
        if (target) db_->zeroDeleted(true);
        return removed;
    };
    // A savepoint per move would cost more than the move: inside a unit a
    // failed move takes back the copies it made (the copy leaves those
    // before a refused one; a failed delete changes nothing).
    bool done = inWork ? body() : db_->atomically(body);
    if (!done && lastId && !target->removeAbove(*lastId)) status = fs_status::PERMANENT_ERROR;
    // Counted sequences outlive a move only inside a unit that keeps it.
    if (target && (!done || !inWork)) target->table_->forgetSeqs();
    if (!done && status == fs_status::OK) status = fs_status::PERMANENT_ERROR;
    return status;
}

} // namespace ludramek::sqlite_store
