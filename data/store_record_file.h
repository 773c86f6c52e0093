// The record-file connection both stores share (internal to data/): the file
// statuses, open modes, the position read next and read previous continue
// from, record holds and the rows a walk reads ahead, over a backend that
// only finds its table, runs keyed queries and changes, and holds records.
//
// Invariants:
//  - status() is the outcome of the last operation, and a failed read leaves
//    the caller's record area as it was; after an open that failed for the
//    database itself ("30") every operation gives that "30" again, never
//    "42", until the connection is opened again;
//  - the position is (key of reference, key bytes, write sequence) of the
//    last record read or started at; read next/previous go on from there
//    whatever happened to that record since;
//  - rows read ahead are served only while the backend's change mark is the
//    one they were read under: a walk sees every change committed before
//    its read next, by this process or any other workstation;
//  - a bounded walk neither hands out nor holds a record outside its keys;
//  - a record read through an input-output connection is held before the
//    caller sees it, and read again after the hold was taken unless the mark
//    says nothing changed meanwhile (its former holder may have rewritten it);
//  - a bounded walk through an input-output connection holds the rows it
//    reads ahead together, all in one request, before handing out the first
//    of them: rows held by this connection cannot change but through this
//    store, so they are served while this store changed nothing (no asking
//    the backend per row). A record another workstation writes into the
//    range meanwhile is met when the walk next reads ahead. The holds taken
//    ahead and not yet handed out are let go when the walk starts again
//    elsewhere (start, a random read), and at unlock and close.
// Inside a read snapshot (store.h) the rows an input connection reads come
// from the snapshot's view and carry its mark, so that rows read ahead are
// served without asking again, in larger batches (a forward start reads the
// first batch with the row it positions at); input-output connections read
// as outside one. An input connection that reads in batches
// (RecordFile::readInBatches) serves its rows ahead so too, while this store
// changed nothing since they were read.
#pragma once
#include "data/record_locks.h"
#include "data/store.h"
#include <cstdint>
#include <optional>
#include <set>
#include <unordered_map>
#include <string>
#include <string_view>
#include <vector>

namespace ludramek {

// The queries along one key of a record file. Each yields (record, key of
// reference, write sequence) rows.
enum class KeyQuery {
    Equal,    // rows with key = k, first duplicate first
    After,    // (key, seq) > (k, s), ascending
    From,     // (key, seq) >= (k, s), ascending
    Before,   // (key, seq) < (k, s), descending
    UpTo,     // (key, seq) <= (k, s), descending
};

inline constexpr int kKeyQueries = 5;

// Whether a record file's table is there with the keys asked for.
enum class FileFound { Yes, Missing, OtherLayout, Error };
// What making a file does with one that is there with its keys: empties it
// (Store::create, an open for output) or keeps it (Store::createIfMissing).
enum class WhenThere { Empty, Keep };

// The SELECT of query `q` along key `keyIndex` of `table` (a quoted name):
// columns rec, the key, its write sequence (0 on the primary key), then
// `extraColumns`. Parameters, written with `mark` ('?' or '$'): 1 the key;
// on alternate keys 2 the sequence (not for Equal); then the row limit (not
// for Equal, which yields one row on the primary key and two on alternate
// keys: the second tells whether a duplicate follows). With `having` (an
// expression of the record's bytes, storedBytesSql) only rows where it
// equals the last parameter. `record` is what the first column holds (the
// stored record, or an expression of it).
std::string keyQuerySql(KeyQuery q, int keyIndex, const std::string& table, char mark,
                        const std::string& extraColumns = "", const std::string& having = "",
                        const std::string& record = "rec");

// The SQL dialects of the two stores.
enum class Dialect { SQLite, PostgreSQL };
// An expression of the `length` bytes from `offset` of the record kept in
// column rec in its stored form (stored_record.h: the blank tail is not
// kept, the check follows): those bytes as the record has them, blanks
// where its tail was cut. The same text in a query and in an index lets
// the database answer the query through the index.
std::string storedBytesSql(int offset, int length, Dialect dialect);
// The name of the index of `lookup` on the table `table` (unquoted).
std::string lookupIndexName(const std::string& table, const FileDef::Lookup& lookup);
// The index of `lookup` on `table` (unquoted): the looked-up bytes, then
// the key and its write sequence (`IF NOT EXISTS`).
std::string lookupIndexSql(const std::string& table, const FileDef::Lookup& lookup, Dialect dialect);

// What the data of a store looked like: two equal marks mean that no change
// landed in between. An unknown mark equals nothing.
struct ChangeMark {
    bool known = false;
    std::uint64_t local = 0;   // changes counted by this process (or the folder)
    std::string server;        // the server's state, when there is one
    bool operator==(const ChangeMark& o) const {
        return known && o.known && local == o.local && server == o.server;
    }
};

// The record holds of one record-file connection (only input-output
// connections hold). Holds belong to the connection and die with it or its
// process; none is ever waited for but one another workstation's unit of
// work took, while that unit and its step last (pg_record_holds.h,
// store_sqlite_file.h KernelHolds).
class RecordHolds {
public:
    virtual ~RecordHolds() = default;
    virtual bool open() = 0;
    // What a failed open() met, when the holds tell it themselves (else the
    // backend's fault says).
    virtual std::optional<StoreFault> openFault() const { return std::nullopt; }
    // Releases every hold, so that others find the records free at once.
    virtual void close() = 0;
    virtual HoldResult hold(const std::string& primaryKey) = 0;
    // True when another connection (of any process) holds the record.
    virtual bool heldByOther(const std::string& primaryKey) = 0;
    virtual void release(const std::string& primaryKey) = 0;
    virtual void releaseAll() = 0;
    // hold() of each record, one result per key in order, in one request
    // where the backend can.
    virtual std::vector<HoldResult> holdEach(const std::vector<std::string>& primaryKeys) {
        std::vector<HoldResult> results;
        results.reserve(primaryKeys.size());
        for (const std::string& pk : primaryKeys) results.push_back(hold(pk));
        return results;
    }
    // release() of each record, in one request where the backend can.
    virtual void releaseEach(const std::vector<std::string>& primaryKeys) {
        for (const std::string& pk : primaryKeys) release(pk);
    }
    // True while this connection holds the record.
    virtual bool stillHolds(const std::string& primaryKey) = 0;
    // What this connection last read of a record it holds (its stored
    // form): a hold that can lapse is taken back only over that.
    virtual void saw(const std::string& /*primaryKey*/, std::string_view /*stored*/) {}
    // What a rewrite through this connection answered "00" for: it counts
    // as what this connection last wrote only once it lands (inside a unit
    // of work, when the outermost unit lands; a rolled-back unit, or one
    // its commit refused, leaves the record as it was, and so what was
    // seen before stands).
    virtual void wrote(const std::string& primaryKey, std::string_view stored) { saw(primaryKey, stored); }
};

class KeyedRecordFile : public RecordFile {
public:
    KeyedRecordFile(const FileDef& def, std::string canonicalName);

    const FileDef& def() const final { return def_; }
    const std::string& status() const final { return status_; }
    // A damaged record read gives "30" as Damaged, a record-locks file that
    // cannot be opened as what its opening met; any other "30" is the
    // backend's fault.
    StoreFault fault() const final { return ownFault_ ? *ownFault_ : backendFault(); }
    std::string failureReason() const final { return ownFault_ ? faultWords(*ownFault_) : backendFailureReason(); }
    std::string faultSubject() const final { return ownFault_ ? def().name : backendFaultSubject(); }
    void open(OpenMode mode) final;
    void close() final;
    bool isOpen() const final { return open_; }
    void read(Record& rec, int keyIndex = 0) final;
    void start(const Record& rec, int keyIndex, StartCond cond) final;
    using RecordFile::startWithin;
    void startWithin(const Record& first, const Record& last, int keyIndex, const Having& only,
                     const Fields& fields) final;
    void readNext(Record& rec) final { readAlong(rec, true); }
    void readPrevious(Record& rec) final { readAlong(rec, false); }
    void write(const Record& rec) final;
    void writeEach(const std::vector<Record>& recs) final;
    void rewrite(const Record& rec) final;
    void remove(const Record& rec) final;
    void moveRanges(const std::vector<KeyRange>& ranges, RangeMove move) final;
    void prefetch(const std::vector<Record>& recs) final;
    void unlock() final;
    bool stillHolds(const Record& rec) final;
    void readInBatches(bool on) final { inBatches_ = on; }

protected:
    // A row as a query yields it.
    struct Row {
        std::string rec;
        std::string key;      // the key of reference's bytes
        std::int64_t seq = 0; // its write sequence (0 on the primary key)
        bool duplicateFollows = false;
        // Its stored check or a numeric field says it is damaged: it is
        // never handed out.
        bool damaged = false;
        // Read ahead by a walk that holds its rows together: held here, or
        // held by another connection (handed out as "99").
        bool heldHere = false, heldElsewhere = false;
        // The backend sent only the bytes of the fields asked for: `rec`
        // holds them one span after another, each cut where the stored
        // form (`storedLength` bytes, its check included) ends.
        bool pieces = false;
        std::int64_t storedLength = 0;
    };
    using Found = FileFound;

    // The backend. A derived class's destructor calls closeIfOpen().
    //
    // Finds the file's table (made or emptied first for Output).
    virtual Found attach(OpenMode mode) = 0;
    virtual void detach() = 0;
    // Before every operation on an open file: false when the table or the
    // database can no longer be used (the operation then gives "30").
    virtual bool ready() = 0;
    // Appends up to `limit` rows of query `q` along key `keyIndex` from
    // (key, seq), only rows that have `only` (never asked of Equal); `mark`
    // is then the state the rows were read in. False on a database error.
    // A backend may send only the spans of `fields` (never asked of Equal):
    // such rows come as Row::pieces say; others come whole and are cut
    // here.
    virtual bool fetch(KeyQuery q, int keyIndex, std::string_view key, std::int64_t seq, int limit,
                       const Having& only, const Fields& fields, std::vector<Row>& rows, ChangeMark& mark) = 0;
    // Appends the rows with the primary keys `keys` that are there (any
    // order), in one request where the backend can. False on a database
    // error.
    virtual bool fetchEach(const std::vector<std::string>& keys, std::vector<Row>& rows);
    // A new row at the end of `rows` (fetch() and fetchEach() add theirs so),
    // its record buffer one a row handed out before left.
    Row& newRow(std::vector<Row>& rows);
    // The state of the data now (unknown when it cannot be told).
    virtual ChangeMark changeMark() = 0;
    // True unless rows read under `seen` that this connection holds are
    // surely as they were: nothing was changed through this store since
    // (others cannot change a held record). The backend may answer more
    // strictly (any change at all).
    virtual bool changedHereSince(const ChangeMark& seen) { return !(changeMark() == seen); }
    // The state of the data once the holds of the last holds().holdEach()
    // were taken: changeMark() unless the backend told it with the holds.
    virtual ChangeMark markAfterHolds() { return changeMark(); }
    // Rows come with `rec` in its stored form (stored_record.h) and are
    // checked here.
    // Changes: each returns the file status. `bytes` is the whole record (its
    // keys are taken from it), `stored` what the table keeps of it,
    // `primaryKey` its primary key bytes.
    virtual const char* insertRow(const std::string& bytes, std::string_view stored) = 0;
    // The rows of several records, as writeEach() writes them: all or none.
    virtual const char* insertRows(const std::vector<std::string>& bytes, const std::vector<std::string>& stored) = 0;
    virtual const char* updateRow(const std::string& primaryKey, const std::string& bytes,
                                  std::string_view stored) = 0;
    virtual const char* deleteRow(const std::string& primaryKey) = 0;
    // Ranges of primary keys (lowest, highest).
    using KeySpans = std::vector<std::pair<std::string, std::string>>;
    // The rows with primary keys within `spans` (apart from one another, in
    // ascending order): copied to `to` (a file of the same backend, record
    // length and keys) when given, in primary key order, then deleted unless
    // `keep`. A status other than "00" stops the move there: the spans
    // before it moved, none of that span did (inside a unit of work the
    // unit then fails).
    virtual const char* moveRows(const KeySpans& spans, KeyedRecordFile* to, bool keep) = 0;
    // True when another connection holds a record with a primary key from
    // `lowest` to `highest` (false also when it cannot be told: the delete
    // that follows then fails).
    virtual bool heldByOtherWithin(const std::string& lowest, const std::string& highest) = 0;
    // The same for several ranges, in one request where the backend can.
    virtual bool heldByOtherWithinAny(const KeySpans& spans) {
        for (const auto& [lowest, highest] : spans)
            if (heldByOtherWithin(lowest, highest)) return true;
        return false;
    }
    virtual RecordHolds& holds() = 0;
    // What the backend's last failure came from, and the file whose
    // statement met it.
    virtual StoreFault backendFault() const { return StoreFault::Damaged; }
    virtual std::string backendFailureReason() const { return faultWords(backendFault()); }
    virtual std::string backendFaultSubject() const { return def().name; }
    // A count that moves whenever a record this connection holds may no
    // longer be what it last read or wrote of it (a unit of work ended or
    // was undone, the connection was made again); nullopt when the backend
    // keeps none, and held records are then read again at every read.
    virtual std::optional<std::uint64_t> heldEpoch() const { return std::nullopt; }
    // True while the rows this connection reads come from a read snapshot's
    // view (they may then be read ahead in larger batches).
    virtual bool viewed() const { return false; }
    // The connection holds the records it reads (opened for input-output).
    bool holding() const { return open_ && mode_ == OpenMode::InputOutput; }

    void closeIfOpen() {
        if (open_) close();
    }
    const std::string& name() const { return name_; }   // canonical file name

private:
    enum class Fetch { Row, None, Error };
    Fetch fetchOne(KeyQuery q, int keyIndex, std::string_view key, std::int64_t seq, Row& row, ChangeMark& mark);
    bool fetchRows(KeyQuery q, int keyIndex, std::string_view key, std::int64_t seq, int limit,
                   std::vector<Row>& rows, ChangeMark& mark);
    enum class Position {
        None,     // no valid position ("46")
        Before,   // at a record not yet read (after open or start): next/previous return it
        At,       // at the last record read: next/previous move on from it
    };
    void startAt(const Record& rec, int keyIndex, StartCond cond);
    void startAhead(KeyQuery q, const std::string& key, std::int64_t seq);
    void moveTo(Position p, const Row& row);
    void readAlong(Record& rec, bool forward);
    Fetch nextRow(bool forward, Row& row, ChangeMark& seen);
    void dropAhead();
    bool holdAhead(KeyQuery q, int limit, ChangeMark& seen);
    bool aheadStands();
    bool servedAhead() const;
    void recycle(Row& row);
    void heldAs(const std::string& primaryKey, std::string_view bytes);
    bool keepWithinBounds(std::vector<Row>& rows) const;
    void letGoAhead();
    const Row* keptRow(const std::string& primaryKey);
    void keep(const std::string& primaryKey, const Row& row);
    std::string primaryKeyOf(const Row& row) const;
    enum class Hold { Held, Other, Gone, Error };
    Hold holdRecord(Row& row, const ChangeMark& seen);
    bool checkOpen(bool forRead);
    bool checkChange(bool rewriting);
    void encode(const Record& rec);
    void checkRecord(Row& row) const;
    void checkPieces(Row& row, const Fields& fields) const;
    void refuseDamaged(const Row& row);
    void failOpen(StoreFault fault);
    void notOpen();
    void set(const char* status) {
        status_ = status;
        ownFault_.reset();
    }

    const FileDef& def_;
    std::string name_;
    std::string status_ = "00";
    // What the "30" of status_ came from when this layer found it (a damaged
    // record, the record holds not opened); else the backend says.
    std::optional<StoreFault> ownFault_;
    // What the last open met when the database failed it, until the next
    // open or close.
    std::optional<StoreFault> openFailure_;
    bool open_ = false;
    OpenMode mode_ = OpenMode::Input;

    int keyRef_ = 0;
    Position pos_ = Position::None;
    std::string posKey_;
    std::int64_t posSeq_ = 0;
    // The keys a bounded walk stays within (startWithin), both included,
    // and what its records have.
    bool bounded_ = false;
    std::string lowest_, highest_;
    Having only_;
    Fields fields_;   // and what of them it hands out (with the keys' bytes)

    // Rows read ahead of the position by the last walk query.
    std::vector<Row> ahead_;
    size_t aheadNext_ = 0;
    bool aheadForward_ = true;
    ChangeMark aheadSeen_;
    bool aheadHeld_ = false;   // the rows ahead were held together (holdAhead)
    bool aheadIsLast_ = false;   // and no record followed them when read
    bool inBatches_ = false;     // readInBatches(): rows ahead served as read
    // Holds taken ahead by a bounded walk whose rows were not handed out yet.
    std::set<std::string> heldAhead_;
    // What this connection last read or wrote of records it holds, by
    // primary key, while heldEpoch() stays keptEpoch_ (keptRow).
    std::unordered_map<std::string, Row> kept_;
    std::uint64_t keptEpoch_ = 0;
    int batch_ = 0;   // rows the next walk query reads ahead (grows along a walk)
    std::vector<Row> one_;   // the rows of a keyed read, kept for their buffers
    std::vector<std::string> spare_;   // record buffers for the next rows read (newRow)
    std::string bytes_;      // the record being written, padded to its length
    std::string stored_;     // and its stored form (stored_record.h)
    std::string seen_;       // the stored form of a record handed out under a hold
    // The records writeEach() writes and their stored forms, their buffers
    // kept for the next batch (a batch's records are then not allocated
    // again one by one).
    std::vector<std::string> eachBytes_, eachStored_;
};

} // namespace ludramek
