#include "data/store_record_file.h"
#include "data/sqlite_db.h"
#include "data/stored_record.h"
#include "data/text1252.h"

#include <algorithm>
#include <limits>

namespace ludramek {

namespace {

constexpr std::int64_t kLowestSeq = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kHighestSeq = std::numeric_limits<std::int64_t>::max();

// Rows a walk reads ahead: few at first (a start followed by one read next
// reads little), more as the walk goes on.
constexpr int kFirstBatch = 4;
constexpr int kLargestBatch = 64;
// Inside a read snapshot's view rows read ahead cost nothing to serve, so
// batches start and grow larger.
constexpr int kFirstViewBatch = 64;
constexpr int kLargestViewBatch = 8192;

int nextBatch(int batch, bool viewed) {
    if (viewed) return batch ? std::min(batch * 4, kLargestViewBatch) : kFirstViewBatch;
    return std::min(batch ? batch * 2 : kFirstBatch, kLargestBatch);
}

bool sameKeys(const std::vector<Key>& a, const std::vector<Key>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Key& x, const Key& y) {
        return x.offset == y.offset && x.length == y.length && x.duplicates == y.duplicates &&
               x.extraPieces == y.extraPieces;
    });
}

const Having kEveryRecord;
const Fields kWholeRecord;

// Whether no key of their length lies between `highest` and `lowest`
// (keys of one length, `highest` < `lowest`): `lowest` is the key that
// follows `highest`, its last byte one more once the trailing 0xFF bytes
// roll over to 0x00.
bool follows(const std::string& highest, const std::string& lowest) {
    if (highest.size() != lowest.size()) return false;
    size_t i = highest.size();
    while (i > 0 && static_cast<unsigned char>(highest[i - 1]) == 0xFF) {
        if (lowest[i - 1] != '\0') return false;
        --i;
    }
    return i > 0 && static_cast<unsigned char>(lowest[i - 1]) == static_cast<unsigned char>(highest[i - 1]) + 1 &&
           highest.compare(0, i - 1, lowest, 0, i - 1) == 0;
}

} // namespace

Having Having::field(const Field& f, std::string_view value) { return {f.offset, padRight(value, size_t(f.length))}; }

Having Having::prefix(const Field& f, std::string_view prefix) {
    return {f.offset, std::string(prefix.substr(0, size_t(f.length)))};
}

Fields Fields::spanning(std::vector<Span> spans) {
    std::erase_if(spans, [](const Span& s) { return s.length <= 0 || s.offset < 0; });
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.offset < b.offset; });
    Fields out;
    for (const Span& s : spans) {
        if (!out.spans.empty() && s.offset <= out.spans.back().offset + out.spans.back().length) {
            Span& joined = out.spans.back();
            joined.length = std::max(joined.length, s.offset + s.length - joined.offset);
        } else {
            out.spans.push_back(s);
        }
    }
    return out;
}

Fields Fields::of(std::initializer_list<const Field*> fields) {
    std::vector<Span> spans;
    for (const Field* f : fields) spans.push_back({f->offset, f->length});
    return spanning(std::move(spans));
}

Fields Fields::with(const std::vector<Span>& more) const {
    std::vector<Span> all = spans;
    all.insert(all.end(), more.begin(), more.end());
    return spanning(std::move(all));
}

void Fields::keepOnly(std::string_view record, size_t length, std::string& out) const {
    out.assign(length, ' ');
    for (const Span& s : spans) {
        const size_t from = size_t(s.offset);
        if (from >= record.size() || from >= length) continue;
        const size_t n = std::min({size_t(s.length), record.size() - from, length - from});
        out.replace(from, n, record.substr(from, n));
    }
}

// Of the bytes kept (the stored form without its check) those asked for,
// followed by blanks and cut to the length asked for. A concatenation in
// SQLite gives text, which substr() would count in characters: the CAST
// makes it bytes again.
std::string storedBytesSql(int offset, int length, Dialect dialect) {
    const std::string check = std::to_string(kStoredCheckBytes), from = std::to_string(offset + 1),
                      count = std::to_string(length);
    std::string blanks;
    for (int i = 0; i < length; ++i) blanks += "20";
    if (dialect == Dialect::SQLite)
        return "substr(CAST(substr(substr(rec, 1, max(length(rec) - " + check + ", 0)), " + from + ", " + count +
               ") || x'" + blanks + "' AS BLOB), 1, " + count + ")";
    return "substring(substring(substring(rec from 1 for greatest(length(rec) - " + check + ", 0)) from " + from +
           " for " + count + ") || '\\x" + blanks + "'::bytea from 1 for " + count + ")";
}

std::string lookupIndexName(const std::string& table, const FileDef::Lookup& lookup) {
    return table + "@" + std::to_string(lookup.key) + ":" + std::to_string(lookup.field->offset) + "+" +
           std::to_string(lookup.field->length);
}

std::string lookupIndexSql(const std::string& table, const FileDef::Lookup& lookup, Dialect dialect) {
    const std::string k = std::to_string(lookup.key);
    return "CREATE INDEX IF NOT EXISTS " + sqlite::quoteIdentifier(lookupIndexName(table, lookup)) + " ON " +
           sqlite::quoteIdentifier(table) + "((" + storedBytesSql(lookup.field->offset, lookup.field->length, dialect) +
           "), k" + k + (lookup.key > 0 ? ", s" + k : "") + ")";
}

std::string keyQuerySql(KeyQuery q, int keyIndex, const std::string& table, char mark,
                        const std::string& extraColumns, const std::string& having, const std::string& record) {
    auto param = [mark](int n) { return std::string(1, mark) + std::to_string(n); };
    const bool primary = keyIndex == 0;
    const std::string k = "k" + std::to_string(keyIndex);
    const std::string s = "s" + std::to_string(keyIndex);
    // The primary key is unique, so the sequence plays no part in it.
    const std::string pos = primary ? k : "(" + k + ", " + s + ")";
    const std::string arg = primary ? param(1) : "(" + param(1) + ", " + param(2) + ")";
    const std::string asc = primary ? k : k + ", " + s;
    const std::string desc = primary ? k + " DESC" : k + " DESC, " + s + " DESC";
    // The parameter compared with `having`: after the key, the sequence and the limit.
    const int havingParam = q == KeyQuery::Equal ? 2 : primary ? 3 : 4;
    std::string sql = "SELECT " + record + ", " + k + ", " + (primary ? "0" : s) + extraColumns + " FROM " + table + " WHERE ";
    if (!having.empty()) sql += having + " = " + param(havingParam) + " AND ";
    switch (q) {
    case KeyQuery::Equal: sql += k + " = " + param(1) + " ORDER BY " + (primary ? k : s); break;
    case KeyQuery::After: sql += pos + " > " + arg + " ORDER BY " + asc; break;
    case KeyQuery::From: sql += pos + " >= " + arg + " ORDER BY " + asc; break;
    case KeyQuery::Before: sql += pos + " < " + arg + " ORDER BY " + desc; break;
    case KeyQuery::UpTo: sql += pos + " <= " + arg + " ORDER BY " + desc; break;
    }
    if (q == KeyQuery::Equal)
        sql += primary ? " LIMIT 1" : " LIMIT 2";
    else
        sql += " LIMIT " + param(primary ? 2 : 3);
    return sql;
}

KeyedRecordFile::KeyedRecordFile(const FileDef& def, std::string canonicalName)
    : def_(def), name_(std::move(canonicalName)) {}

void KeyedRecordFile::encode(const Record& rec) {
    bytes_.assign(rec.bytes().substr(0, size_t(def_.recordLength)));
    bytes_.resize(size_t(def_.recordLength), ' ');
    encodeStoredRecord(bytes_, stored_);
}

// A row's stored form back to the record's bytes, unless its check or one of
// its numeric fields says it is damaged.
void KeyedRecordFile::checkRecord(Row& row) const {
    const std::optional<std::string_view> kept = decodeStoredRecord(row.rec);
    row.damaged = !kept || damagedNumericField(def_, *kept) != nullptr;
    if (kept) row.rec.resize(kept->size());
}

// A row sent as the pieces of `fields` back to the record's bytes, blank
// outside them. Without the whole record its check cannot be made: the
// row is damaged when its stored form is too short to hold the check, the
// pieces are not as long as that form says, or a numeric field is not a
// number.
void KeyedRecordFile::checkPieces(Row& row, const Fields& fields) const {
    const std::int64_t stored = row.storedLength;
    const std::int64_t kept = stored - std::int64_t(kStoredCheckBytes);
    std::string out(size_t(def_.recordLength), ' ');
    size_t at = 0;
    row.damaged = kept < 0;
    for (const Fields::Span& s : fields.spans) {
        if (row.damaged) break;
        const std::int64_t piece = std::clamp<std::int64_t>(stored - s.offset, 0, s.length);
        const std::int64_t real = std::clamp<std::int64_t>(kept - s.offset, 0, piece);
        if (at + size_t(piece) > row.rec.size()) {
            row.damaged = true;
            break;
        }
        const size_t n = std::min(size_t(real), out.size() > size_t(s.offset) ? out.size() - size_t(s.offset) : 0);
        out.replace(size_t(s.offset), n, row.rec, at, n);
        at += size_t(piece);
    }
    row.damaged = row.damaged || at != row.rec.size() || damagedNumericField(def_, out) != nullptr;
    row.rec.swap(out);
    row.pieces = false;
}

// A damaged record gives "30" and is not kept held.
void KeyedRecordFile::refuseDamaged(const Row& row) {
    if (mode_ == OpenMode::InputOutput) holds().release(def_.keys[0].extract(row.rec));
    kept_.erase(primaryKeyOf(row));
    set(fs_status::PERMANENT_ERROR);
    ownFault_ = StoreFault::Damaged;
}

void KeyedRecordFile::open(OpenMode mode) {
    if (open_) return set(fs_status::ALREADY_OPEN);
    openFailure_.reset();
    if (def_.keys.empty() || name_.empty()) return failOpen(StoreFault::Damaged);
    switch (attach(mode)) {
    case Found::Yes: break;
    case Found::Missing: return set(fs_status::FILE_MISSING);
    case Found::OtherLayout: return set(fs_status::ATTRIBUTE_CONFLICT);
    case Found::Error: return failOpen(backendFault());
    }
    if (mode == OpenMode::InputOutput && !holds().open()) {
        detach();
        return failOpen(holds().openFault().value_or(backendFault()));
    }
    open_ = true;
    mode_ = mode;
    dropAhead();
    heldAhead_.clear();
    batch_ = 0;
    // Opening positions at the first record along the primary key.
    keyRef_ = 0;
    pos_ = Position::Before;
    posKey_.clear();
    posSeq_ = kLowestSeq;
    set(fs_status::OK);
}

// An open the database failed: the step that goes on with the connection
// meets the failure again at its next operation, whatever it is.
void KeyedRecordFile::failOpen(StoreFault fault) {
    set(fs_status::PERMANENT_ERROR);
    ownFault_ = openFailure_ = fault;
}

void KeyedRecordFile::notOpen() {
    set(openFailure_ ? fs_status::PERMANENT_ERROR : fs_status::NOT_OPEN);
    ownFault_ = openFailure_;
}

void KeyedRecordFile::close() {
    openFailure_.reset();
    if (!open_) return set(fs_status::NOT_OPEN);
    holds().close();
    heldAhead_.clear();
    kept_.clear();
    detach();
    dropAhead();
    spare_ = {};
    open_ = false;
    pos_ = Position::None;
    set(fs_status::OK);
}

void KeyedRecordFile::unlock() {
    if (!open_) return notOpen();
    holds().releaseAll();
    heldAhead_.clear();
    kept_.clear();
    set(fs_status::OK);
}

bool KeyedRecordFile::stillHolds(const Record& rec) {
    return holding() && holds().stillHolds(def_.keys[0].extract(rec.bytes()));
}

// What a caller was handed or wrote under this connection's hold.
void KeyedRecordFile::heldAs(const std::string& primaryKey, std::string_view bytes) {
    encodeStoredRecord(bytes, seen_);
    holds().saw(primaryKey, seen_);
}

bool KeyedRecordFile::checkOpen(bool forRead) {
    if (!open_) {
        notOpen();
        return false;
    }
    if (forRead && mode_ == OpenMode::Output) {
        set(fs_status::NOT_OPEN_INPUT);
        return false;
    }
    if (!ready()) {
        set(fs_status::PERMANENT_ERROR);
        return false;
    }
    return true;
}

bool KeyedRecordFile::checkChange(bool rewriting) {
    if (!open_) {
        notOpen();
        return false;
    }
    if (rewriting ? mode_ != OpenMode::InputOutput : mode_ == OpenMode::Input) {
        set(rewriting ? fs_status::NOT_OPEN_IO : fs_status::NOT_OPEN_OUTPUT);
        return false;
    }
    if (!ready()) {
        set(fs_status::PERMANENT_ERROR);
        return false;
    }
    return true;
}

bool KeyedRecordFile::fetchRows(KeyQuery q, int keyIndex, std::string_view key, std::int64_t seq, int limit,
                                std::vector<Row>& rows, ChangeMark& mark) {
    const size_t first = rows.size();
    const bool equal = q == KeyQuery::Equal;
    // Records that may be rewritten come whole.
    const Fields& fields = equal || holding() ? kWholeRecord : fields_;
    if (!fetch(q, keyIndex, key, seq, limit, equal ? kEveryRecord : only_, fields, rows, mark)) return false;
    for (size_t i = first; i < rows.size(); ++i) {
        Row& row = rows[i];
        if (row.pieces) {
            checkPieces(row, fields);
            continue;
        }
        checkRecord(row);
        if (fields.whole() || row.damaged) continue;
        fields.keepOnly(row.rec, size_t(def_.recordLength), bytes_);
        row.rec.swap(bytes_);
    }
    // A duplicate follows a row when the next row has the same alternate key.
    if (keyIndex > 0)
        for (size_t i = first; i + 1 < rows.size(); ++i) rows[i].duplicateFollows = rows[i + 1].key == rows[i].key;
    return true;
}

// The first row that qualifies, and whether a record with the same alternate
// key follows it.
KeyedRecordFile::Fetch KeyedRecordFile::fetchOne(KeyQuery q, int keyIndex, std::string_view key, std::int64_t seq,
                                                 Row& row, ChangeMark& mark) {
    one_.clear();
    if (!fetchRows(q, keyIndex, key, seq, keyIndex > 0 ? 2 : 1, one_, mark)) return Fetch::Error;
    if (one_.empty()) return Fetch::None;
    row = std::move(one_[0]);
    return Fetch::Row;
}

void KeyedRecordFile::moveTo(Position p, const Row& row) {
    pos_ = p;
    posKey_ = row.key;
    posSeq_ = row.seq;
}

void KeyedRecordFile::dropAhead() {
    for (size_t i = aheadNext_; i < ahead_.size(); ++i) recycle(ahead_[i]);
    ahead_.clear();
    aheadNext_ = 0;
    aheadHeld_ = false;
    aheadIsLast_ = false;
}

KeyedRecordFile::Hold KeyedRecordFile::holdRecord(Row& row, const ChangeMark& seen) {
    const std::string pk = primaryKeyOf(row);
    switch (holds().hold(pk)) {
    case HoldResult::AlreadyHeld: return Hold::Held;
    case HoldResult::HeldByOther: return Hold::Other;
    case HoldResult::Error: return Hold::Error;
    case HoldResult::Taken: break;
    }
    // Newly held: unless nothing changed since the row was read, its former
    // holder may have rewritten it before letting go, so read it again.
    if (changeMark() == seen) return Hold::Held;
    Row now;
    ChangeMark mark;
    switch (fetchOne(KeyQuery::Equal, 0, pk, 0, now, mark)) {
    case Fetch::Row:
        row.rec = std::move(now.rec);
        row.damaged = now.damaged;
        return Hold::Held;
    case Fetch::None: holds().release(pk); return Hold::Gone;
    case Fetch::Error: holds().release(pk); return Hold::Error;
    }
    return Hold::Error;
}

void KeyedRecordFile::read(Record& rec, int keyIndex) {
    if (!checkOpen(true)) return;
    if (keyIndex < 0 || keyIndex >= int(def_.keys.size())) return set(fs_status::PERMANENT_ERROR);
    dropAhead();
    letGoAhead();
    batch_ = 0;
    bounded_ = false;
    only_ = {};
    fields_ = {};
    const std::string key = def_.keys[size_t(keyIndex)].extract(rec.bytes());
    keyRef_ = keyIndex;
    Row row;
    ChangeMark seen;
    const bool holding = mode_ == OpenMode::InputOutput;
    if (holding && keyIndex == 0) {
        // The primary key is known: take the hold first, then read.
        const HoldResult held = holds().hold(key);
        if (held == HoldResult::HeldByOther) {
            row.key = key;
            moveTo(Position::At, row);
            return set(fs_status::LOCKED);
        }
        if (held == HoldResult::Error) return set(fs_status::PERMANENT_ERROR);
        const Row* kept = held == HoldResult::AlreadyHeld ? keptRow(key) : nullptr;
        if (kept) {
            row = *kept;
        } else {
            const Fetch f = fetchOne(KeyQuery::Equal, 0, key, 0, row, seen);
            if (f != Fetch::Row && held == HoldResult::Taken) holds().release(key);
            if (f == Fetch::Error) return set(fs_status::PERMANENT_ERROR);
            if (f == Fetch::None) {
                pos_ = Position::None;
                return set(fs_status::NOT_FOUND);
            }
            keep(key, row);
        }
    } else {
        const Fetch f = fetchOne(KeyQuery::Equal, keyIndex, key, 0, row, seen);
        if (f == Fetch::Error) return set(fs_status::PERMANENT_ERROR);
        if (f == Fetch::None) {
            pos_ = Position::None;
            return set(fs_status::NOT_FOUND);
        }
        if (holding) {
            switch (holdRecord(row, seen)) {
            case Hold::Held: break;
            case Hold::Other: moveTo(Position::At, row); return set(fs_status::LOCKED);
            case Hold::Gone: pos_ = Position::None; return set(fs_status::NOT_FOUND);
            case Hold::Error: return set(fs_status::PERMANENT_ERROR);
            }
        }
    }
    moveTo(Position::At, row);
    if (row.damaged) return refuseDamaged(row);
    if (holding) heldAs(primaryKeyOf(row), row.rec);
    rec.assign(row.rec);
    set(row.duplicateFollows ? fs_status::OK_DUP_ALT : fs_status::OK);
}

void KeyedRecordFile::start(const Record& rec, int keyIndex, StartCond cond) {
    only_ = {};
    fields_ = {};
    startAt(rec, keyIndex, cond);
}

// Positions as start() does, keeping to what the walk's records have.
void KeyedRecordFile::startAt(const Record& rec, int keyIndex, StartCond cond) {
    if (!checkOpen(true)) return;
    if (keyIndex < 0 || keyIndex >= int(def_.keys.size())) return set(fs_status::PERMANENT_ERROR);
    dropAhead();
    letGoAhead();
    batch_ = 0;
    bounded_ = false;
    const std::string key = def_.keys[size_t(keyIndex)].extract(rec.bytes());
    struct Way {
        KeyQuery q;
        std::int64_t seq;
    };
    static constexpr Way kWays[] = {
        {KeyQuery::Equal, 0},              // Equal
        {KeyQuery::From, kLowestSeq},      // NotLess
        {KeyQuery::After, kHighestSeq},    // Greater
        {KeyQuery::UpTo, kHighestSeq},     // NotGreater
        {KeyQuery::Before, kLowestSeq},    // Less
    };
    const Way w = kWays[int(cond)];
    keyRef_ = keyIndex;
    if (servedAhead() && (w.q == KeyQuery::From || w.q == KeyQuery::After)) return startAhead(w.q, key, w.seq);
    Row row;
    ChangeMark mark;
    const Fetch f = fetchOne(w.q, keyIndex, key, w.seq, row, mark);
    if (f == Fetch::Error) return set(fs_status::PERMANENT_ERROR);
    if (f == Fetch::None) {
        pos_ = Position::None;
        return set(fs_status::NOT_FOUND);
    }
    moveTo(Position::Before, row);
    set(fs_status::OK);
}

// Where rows read ahead are served without asking again (servedAhead), a
// forward start reads the first batch of the walk that follows with the row
// it positions at, which stays the next one handed out.
void KeyedRecordFile::startAhead(KeyQuery q, const std::string& key, std::int64_t seq) {
    batch_ = nextBatch(0, true);
    ChangeMark seen;
    if (!fetchRows(q, keyRef_, key, seq, batch_ + 1, ahead_, seen)) {
        dropAhead();
        return set(fs_status::PERMANENT_ERROR);
    }
    if (ahead_.empty()) {
        pos_ = Position::None;
        return set(fs_status::NOT_FOUND);
    }
    aheadIsLast_ = int(ahead_.size()) <= batch_;
    if (!aheadIsLast_) ahead_.pop_back();
    aheadForward_ = true;
    aheadSeen_ = seen;
    aheadNext_ = 0;
    moveTo(Position::Before, ahead_[0]);
    set(fs_status::OK);
}

// The primary key's bytes and the walk key's always come: the walk goes on
// from them, and callers tell the records apart by them.
void KeyedRecordFile::startWithin(const Record& first, const Record& last, int keyIndex, const Having& only,
                                  const Fields& fields) {
    only_ = only;
    fields_ = {};
    if (!fields.whole() && keyIndex >= 0 && keyIndex < int(def_.keys.size())) {
        std::vector<Fields::Span> keys;
        for (const Key* k : {&def_.keys[0], &def_.keys[size_t(keyIndex)]}) {
            keys.push_back({k->offset, k->length});
            for (const auto& [offset, length] : k->extraPieces) keys.push_back({offset, length});
        }
        fields_ = fields.with(keys);
    }
    startAt(first, keyIndex, StartCond::NotLess);
    if (!ok()) return;   // "23": nothing from `first` on
    bounded_ = true;
    lowest_ = def_.keys[size_t(keyIndex)].extract(first.bytes());
    highest_ = def_.keys[size_t(keyIndex)].extract(last.bytes());
    if (posKey_ > highest_) {   // the first record from `first` on lies past `last`
        pos_ = Position::None;
        set(fs_status::NOT_FOUND);
    }
}

KeyedRecordFile::Fetch KeyedRecordFile::nextRow(bool forward, Row& row, ChangeMark& seen) {
    if (aheadNext_ < ahead_.size() && aheadForward_ == forward && aheadStands()) {
        row = std::move(ahead_[aheadNext_++]);
        seen = aheadSeen_;
        return Fetch::Row;
    }
    // The rows read ahead reached the end of the walk: while they stand,
    // and telling so costs no request, there is nothing more to ask for.
    if (aheadNext_ >= ahead_.size() && aheadIsLast_ && aheadForward_ == forward && (aheadHeld_ || servedAhead()) &&
        aheadStands())
        return Fetch::None;
    dropAhead();
    const bool inclusive = pos_ == Position::Before;
    const KeyQuery q = forward ? (inclusive ? KeyQuery::From : KeyQuery::After)
                               : (inclusive ? KeyQuery::UpTo : KeyQuery::Before);
    // A bounded walk that holds takes the holds of its rows together, so
    // it reads as far ahead as a walk in a read snapshot does.
    const bool together = holding() && bounded_;
    // One row more than kept tells whether the last kept one has a duplicate
    // following. Without a mark nothing read ahead could be served.
    batch_ = aheadSeen_.known || batch_ == 0 ? nextBatch(batch_, servedAhead() || together) : 1;
    if (!fetchRows(q, keyRef_, posKey_, posSeq_, batch_ + 1, ahead_, seen)) {
        dropAhead();
        return Fetch::Error;
    }
    if (!seen.known) {
        batch_ = 1;
        ahead_.resize(std::min<size_t>(ahead_.size(), 2));
    }
    aheadIsLast_ = int(ahead_.size()) <= batch_;
    if (!aheadIsLast_) ahead_.pop_back();
    if (together) {
        if (keepWithinBounds(ahead_)) aheadIsLast_ = true;
        if (!ahead_.empty() && !holdAhead(q, batch_ + 1, seen)) {
            dropAhead();
            return Fetch::Error;
        }
    }
    if (ahead_.empty()) return Fetch::None;
    aheadForward_ = forward;
    aheadSeen_ = seen;
    row = std::move(ahead_[0]);
    aheadNext_ = 1;
    return Fetch::Row;
}

// The rows read ahead are as they were read: rows held here, and those of
// a walk in batches outside a read snapshot's view, while this store
// changed nothing; others while the backend's mark is the same.
bool KeyedRecordFile::aheadStands() {
    return aheadHeld_ || (inBatches_ && !holding() && !viewed()) ? !changedHereSince(aheadSeen_)
                                                                  : changeMark() == aheadSeen_;
}

// Rows read ahead are served without asking again: inside a read snapshot's
// view, or for a walk in batches.
bool KeyedRecordFile::servedAhead() const { return viewed() || (inBatches_ && !holding()); }

// Rows past either bound of a bounded walk are never held: the walk ends
// at the first of them. True when there was one.
bool KeyedRecordFile::keepWithinBounds(std::vector<Row>& rows) const {
    const auto outside = std::find_if(rows.begin(), rows.end(), [this](const Row& r) {
        return r.key > highest_ || r.key < lowest_;
    });
    const bool cut = outside != rows.end();
    rows.erase(outside, rows.end());
    return cut;
}

// Holds the rows read ahead, all in one request. Rows newly held may have
// been rewritten by their former holder between the read and the hold:
// unless nothing changed meanwhile, they are read again, now held (and so
// are any new ones that read brings).
bool KeyedRecordFile::holdAhead(KeyQuery q, int limit, ChangeMark& seen) {
    std::set<std::string> taken;   // by this call
    for (;;) {
        std::vector<std::string> keys;
        keys.reserve(ahead_.size());
        for (const Row& r : ahead_) keys.push_back(primaryKeyOf(r));
        const std::vector<HoldResult> results = holds().holdEach(keys);
        bool newlyTaken = false;
        for (size_t i = 0; i < ahead_.size(); ++i) {
            switch (results[i]) {
            case HoldResult::Taken:
                heldAhead_.insert(keys[i]);
                taken.insert(keys[i]);
                newlyTaken = true;
                [[fallthrough]];
            case HoldResult::AlreadyHeld: ahead_[i].heldHere = true; break;
            case HoldResult::HeldByOther: ahead_[i].heldElsewhere = true; break;
            case HoldResult::Error: return false;
            }
        }
        aheadHeld_ = true;
        if (!newlyTaken || markAfterHolds() == seen) break;
        ahead_.clear();
        if (!fetchRows(q, keyRef_, posKey_, posSeq_, limit, ahead_, seen)) return false;
        aheadIsLast_ = int(ahead_.size()) < limit;
        if (!aheadIsLast_) ahead_.pop_back();
        if (keepWithinBounds(ahead_)) aheadIsLast_ = true;
        if (ahead_.empty()) break;
    }
    // Records held here that the read again no longer brought (deleted, or
    // no longer what a filtered walk hands out) are let go at once.
    for (const Row& r : ahead_) taken.erase(primaryKeyOf(r));
    if (taken.empty()) return true;
    for (const std::string& key : taken) heldAhead_.erase(key);
    holds().releaseEach(std::vector<std::string>(taken.begin(), taken.end()));
    return true;
}

// The holds a bounded walk took ahead and did not hand out go when the walk
// is over or starts elsewhere.
void KeyedRecordFile::letGoAhead() {
    if (heldAhead_.empty()) return;
    holds().releaseEach(std::vector<std::string>(heldAhead_.begin(), heldAhead_.end()));
    heldAhead_.clear();
}

// A record this connection holds cannot be changed but through it: what it
// last read or wrote of it stands until the backend's count says that may
// have been undone.
const KeyedRecordFile::Row* KeyedRecordFile::keptRow(const std::string& primaryKey) {
    const std::optional<std::uint64_t> epoch = heldEpoch();
    if (!epoch || *epoch != keptEpoch_) {
        kept_.clear();
        keptEpoch_ = epoch.value_or(0);
        return nullptr;
    }
    const auto it = kept_.find(primaryKey);
    return it == kept_.end() ? nullptr : &it->second;
}

void KeyedRecordFile::keep(const std::string& primaryKey, const Row& row) {
    const std::optional<std::uint64_t> epoch = heldEpoch();
    if (!epoch || row.damaged) return;
    if (*epoch != keptEpoch_) {
        kept_.clear();
        keptEpoch_ = *epoch;
    }
    kept_[primaryKey] = row;
}

std::string KeyedRecordFile::primaryKeyOf(const Row& row) const {
    return keyRef_ == 0 ? row.key : def_.keys[0].extract(row.rec);
}

void KeyedRecordFile::readAlong(Record& rec, bool forward) {
    if (!checkOpen(true)) return;
    if (pos_ == Position::None) return set(fs_status::NO_NEXT_RECORD);
    for (;;) {
        Row row;
        ChangeMark seen;
        const Fetch f = nextRow(forward, row, seen);
        if (f == Fetch::Error) return set(fs_status::PERMANENT_ERROR);
        if (f == Fetch::None || (bounded_ && (row.key > highest_ || row.key < lowest_))) {
            pos_ = Position::None;
            dropAhead();
            letGoAhead();
            return set(fs_status::END_OF_FILE);
        }
        // Whatever comes of the hold, the walk moves past this record.
        moveTo(Position::At, row);
        if (row.heldElsewhere) return set(fs_status::LOCKED);
        if (row.heldHere) {
            heldAhead_.erase(primaryKeyOf(row));
        } else if (mode_ == OpenMode::InputOutput) {
            switch (holdRecord(row, seen)) {
            case Hold::Held: break;
            case Hold::Other: return set(fs_status::LOCKED);
            case Hold::Gone: continue;   // deleted meanwhile: on to the next one
            case Hold::Error: return set(fs_status::PERMANENT_ERROR);
            }
        }
        if (row.damaged) return refuseDamaged(row);
        if (holding()) heldAs(primaryKeyOf(row), row.rec);
        rec.assign(row.rec);
        set(row.duplicateFollows ? fs_status::OK_DUP_ALT : fs_status::OK);
        recycle(row);
        return;
    }
}

// Record buffers of rows handed out or dropped go to the next rows read,
// so that a long walk allocates nothing per record; no more are kept than
// one batch of a walk holds at once, and none after the file is closed.
KeyedRecordFile::Row& KeyedRecordFile::newRow(std::vector<Row>& rows) {
    Row& row = rows.emplace_back();
    if (!spare_.empty()) {
        row.rec = std::move(spare_.back());
        spare_.pop_back();
    }
    return row;
}

void KeyedRecordFile::recycle(Row& row) {
    if (spare_.size() <= size_t(kLargestViewBatch)) spare_.push_back(std::move(row.rec));
}

void KeyedRecordFile::write(const Record& rec) {
    if (!checkChange(false)) return;
    encode(rec);
    kept_.erase(def_.keys[0].extract(bytes_));
    set(insertRow(bytes_, stored_));
}

void KeyedRecordFile::writeEach(const std::vector<Record>& recs) {
    if (!checkChange(false)) return;
    eachBytes_.resize(recs.size());
    eachStored_.resize(recs.size());
    for (size_t i = 0; i < recs.size(); ++i) {
        encode(recs[i]);
        kept_.erase(def_.keys[0].extract(bytes_));
        eachBytes_[i].assign(bytes_);
        eachStored_[i].assign(stored_);
    }
    set(recs.empty() ? fs_status::OK : insertRows(eachBytes_, eachStored_));
}

void KeyedRecordFile::rewrite(const Record& rec) {
    if (!checkChange(true)) return;
    encode(rec);
    const std::string pk = def_.keys[0].extract(bytes_);
    if (holds().heldByOther(pk)) return set(fs_status::LOCKED);
    set(updateRow(pk, bytes_, stored_));
    if (ok()) holds().wrote(pk, stored_);
    if (const auto it = kept_.find(pk); it != kept_.end()) {
        if (ok()) it->second.rec = bytes_;
        else kept_.erase(it);
    }
}

void KeyedRecordFile::remove(const Record& rec) {
    if (!checkChange(true)) return;
    const std::string pk = def_.keys[0].extract(rec.bytes());
    if (holds().heldByOther(pk)) return set(fs_status::LOCKED);
    kept_.erase(pk);
    set(deleteRow(pk));
}

bool KeyedRecordFile::fetchEach(const std::vector<std::string>& keys, std::vector<Row>& rows) {
    for (const std::string& key : keys) {
        ChangeMark mark;
        if (!fetch(KeyQuery::Equal, 0, key, 0, 1, kEveryRecord, kWholeRecord, rows, mark)) return false;
    }
    return true;
}

// The holds taken together, then the records not yet kept read together;
// a record not on file is let go again, as a read that finds none does.
void KeyedRecordFile::prefetch(const std::vector<Record>& recs) {
    if (!checkOpen(true)) return;
    if (!holding()) return set(fs_status::OK);
    std::vector<std::string> keys;
    for (const Record& rec : recs) keys.push_back(def_.keys[0].extract(rec.bytes()));
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    const std::vector<HoldResult> results = holds().holdEach(keys);
    const char* status = fs_status::OK;
    std::vector<std::string> toRead;
    std::set<std::string> taken;
    for (size_t i = 0; i < keys.size(); ++i) {
        switch (results[i]) {
        case HoldResult::HeldByOther: status = fs_status::LOCKED; break;
        case HoldResult::Error: status = fs_status::PERMANENT_ERROR; break;
        case HoldResult::Taken: taken.insert(keys[i]); [[fallthrough]];
        case HoldResult::AlreadyHeld:
            if (!keptRow(keys[i])) toRead.push_back(keys[i]);
            break;
        }
    }
    std::vector<Row> rows;
    if (!toRead.empty() && !fetchEach(toRead, rows)) {
        holds().releaseEach(std::vector<std::string>(taken.begin(), taken.end()));
        return set(fs_status::PERMANENT_ERROR);
    }
    for (Row& row : rows) {
        checkRecord(row);
        taken.erase(row.key);
        keep(row.key, row);
        if (!row.damaged) heldAs(row.key, row.rec);
    }
    holds().releaseEach(std::vector<std::string>(taken.begin(), taken.end()));
    set(status);
}

void KeyedRecordFile::moveRanges(const std::vector<KeyRange>& ranges, RangeMove move) {
    if (move.keep ? !checkOpen(true) : !checkChange(true)) return;
    auto* to = dynamic_cast<KeyedRecordFile*>(move.copyTo);
    if (move.copyTo) {
        if (!to || to->def_.recordLength != def_.recordLength || !sameKeys(to->def_.keys, def_.keys))
            return set(fs_status::PERMANENT_ERROR);
        if (!to->checkChange(false)) {   // the copy's file is not open for output: its status
            status_ = to->status_;
            ownFault_ = to->ownFault_;
            return;
        }
    }
    // The ranges in key order, those that overlap or meet joined: each
    // record is moved once, the copies come in the order of their keys, and
    // a run of neighbouring ranges (the lines of consecutive documents) is
    // moved as one.
    KeySpans spans;
    for (const KeyRange& r : ranges)
        spans.emplace_back(def_.keys[0].extract(r.first.bytes()), def_.keys[0].extract(r.last.bytes()));
    std::sort(spans.begin(), spans.end());
    KeySpans apart;
    for (const auto& span : spans) {
        if (span.first > span.second) continue;   // no key lies there
        if (!apart.empty() && (span.first <= apart.back().second || follows(apart.back().second, span.first)))
            apart.back().second = std::max(apart.back().second, span.second);
        else apart.push_back(span);
    }
    if (!move.keep && heldByOtherWithinAny(apart)) return set(fs_status::LOCKED);
    kept_.clear();
    set(apart.empty() ? fs_status::OK : moveRows(apart, to, move.keep));
}

} // namespace ludramek
