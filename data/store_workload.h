// The standard workload of the record-file store, shared by
// `ludramek-data bench` and the store benchmarks: records of 1217 bytes shaped
// like order lines (byte 0 a flag; primary key at 1, 28 bytes: a 20-character
// table code among 500 tables and an 8-digit sequence; alternate key at 29,
// 23 bytes, with duplicates: the table code and a 3-digit line number).
#pragma once
#include "data/store.h"
#include <string>

namespace ludramek::workload {

inline constexpr int kTables = 500;
extern const FileDef kOrderLines;   // "BENCH-LINES"

// The longest a committed write may take: a touch answered within one frame
// of the screen.
inline constexpr double kWorstWriteLimitMs = 16;

// What the records hold past their fields.
enum class Filling {
    Fields,        // the fields above, the rest blank (the store keeps no trailing blanks)
    FullRecords,   // every byte non-blank, as the indexed-file runtime writes them
};

// The record number i (0-based) of the workload.
Record orderLine(long i, Filling filling = Filling::Fields);
// A record area with only the primary key of record i set.
Record primaryKeyOf(long i);

// How the workload's writes land.
enum class Writes {
    EachCommitted,   // each write committed at once, as a screen's single write
    OneUnitOfWork,   // all inside one unit of work, committed at the end
};

struct Timings {
    double writeMs = 0;        // every write (and the commit of the unit of work)
    double worstWriteMs = 0;   // the slowest single write
    long slowWrites = 0;       // writes slower than kWorstWriteLimitMs
    double commitMs = 0;       // the commit of the unit of work (OneUnitOfWork)
    double readMs = 0, scanMs = 0;
    double snapshotReadMs = 0;   // the keyed reads again, inside one read snapshot
    long scanned = 0;   // records met by the scan (n when all went well)
    std::string error;  // the first failed operation, empty when none
};
// Writes n records one by one into a new file (BENCH-LINES), reads each once
// by primary key in a random order, again inside one read snapshot, then
// walks them all along the alternate key from its lowest value.
Timings run(Store& store, long n, Writes writes = Writes::EachCommitted, Filling filling = Filling::Fields);

} // namespace ludramek::workload
