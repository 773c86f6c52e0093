#include "data/store_sqlite_file.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace ludramek::sqlite_store {

namespace {

constexpr std::int64_t kLowestSeq = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kHighestSeq = std::numeric_limits<std::int64_t>::max();

bool isBusy(int rc) { return (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED; }
bool isConstraint(int rc) { return (rc & 0xFF) == SQLITE_CONSTRAINT; }

} // namespace

SqliteRecordFile::SqliteRecordFile(std::shared_ptr<Database> db, const FileDef& def, const std::string& fileName)
    : db_(std::move(db)), def_(def), name_(canonicalName(fileName)) {}

SqliteRecordFile::~SqliteRecordFile() {
    if (open_) close();
}

void SqliteRecordFile::setDbError() { set(fs_status::PERMANENT_ERROR); }

std::string SqliteRecordFile::padded(const Record& rec) const {
    std::string b(rec.bytes().substr(0, size_t(def_.recordLength)));
    b.resize(size_t(def_.recordLength), ' ');
    return b;
}

void SqliteRecordFile::open(OpenMode mode) {
    if (open_) return set(fs_status::ALREADY_OPEN);
    if (def_.keys.empty() || name_.empty()) return setDbError();
    if (mode == OpenMode::Output && !db_->createOrEmpty(name_, def_.keys)) return setDbError();
    switch (db_->lookup(name_, def_.keys, table_)) {
    case Database::Found::Yes: break;
    case Database::Found::Missing: return set(fs_status::FILE_MISSING);
    case Database::Found::OtherLayout: return set(fs_status::ATTRIBUTE_CONFLICT);
    case Database::Found::Error: return setDbError();
    }
    if (mode == OpenMode::InputOutput && !locks_.open(db_->lockFile())) {
        table_.reset();
        return setDbError();
    }
    open_ = true;
    mode_ = mode;
    dropAhead();
    batch_ = 0;
    // Opening positions at the first record along the primary key.
    keyRef_ = 0;
    pos_ = Position::Before;
    posKey_.clear();
    posSeq_ = kLowestSeq;
    set(fs_status::OK);
}

void SqliteRecordFile::close() {
    if (!open_) return set(fs_status::NOT_OPEN);
    locks_.close();
    table_.reset();
    dropAhead();
    open_ = false;
    pos_ = Position::None;
    set(fs_status::OK);
}

void SqliteRecordFile::unlock() {
    if (!open_) return set(fs_status::NOT_OPEN);
    locks_.releaseAll();
    set(fs_status::OK);
}

bool SqliteRecordFile::usable() {
    if (table_->valid) return true;
    // This process replaced the file (opened it for output with another key
    // layout, or dropped and created it) while this connection was open.
    std::shared_ptr<Table> now;
    if (db_->lookup(name_, def_.keys, now) == Database::Found::Yes) {
        table_ = now;
        return true;
    }
    setDbError();
    return false;
}

bool SqliteRecordFile::checkOpen(bool forRead) {
    if (!open_) {
        set(fs_status::NOT_OPEN);
        return false;
    }
    if (forRead && mode_ == OpenMode::Output) {
        set(fs_status::NOT_OPEN_INPUT);
        return false;
    }
    return usable();
}

// The read statement of a query along a key, bound and ready to step.
sqlite::Stmt& SqliteRecordFile::boundRead(Query q, int keyIndex, std::string_view key, std::int64_t seq,
                                          int limit) {
    sqlite::Stmt& st = table_->read(q, keyIndex);
    if (!st.ok()) return st;
    st.bind(1, key);
    if (keyIndex > 0 && q != Query::Equal) st.bind(2, seq);
    if (q != Query::Equal) st.bind(3, std::int64_t(limit));
    return st;
}

void SqliteRecordFile::takeRow(sqlite::Stmt& st, Row& row) {
    row.rec.assign(st.blob(0));
    row.key.assign(st.blob(1));
    row.seq = st.integer(2);
}

bool SqliteRecordFile::fetch(Query q, int keyIndex, std::string_view key, std::int64_t seq, int limit,
                             std::vector<Row>& rows) {
    sqlite::Stmt& st = boundRead(q, keyIndex, key, seq, limit);
    if (!st.ok()) return false;
    sqlite::Use use(st);
    int rc = SQLITE_DONE;
    const size_t first = rows.size();
    while (int(rows.size() - first) < limit && (rc = st.step()) == SQLITE_ROW) takeRow(st, rows.emplace_back());
    if (int(rows.size() - first) < limit && rc != SQLITE_DONE) return false;
    // A duplicate follows a row when the next row has the same alternate key.
    if (keyIndex > 0)
        for (size_t i = first; i + 1 < rows.size(); ++i) rows[i].duplicateFollows = rows[i + 1].key == rows[i].key;
    return true;
}

// fetch() of one row without its list: a keyed read is the commonest
// operation of all.
SqliteRecordFile::Fetch SqliteRecordFile::fetchOne(Query q, int keyIndex, std::string_view key, std::int64_t seq,
                                                   Row& row) {
    sqlite::Stmt& st = boundRead(q, keyIndex, key, seq, keyIndex > 0 ? 2 : 1);
    if (!st.ok()) return Fetch::Error;
    sqlite::Use use(st);
    const int rc = st.step();
    if (rc == SQLITE_DONE) return Fetch::None;
    if (rc != SQLITE_ROW) return Fetch::Error;
    takeRow(st, row);
    row.duplicateFollows = keyIndex > 0 && st.step() == SQLITE_ROW && st.blob(1) == row.key;
    return Fetch::Row;
}

void SqliteRecordFile::moveTo(Position p, const Row& row) {
    pos_ = p;
    posKey_ = row.key;
    posSeq_ = row.seq;
}

void SqliteRecordFile::dropAhead() {
    ahead_.clear();
    aheadNext_ = 0;
}

SqliteRecordFile::Hold SqliteRecordFile::holdRecord(Row& row, std::uint64_t seen) {
    const std::string pk = keyRef_ == 0 ? row.key : def_.keys[0].extract(row.rec);
    const std::uint64_t offset = recordLockOffset(name_, pk);
    switch (locks_.hold(offset)) {
    case RecordLocks::Result::AlreadyHeld: return Hold::Held;
    case RecordLocks::Result::HeldByOther: return Hold::Other;
    case RecordLocks::Result::Error: return Hold::Error;
    case RecordLocks::Result::Taken: break;
    }
    // Newly held: unless nothing changed since the row was read, its former
    // holder may have rewritten it before letting go, so read it again.
    if (db_->counting() && db_->changeCount() == seen) return Hold::Held;
    Row now;
    switch (fetchOne(Query::Equal, 0, pk, 0, now)) {
    case Fetch::Row: row.rec = std::move(now.rec); return Hold::Held;
    case Fetch::None: locks_.release(offset); return Hold::Gone;
    case Fetch::Error: locks_.release(offset); return Hold::Error;
    }
    return Hold::Error;
}

void SqliteRecordFile::read(Record& rec, int keyIndex) {
    if (!checkOpen(true)) return;
    if (keyIndex < 0 || keyIndex >= table_->keyCount()) return setDbError();
    dropAhead();
    batch_ = 0;
    const std::string key = def_.keys[size_t(keyIndex)].extract(rec.bytes());
    keyRef_ = keyIndex;
    Row row;
    const bool holding = mode_ == OpenMode::InputOutput;
    if (holding && keyIndex == 0) {
        // The primary key is known: take the hold first, then read.
        const std::uint64_t offset = recordLockOffset(name_, key);
        const auto held = locks_.hold(offset);
        if (held == RecordLocks::Result::HeldByOther) {
            row.key = key;
            moveTo(Position::At, row);
            return set(fs_status::LOCKED);
        }
        if (held == RecordLocks::Result::Error) return setDbError();
        const Fetch f = fetchOne(Query::Equal, 0, key, 0, row);
        if (f != Fetch::Row && held == RecordLocks::Result::Taken) locks_.release(offset);
        if (f == Fetch::Error) return setDbError();
        if (f == Fetch::None) {
            pos_ = Position::None;
            return set(fs_status::NOT_FOUND);
        }
    } else {
        const std::uint64_t seen = db_->changeCount();
        const Fetch f = fetchOne(Query::Equal, keyIndex, key, 0, row);
        if (f == Fetch::Error) return setDbError();
        if (f == Fetch::None) {
            pos_ = Position::None;
            return set(fs_status::NOT_FOUND);
        }
        if (holding) {
            switch (holdRecord(row, seen)) {
            case Hold::Held: break;
            case Hold::Other: moveTo(Position::At, row); return set(fs_status::LOCKED);
            case Hold::Gone: pos_ = Position::None; return set(fs_status::NOT_FOUND);
            case Hold::Error: return setDbError();
            }
        }
    }
    rec.assign(row.rec);
    moveTo(Position::At, row);
    set(row.duplicateFollows ? fs_status::OK_DUP_ALT : fs_status::OK);
}

void SqliteRecordFile::start(const Record& rec, int keyIndex, StartCond cond) {
    if (!checkOpen(true)) return;
    if (keyIndex < 0 || keyIndex >= table_->keyCount()) return setDbError();
    dropAhead();
    batch_ = 0;
    const std::string key = def_.keys[size_t(keyIndex)].extract(rec.bytes());
    Query q = Query::Equal;
    std::int64_t seq = 0;
    switch (cond) {
    case StartCond::Equal: q = Query::Equal; break;
    case StartCond::NotLess: q = Query::From; seq = kLowestSeq; break;
    case StartCond::Greater: q = Query::After; seq = kHighestSeq; break;
    case StartCond::NotGreater: q = Query::UpTo; seq = kHighestSeq; break;
    case StartCond::Less: q = Query::Before; seq = kLowestSeq; break;
    }
    keyRef_ = keyIndex;
    Row row;
    const Fetch f = fetchOne(q, keyIndex, key, seq, row);
    if (f == Fetch::Error) return setDbError();
    if (f == Fetch::None) {
        pos_ = Position::None;
        return set(fs_status::NOT_FOUND);
    }
    moveTo(Position::Before, row);
    set(fs_status::OK);
}

void SqliteRecordFile::readNext(Record& rec) { readAlong(rec, true); }
void SqliteRecordFile::readPrevious(Record& rec) { readAlong(rec, false); }

namespace {

// Rows a walk reads ahead: few at first (a start followed by one read next
// reads little), more as the walk goes on.
constexpr int kFirstBatch = 4;
constexpr int kLargestBatch = 64;

} // namespace

SqliteRecordFile::Fetch SqliteRecordFile::nextRow(bool forward, Row& row, std::uint64_t& seen) {
    if (aheadNext_ < ahead_.size() && aheadForward_ == forward && db_->counting() &&
        db_->changeCount() == aheadSeen_) {
        row = std::move(ahead_[aheadNext_++]);
        seen = aheadSeen_;
        return Fetch::Row;
    }
    dropAhead();
    const bool inclusive = pos_ == Position::Before;
    const Query q = forward ? (inclusive ? Query::From : Query::After) : (inclusive ? Query::UpTo : Query::Before);
    batch_ = db_->counting() ? std::min(batch_ ? batch_ * 2 : kFirstBatch, kLargestBatch) : 1;
    seen = db_->changeCount();
    // One row more than kept tells whether the last kept one has a duplicate
    // following.
    if (!fetch(q, keyRef_, posKey_, posSeq_, batch_ + 1, ahead_)) {
        dropAhead();
        return Fetch::Error;
    }
    if (ahead_.empty()) return Fetch::None;
    if (int(ahead_.size()) > batch_) ahead_.pop_back();
    aheadForward_ = forward;
    aheadSeen_ = seen;
    row = std::move(ahead_[0]);
    aheadNext_ = 1;
    return Fetch::Row;
}

void SqliteRecordFile::readAlong(Record& rec, bool forward) {
    if (!checkOpen(true)) return;
    if (pos_ == Position::None) return set(fs_status::NO_NEXT_RECORD);
    for (;;) {
        Row row;
        std::uint64_t seen = 0;
        const Fetch f = nextRow(forward, row, seen);
        if (f == Fetch::Error) return setDbError();
        if (f == Fetch::None) {
            pos_ = Position::None;
            return set(fs_status::END_OF_FILE);
        }
        // Whatever comes of the hold, the walk moves past this record.
        moveTo(Position::At, row);
        if (mode_ == OpenMode::InputOutput) {
            switch (holdRecord(row, seen)) {
            case Hold::Held: break;
            case Hold::Other: return set(fs_status::LOCKED);
            case Hold::Gone: continue;   // deleted meanwhile: on to the next one
            case Hold::Error: return setDbError();
            }
        }
        rec.assign(row.rec);
        return set(row.duplicateFollows ? fs_status::OK_DUP_ALT : fs_status::OK);
    }
}

namespace {

// Runs a change statement to its end, retrying a busy database when it is
// not inside a unit of work (inside one, the unit already holds the writer).
int runChange(Database& db, sqlite::Stmt& st, const std::function<void(sqlite::Stmt&)>& onRow) {
    const bool inWork = db.workDepth() > 0;
    int rc = SQLITE_OK;
    db.noteChange();
    for (int attempt = 0; attempt < 3; ++attempt) {
        while ((rc = st.step()) == SQLITE_ROW)
            if (onRow) onRow(st);
        sqlite3_reset(st.get());
        if (!isBusy(rc) || inWork) break;
    }
    db.noteChange();
    return rc;
}

} // namespace

void SqliteRecordFile::write(const Record& rec) {
    if (!open_) return set(fs_status::NOT_OPEN);
    if (mode_ == OpenMode::Input) return set(fs_status::NOT_OPEN_OUTPUT);
    if (!usable()) return;
    const std::string bytes = padded(rec);
    sqlite::Stmt& st = table_->insert();
    if (!st.ok()) return setDbError();
    sqlite::Use use(st);
    const int n = table_->keyCount();
    for (int i = 0; i < n; ++i) st.bind(i + 1, def_.keys[size_t(i)].extract(bytes));
    st.bind(n + 1, bytes);
    bool duplicate = false;
    const int rc = runChange(*db_, st, [&](sqlite::Stmt& s) {
        for (int i = 1; i < n; ++i)
            if (s.integer(i - 1) > 1) duplicate = true;
    });
    if (isConstraint(rc)) return set(fs_status::DUPLICATE_KEY);
    if (rc != SQLITE_DONE) return setDbError();
    set(duplicate ? fs_status::OK_DUP_ALT : fs_status::OK);
}

void SqliteRecordFile::rewrite(const Record& rec) {
    if (!open_) return set(fs_status::NOT_OPEN);
    if (mode_ != OpenMode::InputOutput) return set(fs_status::NOT_OPEN_IO);
    if (!usable()) return;
    const std::string bytes = padded(rec);
    const std::string pk = def_.keys[0].extract(bytes);
    if (locks_.heldByOther(recordLockOffset(name_, pk))) return set(fs_status::LOCKED);
    sqlite::Stmt& st = table_->update();
    if (!st.ok()) return setDbError();
    sqlite::Use use(st);
    const int n = table_->keyCount();
    st.bind(1, pk);
    for (int i = 1; i < n; ++i) st.bind(i + 1, def_.keys[size_t(i)].extract(bytes));
    st.bind(n + 1, bytes);
    const int rc = runChange(*db_, st, nullptr);
    if (isConstraint(rc)) return set(fs_status::DUPLICATE_KEY);
    if (rc != SQLITE_DONE) return setDbError();
    set(sqlite3_changes(db_->conn().get()) == 0 ? fs_status::NOT_FOUND : fs_status::OK);
}

void SqliteRecordFile::remove(const Record& rec) {
    if (!open_) return set(fs_status::NOT_OPEN);
    if (mode_ != OpenMode::InputOutput) return set(fs_status::NOT_OPEN_IO);
    if (!usable()) return;
    const std::string pk = def_.keys[0].extract(rec.bytes());
    if (locks_.heldByOther(recordLockOffset(name_, pk))) return set(fs_status::LOCKED);
    sqlite::Stmt& st = table_->remove();
    if (!st.ok()) return setDbError();
    sqlite::Use use(st);
    st.bind(1, pk);
    const int rc = runChange(*db_, st, nullptr);
    if (rc != SQLITE_DONE) return setDbError();
    set(sqlite3_changes(db_->conn().get()) == 0 ? fs_status::NOT_FOUND : fs_status::OK);
}

} // namespace ludramek::sqlite_store
