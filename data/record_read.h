// Keyed reads and walks for code that only reads records: one place that
// opens, reads and closes, and that tells a record that is not there from a
// file that cannot be read. A damaged file (status "30") is never taken for
// a missing record or the end of a file.
//
// How to call them:
//  - One keyed read, the file opened for input and closed again:
//        Record user(U::def);
//        user.setText(U::CLAVE, key);
//        const ReadResult r = readRecord(store, user);
//        if (r.failed()) { show r.problem(); leave the step; }
//        if (r.found()) { ... user holds the record ... }
//    Put the key into the record first; it holds the record read when
//    found() and is left as it was otherwise.
//  - Several reads through one connection the caller opened (input, or
//    input-output to hold the record): readRecord(file, rec, keyIndex). A
//    record held by another connection comes back as Locked.
//  - A walk: forEach(store, from, keyIndex, cond, each) opens the file for
//    input, positions as START `cond` does at the key of `from` and hands
//    each record after it, in key order, to `each` until `each` returns
//    false or the file ends; then closes. forEach(file, ...) walks a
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
//    as if the data ended there.
//  - A file that does not exist is a failure (FileMissing); where a file is
//    made on its first write and "no file" means "no records", say so with
//    missingAsEmpty().
//  - A screen shows problem() ("Problemas al leer USUARIOS: archivo dañado")
//    and leaves the step: forms/common/read_problem.h does both.
#pragma once
#include "data/store.h"
#include <chrono>
#include <functional>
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
    std::string fileName;   // the file's record layout name ("USUARIOS")
    std::string status;     // the file status that decided the outcome
    std::string reason;     // Damaged: the file's failureReason() ("archivo dañado")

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

// The outcome of the operation `file` made last (open, read, start, read next).
ReadResult readResultOf(const RecordFile& file);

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

// How long a step waits for a record another workstation holds before it
// says the record is in use.
inline constexpr std::chrono::milliseconds kHeldRecordPatience{10000};

// Walks forward along key `keyIndex` over the keys from `first`'s to
// `last`'s, both included; a record held elsewhere is waited for up to
// `patience` and met again, never handed out twice.
ReadResult forEachWithin(RecordFile& file, const Record& first, const Record& last, int keyIndex,
                         const RecordVisitor& each, std::chrono::milliseconds patience = kHeldRecordPatience);
ReadResult forEachWithin(Store& store, const Record& first, const Record& last, int keyIndex,
                         const RecordVisitor& each);

} // namespace ludramek
