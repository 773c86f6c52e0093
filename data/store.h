// The record-file store: indexed record files of one data folder, kept in one
// SQLite database (the folder's "ludramek.db") or, when the folder's setting
// says so, on a PostgreSQL server, with the two-character file
// statuses, record locks that belong to a connection and hold across
// processes, and units of work for steps that change several files.
//
// How failures come back:
//  - record operations set the file status (RecordFile::status());
//  - UnitOfWork::commit(), Store::create() and Store::drop() return false
//    when the database failed them ([[nodiscard]]: every caller looks); the
//    change is then wholly undone, and the caller tells the user and stops
//    the step as it does for a status "30"; Store::createIfMissing()
//    answers the store fault that failed it;
//  - Store::openFolder() and Store::begin() throw std::runtime_error with a
//    message the screens can show (begin() a StoreFailure, which also says
//    what the failure came from); UnitOfWork::fault() tells what a failed
//    commit met.
#pragma once
#include "data/durability.h"
#include "record.h"
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ludramek {

// Two-character file status after each operation. "30" is a failure of the
// database itself (a damaged file, the disk, a folder busy beyond the wait):
// it is an error wherever it comes, never an end of file or a missing record
// (open, start, read and read next of a damaged file give "30", not "10" or
// "23"). "43" does not arise:
// rewrite and delete go by the primary key in the record area, whatever was
// read before. "02" follows reads and writes, not rewrites.
namespace fs_status {
inline constexpr const char* OK = "00";
inline constexpr const char* OK_DUP_ALT = "02";      // read/write: an alternate key has duplicates
inline constexpr const char* END_OF_FILE = "10";
inline constexpr const char* SEQUENCE_ERROR = "21";
inline constexpr const char* DUPLICATE_KEY = "22";
inline constexpr const char* NOT_FOUND = "23";
inline constexpr const char* PERMANENT_ERROR = "30";
inline constexpr const char* FILE_MISSING = "35";
inline constexpr const char* ATTRIBUTE_CONFLICT = "39";  // the file exists with other keys
inline constexpr const char* ALREADY_OPEN = "41";
inline constexpr const char* NOT_OPEN = "42";
inline constexpr const char* NO_CURRENT_RECORD = "43";
inline constexpr const char* NO_NEXT_RECORD = "46";   // read next without a valid position
inline constexpr const char* NOT_OPEN_INPUT = "47";
inline constexpr const char* NOT_OPEN_OUTPUT = "48";
inline constexpr const char* NOT_OPEN_IO = "49";
inline constexpr const char* LOCKED = "99";
}

// What a status "30" (or a failed commit) came from.
enum class StoreFault {
    Damaged,       // the database file or the record read is damaged
    NoServer,      // no connection to the data server
    ServerError,   // the data server refused the operation
    NoPermission,  // the data server refused it for want of a privilege of its user
    DiskFull,      // the disk of the data folder is full
    ReadOnly,      // the data folder or its database cannot be written
    LocksFile,     // the record-locks file beside the database cannot be opened
    Busy,          // another workstation kept the data folder busy past the wait
    // A hold the change stood on (Store::standOn) was found gone as the
    // change was to land: nothing of it landed. Told by the stand's own
    // refusal (its failureReason()), never as "Problemas con X".
    HoldLost,
    // A change sent without waiting for its answer (Answers::AtCommit) found
    // a record with its key: the "22" of that change, heard by a later
    // operation of its unit of work or by the commit. faultSubject() names
    // the file of the change (a step tells it by the words it gives that
    // change's "22"), "Problemas con X: registro duplicado!" otherwise.
    Duplicate,
};
// The faults of the store itself, told as "Problemas con X: <words>!": all
// but a damaged file or record, which is told by what was read.
inline constexpr StoreFault kStoreFaults[] = {StoreFault::NoServer,  StoreFault::ServerError, StoreFault::NoPermission,
                                              StoreFault::DiskFull,  StoreFault::ReadOnly,    StoreFault::LocksFile,
                                              StoreFault::Busy};
// The fault in words for the screens: "archivo dañado", "sin conexión con el
// servidor de datos", "error del servidor de datos", "el servidor de datos no
// le da permiso", "el disco está lleno",
// "la carpeta de datos es de solo lectura", "no se puede abrir el archivo de
// bloqueos de registros (ludramek.locks)", "la carpeta de datos sigue
// ocupada por otra estación", "registro duplicado".
std::string faultWords(StoreFault fault);

// Who hears that a step waits for the data folder another workstation keeps
// busy (Store::setWaitNotice): the wait in words for the person at the
// screen, or "" when it ended.
using WaitNotice = std::function<void(const std::string& what)>;

// What Store::begin() throws when no unit of work can begin, and
// Store::openFolder() when the data folder cannot be used at all (its record
// locks file a link, a hard link or not a regular file: "La carpeta de datos
// no se puede usar: .../ludramek.locks es un enlace duro"): what() is the
// whole message for the screens, `fault` what it came from.
struct StoreFailure : std::runtime_error {
    StoreFailure(const std::string& message, StoreFault fault) : std::runtime_error(message), fault(fault) {}
    StoreFault fault;
};

enum class OpenMode { Input, InputOutput, Output };
// Conditions of START.
enum class StartCond { Equal, NotLess, Greater, NotGreater, Less };

class Store;

// What a filtered walk hands out (RecordFile::startWithin): the records
// whose bytes from `offset` on are `bytes`. No bytes: every record.
struct Having {
    int offset = 0;
    std::string bytes;
    // Field `f` holding `value` (blank padded or cut to the field's width).
    static Having field(const Field& f, std::string_view value);
    // Field `f` beginning with `prefix` (cut to the field's width).
    static Having prefix(const Field& f, std::string_view prefix);
    bool any() const { return bytes.empty(); }
};

// What a walk of an input connection hands out of each record
// (RecordFile::startWithin): the bytes of the spans named and of the file's
// primary key and the walk's key, every other byte blank. A report that
// sums a few fields of many records asks for those fields only, and a
// server then sends only them. No spans: the whole record.
struct Fields {
    struct Span {
        int offset = 0;
        int length = 0;
        bool operator==(const Span&) const = default;
    };
    std::vector<Span> spans;   // in ascending order, apart from one another
    // The spans of `fields` (in any order, overlapping or not).
    static Fields of(std::initializer_list<const Field*> fields);
    // `spans` in ascending order, those that overlap or touch joined.
    static Fields spanning(std::vector<Span> spans);
    bool whole() const { return spans.empty(); }
    // These fields and the spans of `more`.
    Fields with(const std::vector<Span>& more) const;
    // `record` (a record's bytes, perhaps without its blank tail) as a
    // `length`-byte record that keeps only the spans' bytes, into `out`.
    void keepOnly(std::string_view record, size_t length, std::string& out) const;
};

// One connection to one record file (an FD opened by a form). Every operation
// sets status(); a failed read leaves the caller's record area unchanged.
class RecordFile {
public:
    virtual ~RecordFile() = default;

    virtual const FileDef& def() const = 0;
    virtual const std::string& status() const = 0;
    bool ok() const { return status()[0] == '0'; }
    bool atEnd() const { return status() == "10"; }
    bool invalidKey() const { return status()[0] == '2'; }
    bool locked() const { return status() == "99"; }
    // What the last operation that gave "30" met, and the same in words for
    // the screens (faultWords).
    virtual StoreFault fault() const { return StoreFault::Damaged; }
    // HoldLost: the refusal of the stand that was found gone.
    virtual std::string failureReason() const { return faultWords(fault()); }
    // The file whose statement met that fault: this one, but inside a unit
    // of work whose changes answer at commit (Answers), where a change an
    // earlier operation sent may be heard failing only as this one waits,
    // the file of that change.
    virtual std::string faultSubject() const { return def().name; }

    // Output creates or empties the file. Input on a missing file gives "35";
    // input-output on a missing file also gives "35". An open the database
    // fails gives "30", and so does every operation after it until the next
    // open: a step that goes on with the connection meets the store's fault
    // (a lost server), never "42".
    virtual void open(OpenMode mode) = 0;
    // Closes and releases every record this connection holds.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // Random read by key `keyIndex` (0 primary) taken from `rec`. Through an
    // input-output connection the record read is held (locked) until unlock()
    // or close(); another connection holding it gives "99" and no record.
    //
    // Record locks belong to the connection: two connections of one process
    // conflict as two workstations do, and the holds of a process that ends
    // (however it ends) are gone. Only input-output connections hold and are
    // refused: a read through an input connection neither holds nor waits,
    // so screens that only look (the table map, look-ups, reports) see held
    // records. The holder may read its record again and keeps it; rewrite and
    // delete of a record another connection holds give "99". A read next
    // that meets a record held elsewhere gives "99" and moves past it, so a
    // walk always ends. A record another workstation's unit of work holds is
    // waited for first, on a server (Store::setBusyWait). Writes of this
    // connection move no position.
    virtual void read(Record& rec, int keyIndex = 0) = 0;
    // Positions at the key of `rec` under `cond` along key `keyIndex`; sets
    // "23" when no record qualifies. Reads nothing.
    virtual void start(const Record& rec, int keyIndex, StartCond cond) = 0;
    // Positions as start(first, keyIndex, NotLess) does and bounds the walk
    // that follows to the keys along `keyIndex` from the key of `first` to
    // that of `last`, both included: read next and read previous give "10"
    // at the first record outside them, which is neither handed out nor held.
    // A start or a random read lifts the bound.
    void startWithin(const Record& first, const Record& last, int keyIndex) { startWithin(first, last, keyIndex, {}, {}); }
    // The same, and the walk that follows hands out only the records that
    // have `only`: the database passes over the others without sending them
    // ("23" when none in the range has it). Along a key the file declares a
    // lookup for (FileDef::lookups) with `only` over that field, it reads
    // only the records that have it, through an index the store keeps, so a
    // walk for a few records among many costs the few. Through an
    // input-output connection only the records handed out are held; one
    // changed meanwhile so that it no longer has `only` is passed over.
    void startWithin(const Record& first, const Record& last, int keyIndex, const Having& only) {
        startWithin(first, last, keyIndex, only, {});
    }
    // The same, and each record the walk hands out through an input
    // connection keeps only `fields` (the rest blank): a server sends only
    // those bytes. A damaged record still gives "30": on the embedded
    // store as any read finds it, on a server when its stored form is too
    // short to be a record or a numeric field among the bytes sent is not
    // a number. Through an input-output connection, whose records may be
    // rewritten, the records come whole.
    virtual void startWithin(const Record& first, const Record& last, int keyIndex, const Having& only,
                             const Fields& fields) = 0;
    // Next record along the current key (after start, or after the last record
    // read), continuing from the key position of the last record read: the
    // first record whose (key, write sequence) follows that position, even
    // when the record read was deleted or its key rewritten since. "10" at
    // the end, then "46" until a start or a random read positions again.
    // Duplicates of an alternate key come in the order they were written;
    // "02" tells that the next record has the same alternate key.
    virtual void readNext(Record& rec) = 0;
    virtual void readPrevious(Record& rec) = 0;

    virtual void write(const Record& rec) = 0;
    // Writes `recs` as write() writes each, in one statement on a server
    // whatever their number (a step that writes many new records, as the Z
    // close's history). Gives "00" when every one was written (without a
    // "02" for an alternate key's duplicates, which follow one another in
    // the order of `recs`); "22" when one of them has a key the file holds
    // (or another of them has) where the key allows no duplicates, and then
    // none was written; "30" on a failure of the database. Inside a unit
    // that answers at commit a "22" may show only at commit, which then
    // fails.
    virtual void writeEach(const std::vector<Record>& recs) = 0;
    // Rewrite/delete the record with the primary key in `rec`.
    virtual void rewrite(const Record& rec) = 0;
    virtual void remove(const Record& rec) = 0;
    // Copies the records whose primary keys lie from the key of `first` to
    // that of `last` (both included) byte for byte to `move.copyTo` when
    // given (a connection open for output or input-output to a file of the
    // same record length and keys), then deletes them here unless
    // `move.keep`: a statement each, whatever the number of records. Gives
    // "00" (also when none lies there); "22" when a copy meets a record with
    // its key there, "99" when another connection holds one of the records
    // to delete, and then nothing changed; "30" on a failure of the database
    // (inside a unit of work that unit then fails). Moves no position.
    struct RangeMove {
        RecordFile* copyTo = nullptr;
        bool keep = false;
    };
    void moveRange(const Record& first, const Record& last, RangeMove move) { moveRanges({{first, last}}, move); }
    // moveRange over several ranges with one look for holds over them all
    // ("99" when another connection holds a record of any of them, and then
    // nothing changed), then each range moved in turn as moveRange moves
    // it. A failure ("22", "30") stops there with the ranges before it
    // moved: with more than one range, call it inside a unit of work, which
    // the failure then fails.
    struct KeyRange {
        Record first, last;
    };
    virtual void moveRanges(const std::vector<KeyRange>& ranges, RangeMove move) = 0;
    // Readies the random reads by primary key that follow of the records
    // with the primary keys of `recs` (a step that will read many records it
    // knows the keys of, such as the products of an invoice's lines): an
    // input-output connection takes their holds together and reads them
    // (on a server two requests, whatever their number), and the reads of
    // them that follow through it are served from that while it holds them.
    // Those reads give what they always give; this only makes them cheaper.
    // Sets "00"; "99" when another
    // connection holds one of them (the others are held), "30" on a failure
    // of the database.
    virtual void prefetch(const std::vector<Record>& recs) = 0;
    // Releases the records this connection holds (the file stays open).
    virtual void unlock() = 0;
    // True while this input-output connection holds the record with the
    // primary key of `rec` (read through it and not let go since). A
    // server's hold whose session the server ended (a restart, an
    // administrator) is this connection's again only once taken back with
    // the record as this connection last read or wrote it; until then
    // false, and a rewrite or delete of the record gives "99".
    virtual bool stillHolds(const Record& rec) = 0;
    // With `on`, a walk of this input connection hands out the rows it
    // read ahead as they were read, in batches that grow along the walk,
    // without asking the database again at each read next while nothing
    // was changed through this store since: it sees other workstations'
    // changes at its next batch, and a change of its own store at once (a
    // walk whose every record is read in a step, such as the lines of one
    // table, costs one request for a batch, inside a unit of work too).
    // Off unless set; nothing for an input-output connection, whose walks
    // read ahead what they hold.
    virtual void readInBatches(bool /*on*/) {}
};

// A unit of work: every write, rewrite and delete made through the store's
// connections between begin() and commit() lands together or not at all,
// also when the process is killed in between. While one is open other
// workstations' changes wait (up to 20 seconds), so a unit of work spans a
// few record operations, never a dialog. Units nest: an inner one that is
// rolled back undoes only its own changes.
// How a unit of work's commit lands (data/durability.h): a Synced commit is
// on the disk (the server's disk with a server) when commit() returns.

// When the writes, rewrites and deletes of a unit of work answer. AtOnce:
// each sets its file status as it returns. AtCommit: on a server they are
// sent without waiting for their answer; each then shows "00" (or a status
// it could tell without the server), a failure shows at the next read or
// at the latest at commit(), which then fails and undoes the whole unit.
// Only a step that never branches on "22", "23" or "02" of a change made
// inside the unit begins it AtCommit. A unit inside it answers as it was
// begun; on the embedded store every change answers at once.
enum class Answers { AtOnce, AtCommit };

class UnitOfWork {
public:
    virtual ~UnitOfWork() = default;
    // True when every change of the unit landed. False when the database could
    // not commit it (disk full or failing, a damaged file): then none of the
    // unit's changes landed. An inner unit's changes land with the outer one.
    [[nodiscard]] virtual bool commit() = 0;
    virtual void rollback() = 0;   // implied when destroyed uncommitted
    // What a commit() that answered false met, and the same in words (for
    // HoldLost the refusal of the stand found gone).
    virtual StoreFault fault() const { return StoreFault::Damaged; }
    virtual std::string failureReason() const { return faultWords(fault()); }
    // The file of the change the commit found refused (a record with its
    // key, a privilege the server's user lacks); "" when the commit failed
    // for the unit as a whole (the server lost, a full disk).
    virtual std::string faultSubject() const { return {}; }
};

// A hold the changes of a step stand on (Store::standOn): a table's lock
// record while its screen works on the table, a kitchen printer's send lock
// while a ticket is numbered.
class HoldStand {
public:
    virtual ~HoldStand() = default;
    // True once a change found the hold gone: that change (and its unit of
    // work) landed not at all. It stays true.
    virtual bool lost() const = 0;
};

// One read snapshot of a store (Store::readSnapshot()): while it lives, the
// reads through the store's input connections share one view of the data,
// taken at the first of them (on a server a read-only repeatable-read
// transaction, on the embedded store a read transaction), so that rows read
// ahead are served without asking whether anything changed and batches of
// them may grow larger. A screen takes one for the reads of one action and
// lets it go when the action's reads are done. The view keeps to these rules:
//  - any change made through this store (a write, rewrite or delete, a unit
//    of work begun, a file made or dropped) ends the view first; the next
//    read takes a new one, which sees the change;
//  - a read through an input-output connection, which holds its record,
//    is never served from the view: it sees the latest data, as outside a
//    snapshot;
//  - snapshots do not nest: one asked for while another of the store lives
//    is part of that one (it takes no view of its own, and its end ends
//    nothing);
//  - outside a snapshot, and inside a unit of work, reads are as they always
//    were (store_record_file.h).
class ReadSnapshot {
public:
    virtual ~ReadSnapshot() = default;
};

// The store of one data folder. Open it once per process (a workstation).
class Store {
public:
    virtual ~Store() = default;
    // Opens the store of `dataFolder`. Throws std::runtime_error (a short
    // Spanish message for the screens) when the folder holds no store (its
    // database is missing or empty: only createFolder() makes one), when the
    // database is damaged, or when it cannot be opened as this store needs
    // (a StoreFailure when the folder's record locks file is refused).
    // Several processes may open one folder at once; with the embedded
    // store they must run on one machine (the record locks are the
    // kernel's). The folder's store setting (store_setting.h) may name a
    // PostgreSQL server instead, which workstations of several machines
    // share; the server unreachable is such an error too.
    static std::unique_ptr<Store> openFolder(const std::filesystem::path& dataFolder);
    // Opens the store of `dataFolder`, making the folder and a new empty
    // store (no record files) when there is none. Only the installation tool
    // (`ludramek-data create`) and test fixtures make stores.
    static std::unique_ptr<Store> createFolder(const std::filesystem::path& dataFolder);

    // A new connection to a declared file (closed; open() it).
    virtual std::unique_ptr<RecordFile> connect(const FileDef& def) = 0;
    // A work file with the layout of `def` under another name (TEMP-MESA of a
    // table, TEMPORAL-R ...).
    virtual std::unique_ptr<RecordFile> connect(const FileDef& def, const std::string& fileName) = 0;
    virtual bool exists(const std::string& fileName) = 0;
    // Creates an empty file (as open-output then close does); an existing
    // file is emptied. False when the database failed (the file is as before).
    [[nodiscard]] virtual bool create(const FileDef& def) = 0;
    // Makes the file on its first use: an empty one unless it is there with
    // the keys of `def` (a file of another key layout is made anew). One
    // that another workstation made a moment before, after this one found
    // it missing, is kept as it is, records and all: two workstations
    // making a file at once leave one file, made once. Nothing when the
    // file is there now; else what failed the make (the file is as before).
    // Callers go through makeFile() (record_read.h).
    [[nodiscard]] virtual std::optional<StoreFault> createIfMissing(const FileDef& def) = 0;
    // Removes a file; true also when there was none. False when the database
    // failed (the file is as before).
    [[nodiscard]] virtual bool drop(const std::string& fileName) = 0;

    // Outside a unit of work each write, rewrite and delete is committed at
    // once and survives the process being killed. Throws StoreFailure
    // (StoreFault::Busy) when the data folder stays busy for three busy waits
    // (setBusyWait). A Synced unit inside a Fast one makes the whole
    // transaction's commit Synced.
    virtual std::unique_ptr<UnitOfWork> begin(Durability durability = Durability::Fast,
                                              Answers answers = Answers::AtOnce) = 0;

    // Waits for a data folder another workstation keeps busy (on the
    // embedded store, a transaction of another process). One wait lasts up
    // to `wait` (20 s unless set); a unit of work begun, and a write, rewrite
    // or delete outside one, wait up to three times, then fail with
    // StoreFault::Busy (a status "30" whose fault() is Busy). A record
    // another workstation's unit of work holds, or let go inside that unit,
    // is waited for while the unit lasts and while its step keeps the hold
    // (until the step waits for its user), up to one `wait`, and then
    // refused as held ("99"): on a server, where no workstation waits at the
    // begin of a unit, and on one machine for a hold kept past its unit. A
    // record held outside a unit, or past the step that took it, is refused
    // at once. Every wait is the database's own (the server's lock wait, the
    // kernel's), which sends nothing while it waits; two workstations that
    // would wait for each other are not kept waiting: one of them fails at
    // once as the folder busy (on a server, the server ends one of the two
    // waits; on one machine a workstation that waits for another's
    // transaction first lets its own step's holds be lasting ones).
    virtual void setBusyWait(std::chrono::milliseconds /*wait*/) {}
    // While an operation waits so, `notice` hears it on the waiting thread:
    // the wait in words soon after it begins and again every quarter second
    // while it lasts, "" once it ended. Empty: nobody hears. The runtime of
    // a workstation tells its screen (app/runtime.h).
    virtual void setWaitNotice(WaitNotice /*notice*/) {}

    // How the open transaction will commit, as the database has it now
    // (Fast outside a unit of work).
    virtual Durability durabilityInEffect() { return Durability::Fast; }
    virtual const std::filesystem::path& folder() const = 0;
    // Requests sent to the server and waited for so far, by every connection
    // of this store (statements, record holds, connections made): the cost a
    // network adds to a screen's action. 0 on the embedded store.
    virtual std::uint64_t roundTrips() const { return 0; }

    // A read snapshot for the reads of one action (see ReadSnapshot); the
    // store must outlive it.
    virtual std::unique_ptr<ReadSnapshot> readSnapshot() { return std::make_unique<ReadSnapshot>(); }
    // A count that moves whenever a change to the folder's records is
    // committed, by this process or any other workstation: two equal counts
    // mean that nothing changed in between (it may also move when nothing
    // did). Read it before the reads it stands for: a change those reads did
    // not see moves it later. Inside a read snapshot it is the count of the
    // snapshot's view. Only comparable with counts of this same store.
    virtual std::uint64_t changeCount() { return ++unknownCount_; }

    // Takes back now, as the next operation on each file would, the record
    // holds of the files open for input-output whose server session ended,
    // so that a workstation that waits for its user keeps them, and makes
    // its data session again when the server ended it, so that the
    // workstation stands (presenceOf); the runtime calls it while a screen
    // waits. The holds the workstation's steps still
    // keep are lasting ones from then on: another workstation no longer
    // waits for them (setBusyWait), on either store. Costs no request while
    // the sessions stand and no hold is a step's, and sends none while a
    // unit of work or a read snapshot is open (a step waiting for an answer
    // in its middle).
    virtual void renewLapsedHolds() {}
    // While the returned stand lives, every change made through this store
    // lands only if the server confirms, as it lands, that `holder` (an
    // input-output connection of this store) still holds the record with
    // the primary key of `rec` as it last read or wrote it: a unit of work
    // is confirmed with its commit (which then answers false with fault()
    // HoldLost, nothing of it landed), a change outside one as its own unit
    // (status "30", fault() HoldLost). The test rides with the commit: it
    // costs no request of its own. `refusal` is what the step then tells
    // (failureReason()). On a store whose holds cannot lapse no change
    // is refused for a stand.
    virtual std::unique_ptr<HoldStand> standOn(RecordFile& holder, const Record& rec, std::string refusal);
    // True when a hold can lapse while its workstation goes on (a server's
    // session ended under it): a record found free may be one a live
    // workstation takes back at its next look (renewLapsedHolds).
    virtual bool holdsCanLapse() const { return false; }

    // This workstation among those that share the store: sixteen
    // hexadecimal digits, new at every opening of the store, carried by the
    // records that say which workstation is at work on something (a
    // table's lock, the sender of an invoice's kitchen tickets). It stands
    // while the store is open: on one machine while its process lives, on
    // a server while its data session stands there (a session the server
    // ended is made again, and stands again, at the workstation's next look
    // or operation). "" where the store cannot tell.
    virtual std::string workstation() { return {}; }
    // Whether the workstation `mark` (as workstation() gave it) stands now:
    // this one always does. Absent on one machine means its process has
    // ended; on a server a workstation absent now may be one whose sessions
    // the server ended a moment ago and that comes back at its next look:
    // it counts as gone only once it has stayed absent for
    // kWorkstationGoneAfter. Unknown when the store could not look, and then
    // `failure` (when given) is what the look met.
    enum class Presence { Present, Absent, Unknown };
    virtual Presence presenceOf(std::string_view mark, StoreFault* failure = nullptr);

private:
    std::uint64_t unknownCount_ = 0;   // a store that cannot tell: always moved
};

// How long a workstation found absent on a server (Store::presenceOf) must
// stay so before it counts as gone: a live one stands again at its next
// look, every second while it waits for a person or a program
// (renewLapsedHolds), or at its step's next request, with room for
// connecting again on a busy machine. Only then may another workstation
// take up what the absent one was at work on.
inline constexpr std::chrono::milliseconds kWorkstationGoneAfter{5000};

// Every record file this system knows, by name ("MESAS", "PEDIDOS-R").
const FileDef* findFileDef(std::string_view name);
const std::vector<const FileDef*>& allFileDefs();

} // namespace ludramek
