// Keyed reads and walks for code that only reads records: one place that
// opens, reads and closes, and that tells a record that is not there from a
// file that cannot be read. A damaged file (status "30") is never taken for
// a missing record or the end of a file. And the words a step says of a
// read or write that failed.
//
// How to call them:
//  - One keyed read, the file opened for input and closed again:
//        Record user(U::def);
//        user.setText(U::CLAVE, key);
//        const ReadResult r = readRecord(store, user);
//        if (r.failed()) { tell failedReadMessage(r); leave the step; }
//        if (r.found()) { ... user holds the record ... }
//    Put the key into the record first; it holds the record read when
//    found() and is left as it was otherwise.
//  - Several reads through one connection the caller opened (input, or
//    input-output to hold the record): readRecord(file, rec, keyIndex). A
//    record held by another connection comes back as Locked.
//  - A walk: forEach(store, from, keyIndex, cond, each) opens the file for
//    input, positions as START `cond` does at the key of `from` and hands
//    each record after it, in key order, to `each` until `each` returns
//    false or the file ends; then closes. It reads in a read snapshot
//    (Store::readSnapshot), in batches (RecordFile::readInBatches): the
//    records as they were when it began (a change made through the store
//    meanwhile ends the snapshot's view, and the walk goes on reading the
//    records as they are then; inside a unit of work, where no snapshot
//    is taken, as each batch found them). forEach(file, ...) walks a
//    connection the caller opened. The result is found() when a record was
//    handed out, NotFound when none was there, failed() when the walk had to
//    stop (a damaged file, a record held elsewhere): the records handed out
//    until then are not all there are.
//  - A walk over a range of keys: forEachWithin(file, first, last, keyIndex,
//    each) hands out the records whose key lies from the key of `first` to
//    that of `last` (the lines of one table). Through an input-output
//    connection each is held as it is handed out and no record outside the
//    range is ever held; a record another connection holds is waited for
//    (kHeldRecordPatience) and then fails the walk as Locked, never ending it
//    as if the data ended there. forEachWithin(store, ...) walks a
//    connection of its own for input, in a read snapshot as forEach(store,
//    ...) does.
//  - A file that does not exist is a failure (FileMissing); where a file is
//    made on its first write and "no file" means "no records", say so with
//    missingAsEmpty().
//
// What a step says of a failure:
//  - A store fault (no connection, a full disk, a read-only folder, a busy
//    folder) in one form: "Problemas con CAJAS: sin conexión con el
//    servidor de datos! No se cambió nada. <what the step could not do>"
//    (kNothingChanged says how the step's own part and what was kept fit).
//  - Any other failure (a damaged file, a missing file or record) by the
//    read's problem() ("Problemas al leer USUARIOS: archivo dañado"), or by
//    the step's own message for a missing or held record ("Tabla
//    consecutivos no existe!"): failureMessage(r, otherwise, ownPart).
//  - A screen tells it and leaves the step: forms/common/read_problem.h.
#pragma once
#include "data/store.h"
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ludramek {

enum class ReadOutcome {
    Found,        // the record was read (a walk: at least one record)
    NotFound,     // no such record (a walk: none from the start position)
    FileMissing,  // "35": the file does not exist
    Damaged,      // "30": the database cannot read the file
    Locked,       // "99": another connection holds the record
    Failed,       // any other status: the read could not be made
};

struct ReadResult {
    ReadOutcome outcome = ReadOutcome::NotFound;
    std::string fileName;   // the file's record layout name ("USUARIOS"); a store fault's: RecordFile::faultSubject()
    std::string status;     // the file status that decided the outcome
    std::string reason;     // Damaged: the file's failureReason() ("archivo dañado")
    StoreFault fault = StoreFault::Damaged;   // Damaged: what the "30" came from

    // A "30" of the store itself: no connection to the server, its error, a
    // full disk, a read-only folder (not a damaged file).
    bool storeFault() const { return outcome == ReadOutcome::Damaged && fault != StoreFault::Damaged; }
    // A change that found a hold it stood on gone (StoreFault::HoldLost):
    // `reason` is the stand's refusal, told as it is.
    bool lostHold() const { return outcome == ReadOutcome::Damaged && fault == StoreFault::HoldLost; }

    bool found() const { return outcome == ReadOutcome::Found; }
    // Every outcome but Found and NotFound.
    bool failed() const { return outcome != ReadOutcome::Found && outcome != ReadOutcome::NotFound; }
    // The same result with a missing file counted as an empty one.
    ReadResult missingAsEmpty() const;
    // What a screen says of a failure, naming the file: "Problemas al leer
    // USUARIOS: archivo dañado", "Problemas al abrir USUARIOS!" (missing);
    // "" when the read did not fail.
    std::string problem() const;
};

// The first failure among the reads of one step that goes on past a failed
// read only to stop at its end (a map drawn from several files):
//     FirstFailure failure;
//     if (!failure.keep(readRecord(...))) return false;   // stop walking
//     ...
//     if (failure.failed()) show failure.result.problem();
struct FirstFailure {
    ReadResult result;   // the first failed read; not failed() while none failed
    // Keeps `r` when it is the first failure; true while nothing has failed.
    bool keep(const ReadResult& r);
    bool failed() const { return result.failed(); }
};

// The outcome of the operation `file` made last (open, read, start, read
// next, and also write, rewrite and delete).
ReadResult readResultOf(const RecordFile& file);

// A store fault is told in one form: "Problemas con CAJAS: sin conexión con
// el servidor de datos! <what was kept, or No se cambió nada.> <what could
// not be done, if anything>". A step gives its own part of the words after
// the cause, `ownPart`: "No se cambió nada." (kNothingChanged), or that
// followed by what it could not do (nothingKept(undone)); what the presses
// under way have kept takes the place of "No se cambió nada." as the
// message is shown (toldWithKept, one source: app/kept_work.h). So each
// sentence is said once and what was kept comes before what could not be
// done.
inline constexpr const char* kNothingChanged = "No se cambió nada.";
// kNothingChanged followed by what the step could not do ("No se generó la
// factura."): a step's own part of the words after a store fault's cause.
std::string nothingKept(const std::string& undone);
// The subject of a store fault met by no one file (a unit of work).
inline constexpr const char* kTheDatabase = "la base de datos";

// A change that found a hold it stood on gone (Store::standOn) is told by
// the stand's refusal alone ("Mesa bloqueada por otra estación!"), in
// place of the step's words for a failure.
//
// A store fault met on `subject` (a file name, "la base de datos") in words,
// followed by the step's own part `ownPart` ("" none): "Problemas con
// CONSECUTIVOS: sin conexión con el servidor de datos! No se cambió nada."
std::string storeFaultMessage(const std::string& subject, StoreFault fault, const std::string& ownPart);
// The store fault a message in that form tells ("Problemas con X:
// <cause>!"); nullopt for any other message.
std::optional<StoreFault> storeFaultTold(const std::string& message);
// What a message in that form says after its cause, but "No se cambió
// nada.": the words its step alone has to say ("Sus comandas se enviarán
// al entrar de nuevo."); "" when none.
std::string storeFaultOwnWords(const std::string& message);

// A step's message for the failure `r` of a file it needs: a store fault
// (storeFault()) in words with the step's own part `ownPart`; any other
// failure (a missing file or record, a record held elsewhere, a damaged
// file) `otherwise`, the step's own message for it.
std::string failureMessage(const ReadResult& r, const std::string& otherwise,
                           const std::string& ownPart = kNothingChanged);
// The same where the step's own message is the read's problem() ("Problemas
// al leer USUARIOS: archivo dañado"): only a store fault is told otherwise.
std::string failedReadMessage(const ReadResult& r, const std::string& ownPart = kNothingChanged);
// The same for the last operation of `file`.
std::string failureMessage(const RecordFile& file, const std::string& otherwise,
                           const std::string& ownPart = kNothingChanged);
// The same for a unit of work whose commit() answered false (the subject
// then "la base de datos").
std::string failureMessage(const UnitOfWork& work, const std::string& otherwise,
                           const std::string& ownPart = kNothingChanged);
// A unit of work that could not begin: its cause in words with `ownPart`
// (else its what(), `ownPart` after it).
std::string failureMessage(const StoreFailure& failure, const std::string& ownPart = kNothingChanged);
// A step's message told where the presses under way kept `kept` ("La
// factura 0100000120 quedó grabada."): its "No se cambió nada." becomes
// `kept`, "Problemas con CONSECUTIVOS: el disco está lleno! No se cambió
// nada. No se generó la factura." becomes "Problemas con CONSECUTIVOS: el
// disco está lleno! La factura 0100000120 quedó grabada. No se generó la
// factura.". A message without that sentence is told as it is.
std::string toldWithKept(const std::string& message, const std::string& kept);

// A file made on its first use (Store::createIfMissing), as a read tells
// it: Found once the file is there, made now or by another workstation a
// moment before (whose records it keeps); otherwise the store's fault that
// failed the make, or FileMissing when the make failed for no fault of the
// store's own (a damaged database).
ReadResult makeFile(Store& store, const FileDef& def);
// The same after an open for input that found the file missing (the close's
// history, the audit file): Found when the file is there (or was made);
// otherwise the failure, as a failed read gives it: a store that cannot
// tell whether the file is there (a lost server) fails here, never taken
// for a missing file. Store::exists() answers false for both.
ReadResult ensureFile(Store& store, const FileDef& def);

// How a step begins its unit of work (Store::begin()), and its own part of
// the words when none can begin.
struct WorkRequest {
    Durability durability = Durability::Fast;
    Answers answers = Answers::AtOnce;
    std::string ownPart = kNothingChanged;
};
// A unit of work begun, or why none could begin.
struct BegunWork {
    std::unique_ptr<UnitOfWork> work;   // null when none could begin
    std::string failure;                // then what the screen says: failureMessage(StoreFailure, ownPart)
};
// Every step begins its units of work here: a unit that cannot begin (the
// server lost, a full disk, a data folder busy beyond the wait) comes back
// as the step's message instead of an exception that ends the step unheard.
//     auto [work, failure] = beginWork(store);
//     if (!work) return failure;   // nothing was changed
BegunWork beginWork(Store& store, const WorkRequest& how = {});

// Keyed read by key `keyIndex` (0 primary) through a connection the caller
// opened.
ReadResult readRecord(RecordFile& file, Record& rec, int keyIndex = 0);
// Keyed read through a connection of its own, opened for input and closed.
ReadResult readRecord(Store& store, Record& rec, int keyIndex = 0);

// Returns false to stop the walk.
using RecordVisitor = std::function<bool(const Record&)>;

// Walks forward along key `keyIndex` from START `cond` at the key of `from`.
ReadResult forEach(RecordFile& file, const Record& from, int keyIndex, StartCond cond,
                   const RecordVisitor& each);
ReadResult forEach(Store& store, const Record& from, int keyIndex, StartCond cond,
                   const RecordVisitor& each);

// Walks forward along key `keyIndex` from the key of `from` (START NOT
// LESS) to the end of the file, handing out only `fields` of each record
// (and its keys), the rest blank: a report that sums a few fields of many
// records reads only those (RecordFile::startWithin).
ReadResult forEach(Store& store, const Record& from, int keyIndex, const Fields& fields, const RecordVisitor& each);

// How long a step waits for a record another workstation holds before it
// says the record is in use.
inline constexpr std::chrono::milliseconds kHeldRecordPatience{10000};

// The first and the last record of a walk over the keys along key
// `keyIndex` of `def` whose code `code` (the field the key begins with)
// holds `value`, blank padded or cut to the field's width as the records
// keep it (the lines of one table or of one document): the rest of the key
// at its lowest and its highest bytes. A bounded walk over them
// (RecordFile::startWithin) holds exactly that code's records, whatever
// the code's width ("S1" never walks the lines of "S10"), and ends at the
// first record of the next table or document without holding it. Throws
// std::logic_error when the key does not begin with `code`.
RecordFile::KeyRange keysOfCode(const FileDef& def, int keyIndex, const Field& code, std::string_view value);

// Walks forward along key `keyIndex` over the keys from `first`'s to
// `last`'s, both included; a record held elsewhere is waited for up to
// `patience` and met again, never handed out twice.
ReadResult forEachWithin(RecordFile& file, const Record& first, const Record& last, int keyIndex,
                         const RecordVisitor& each, std::chrono::milliseconds patience = kHeldRecordPatience);
ReadResult forEachWithin(Store& store, const Record& first, const Record& last, int keyIndex,
                         const RecordVisitor& each);
// The same over only the records that have `only` (a filtered walk,
// RecordFile::startWithin): the others are never read.
ReadResult forEachWithin(RecordFile& file, const Record& first, const Record& last, int keyIndex, const Having& only,
                         const RecordVisitor& each, std::chrono::milliseconds patience = kHeldRecordPatience);
ReadResult forEachWithin(Store& store, const Record& first, const Record& last, int keyIndex, const Having& only,
                         const RecordVisitor& each);
// The same handing out only `fields` of each record (and its keys), the rest
// blank (RecordFile::startWithin): a server sends only those bytes.
ReadResult forEachWithin(RecordFile& file, const Record& first, const Record& last, int keyIndex, const Having& only,
                         const Fields& fields, const RecordVisitor& each,
                         std::chrono::milliseconds patience = kHeldRecordPatience);
ReadResult forEachWithin(Store& store, const Record& first, const Record& last, int keyIndex, const Having& only,
                         const Fields& fields, const RecordVisitor& each);

} // namespace ludramek
