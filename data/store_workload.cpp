/*
 * Measures a store by writing records, reading them by key and scanning them, with each record
 * computed from its number alone, so that the read phase can rebuild any key without keeping the
 * records. The write phase comes first and closes the file; the phases after it reopen the file
 * for input and depend on what was written. The first operation that fails ends the run, and the
 * result then holds the times taken so far and an error text.
 */
#include "data/store_workload.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <random>
#include <vector>

namespace ludramek::workload {

namespace {

// Each field starts where the one before it ends, and the last ends at 112 + 13 = 125, the offset
// where orderLine starts its filling.
inline constexpr Field FLAG{"FLAG", 0, 1};
inline constexpr Field TABLE{"TABLE", 1, 20};
inline constexpr Field SEQUENCE{"SEQUENCE", 21, 8, FieldKind::Unsigned};
inline constexpr Field LINE_TABLE{"LINE-TABLE", 29, 20};
inline constexpr Field LINE{"LINE", 49, 3, FieldKind::Unsigned};
inline constexpr Field DESCRIPTION{"DESCRIPTION", 52, 60};
inline constexpr Field AMOUNT{"AMOUNT", 112, 13, FieldKind::Unsigned, 2};

// The codes repeat every kTables records: 7 and 507 both give "MESA 0007".
std::string tableCode(long i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "MESA %04ld", i % kTables);
    return buf;
}

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace

// The keys are byte ranges laid over whole fields: 28 is TABLE plus SEQUENCE (20 + 8), 23 is
// LINE-TABLE plus LINE (20 + 3). Moving a field means moving its key range too.
const FileDef kOrderLines{"BENCH-LINES", 1217, {{1, 28}, {29, 23, true}},
                          {&FLAG, &TABLE, &SEQUENCE, &LINE_TABLE, &LINE, &DESCRIPTION, &AMOUNT}};

Record primaryKeyOf(long i) {
    Record r(kOrderLines);
    r.setText(TABLE, tableCode(i));
    // The table code repeats, so this number is what keeps the primary key unique, as long as it
    // fits in eight digits.
    r.setNum(SEQUENCE, i);
    return r;
}

Record orderLine(long i, Filling filling) {
    Record r = primaryKeyOf(i);
    if (filling == Filling::FullRecords) {
        // Digits that vary from record to record after the fields.
        std::string tail(size_t(kOrderLines.recordLength - 125), '0');
        // Record 7 gets 7890123... and record 8 gets 8901234..., over 1217 - 125 = 1092 bytes.
        for (size_t k = 0; k < tail.size(); ++k) tail[k] = char('0' + (i + long(k)) % 10);
        r.put(125, tail);
    }
    r.setText(FLAG, "0");
    r.setText(LINE_TABLE, tableCode(i));
    // 200 lines a table at 100,000 records, numbered 1 to 150 and again 1 to
    // 50: duplicates of the alternate key.
    r.setNum(LINE, (i / kTables) % 150 + 1);
    r.setText(DESCRIPTION, "PRODUCTO " + std::to_string(i % 977));
    r.setNum(AMOUNT, Decimal(i * 7 % 100000, 2));
    return r;
}

Timings run(Store& store, long n, Writes writes, Filling filling) {
    Timings t;
    auto file = store.connect(kOrderLines);
    // Takes the status at the moment of the call, so it has to follow the failed operation before
    // another one runs on the file.
    auto fail = [&](const char* what) {
        t.error = std::string(what) + " gave status " + file->status();
        return t;
    };
    file->open(OpenMode::Output);
    if (!file->ok()) return fail("open output");
    std::vector<Record> recs;
    recs.reserve(size_t(n));
    // Built before the clock starts, so that only the store's work is timed.
    for (long i = 0; i < n; ++i) recs.push_back(orderLine(i, filling));
    auto t0 = std::chrono::steady_clock::now();
    std::unique_ptr<UnitOfWork> work;
    // Stays null for EachCommitted, which also skips the commit below.
    if (writes == Writes::OneUnitOfWork) work = store.begin();
    for (const Record& r : recs) {
        const auto w0 = std::chrono::steady_clock::now();
        file->write(r);
        const double took = msSince(w0);
        t.worstWriteMs = std::max(t.worstWriteMs, took);
        if (took > kWorstWriteLimitMs) ++t.slowWrites;
        if (!file->ok()) return fail("write");
    }
    if (work) {
        const auto c0 = std::chrono::steady_clock::now();
        if (!work->commit()) {
            t.error = "the commit of the unit of work failed";
            return t;
        }
        t.commitMs = msSince(c0);
    }
    t.writeMs = msSince(t0);
    file->close();

    file->open(OpenMode::Input);
    std::vector<long> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0L);
    // The fixed seed gives the same order in each run of the same build, so timings can be
    // compared.
    std::shuffle(order.begin(), order.end(), std::mt19937_64(20240305));
    std::vector<Record> keys;
    keys.reserve(size_t(n));
    for (long i : order) keys.push_back(primaryKeyOf(i));
    t0 = std::chrono::steady_clock::now();
    for (Record& r : keys) {
        file->read(r);
        if (!file->ok()) return fail("read");
    }
    t.readMs = msSince(t0);
    {
        const auto snapshot = store.readSnapshot();
        t0 = std::chrono::steady_clock::now();
        // The areas now hold the records read in the first pass, whose key bytes are unchanged, so
        // they serve as keys again.
        for (Record& r : keys) {
            file->read(r);
            if (!file->ok()) return fail("read in a snapshot");
        }
        t.snapshotReadMs = msSince(t0);
    }

    Record r(kOrderLines);
    t0 = std::chrono::steady_clock::now();
    file->start(r, 1, StartCond::NotLess);
    if (!file->ok()) return fail("start");
    for (file->readNext(r); file->ok(); file->readNext(r)) ++t.scanned;
    t.scanMs = msSince(t0);
    // The loop stops on an error as well as at the end of the file; only the end counts as
    // success.
    if (!file->atEnd()) return fail("read next");
    file->close();
    return t;
}

} // namespace ludramek::workload
