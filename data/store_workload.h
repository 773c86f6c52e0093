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

// The record number i (0-based) of the workload.
Record orderLine(long i);
// A record area with only the primary key of record i set.
Record primaryKeyOf(long i);

struct Timings {
    double writeMs = 0, readMs = 0, scanMs = 0;
    long scanned = 0;   // records met by the scan (n when all went well)
    std::string error;  // the first failed operation, empty when none
};
// Writes n records one by one (each committed at once) into a new file,
// reads each once by primary key in a random order, then walks them all along
// the alternate key from its lowest value.
Timings run(Store& store, long n);

} // namespace ludramek::workload
