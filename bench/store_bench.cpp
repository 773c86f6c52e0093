// The record-file store's costs per operation, on a file of 100,000 order
// lines (see data/store_workload.h), each checked against its target: the
// label of a run of at least 1,000 operations says whether its mean is
// "within" or "OVER" the target. Targets: a random keyed read under 10 µs, a
// read next under 5 µs, a write committed at once under 60 µs on average
// (locked read and release 15 µs, rewrite 60 µs), and never over 16 ms: the
// standard workload fails when a committed write took longer.
#include "data/store.h"
#include "data/store_workload.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

using namespace ludramek;

namespace {

constexpr long kRecords = 100000;

// A data folder of its own under the temporary folder, removed afterwards.
struct ScratchFolder {
    ScratchFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "ludramek-bench-XXXXXX").string();
        path = ::mkdtemp(tmpl.data());
        store = Store::createFolder(path);
    }
    ~ScratchFolder() {
        store.reset();
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
    std::unique_ptr<Store> store;
};

// The folder of the single-operation benchmarks, holding the workload's
// records, made once for the whole run.
ScratchFolder& filled() {
    static ScratchFolder f;
    static const bool ready = [] {
        auto file = f.store->connect(workload::kOrderLines);
        file->open(OpenMode::Output);
        auto work = f.store->begin();
        for (long i = 0; i < kRecords; ++i) file->write(workload::orderLine(i));
        const bool committed = work->commit();
        file->close();
        return committed;
    }();
    if (!ready) std::abort();
    return f;
}

std::vector<Record> shuffledKeys(long n) {
    std::vector<Record> keys;
    keys.reserve(size_t(n));
    for (long i = 0; i < n; ++i) keys.push_back(workload::primaryKeyOf(i));
    std::shuffle(keys.begin(), keys.end(), std::mt19937_64(7));
    return keys;
}

// Times each operation of a benchmark's loop by hand (the benchmarks use
// manual time), and after the loop reports the mean and the worst and checks
// the mean against the target.
class OpClock {
public:
    OpClock(benchmark::State& state, double targetUs) : state_(state), targetUs_(targetUs) {}
    ~OpClock() {
        const double n = double(std::max<benchmark::IterationCount>(state_.iterations(), 1));
        const double meanUs = totalUs_ / n;
        state_.counters["mean_us"] = meanUs;
        state_.counters["worst_us"] = worstUs_;
        state_.counters["target_us"] = targetUs_;
        if (state_.iterations() >= 1000) {
            char text[96];
            std::snprintf(text, sizeof text, "%s the target of %.0f us", meanUs > targetUs_ ? "OVER" : "within",
                          targetUs_);
            state_.SetLabel(text);
        }
    }
    template <class Op> void time(Op op) {
        const auto t0 = std::chrono::steady_clock::now();
        op();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state_.SetIterationTime(s);
        totalUs_ += s * 1e6;
        worstUs_ = std::max(worstUs_, s * 1e6);
    }

private:
    benchmark::State& state_;
    double targetUs_;
    double totalUs_ = 0, worstUs_ = 0;
};

void BM_KeyedRead(benchmark::State& state) {
    auto f = filled().store->connect(workload::kOrderLines);
    f->open(OpenMode::Input);
    auto keys = shuffledKeys(kRecords);
    size_t i = 0;
    OpClock clock(state, 10);
    for (auto _ : state) {
        clock.time([&] { f->read(keys[i++ % keys.size()]); });
        if (!f->ok()) state.SkipWithError("read failed");
    }
}
BENCHMARK(BM_KeyedRead)->UseManualTime();

void BM_ReadNext(benchmark::State& state) {
    auto f = filled().store->connect(workload::kOrderLines);
    f->open(OpenMode::Input);
    Record r(workload::kOrderLines);
    f->start(r, 1, StartCond::NotLess);
    OpClock clock(state, 5);
    for (auto _ : state) {
        clock.time([&] { f->readNext(r); });
        if (f->atEnd()) {
            Record low(workload::kOrderLines);
            f->start(low, 1, StartCond::NotLess);
        } else if (!f->ok()) {
            state.SkipWithError("read next failed");
        }
    }
}
BENCHMARK(BM_ReadNext)->UseManualTime();

// New records, each committed at once.
void BM_Write(benchmark::State& state) {
    auto f = filled().store->connect(workload::kOrderLines);
    f->open(OpenMode::InputOutput);
    static long i = kRecords * 10;   // new keys across the repeated runs
    OpClock clock(state, 60);
    for (auto _ : state) {
        const Record r = workload::orderLine(i++);
        clock.time([&] { f->write(r); });
        if (!f->ok()) {
            state.SkipWithError(("write failed: " + f->status()).c_str());
            break;
        }
    }
}
BENCHMARK(BM_Write)->UseManualTime();

void BM_Rewrite(benchmark::State& state) {
    auto f = filled().store->connect(workload::kOrderLines);
    f->open(OpenMode::InputOutput);
    std::mt19937_64 rnd(11);
    std::vector<Record> recs;
    for (int i = 0; i < 4096; ++i) recs.push_back(workload::orderLine(long(rnd() % kRecords)));
    size_t i = 0;
    OpClock clock(state, 60);
    for (auto _ : state) {
        Record& r = recs[i++ % recs.size()];
        r.raw()[0] = char('0' + i % 10);
        clock.time([&] { f->rewrite(r); });
        if (!f->ok()) state.SkipWithError("rewrite failed");
    }
}
BENCHMARK(BM_Rewrite)->UseManualTime();

// Read held through an input-output connection, then released.
void BM_LockedReadRelease(benchmark::State& state) {
    auto f = filled().store->connect(workload::kOrderLines);
    f->open(OpenMode::InputOutput);
    auto keys = shuffledKeys(kRecords);
    size_t i = 0;
    OpClock clock(state, 15);
    for (auto _ : state) {
        clock.time([&] {
            f->read(keys[i++ % keys.size()]);
            f->unlock();
        });
        if (!f->ok()) state.SkipWithError("read failed");
    }
}
BENCHMARK(BM_LockedReadRelease)->UseManualTime();

// The standard workload in a folder of its own, with its writes committed one
// by one and then inside one unit of work: totals per operation and the worst
// single write, which must stay within workload::kWorstWriteLimitMs.
void BM_StandardWorkload(benchmark::State& state) {
    const auto writes = workload::Writes(state.range(0));
    for (auto _ : state) {
        ScratchFolder own;
        const workload::Timings t = workload::run(*own.store, kRecords, writes);
        if (!t.error.empty() || t.scanned != kRecords) {
            state.SkipWithError("workload failed");
            break;
        }
        state.counters["write_us"] = t.writeMs * 1000 / kRecords;
        state.counters["worst_write_ms"] = t.worstWriteMs;
        state.counters["read_us"] = t.readMs * 1000 / kRecords;
        state.counters["scan_us"] = t.scanMs * 1000 / kRecords;
        if (writes == workload::Writes::EachCommitted && t.worstWriteMs > workload::kWorstWriteLimitMs)
            state.SkipWithError("a committed write took longer than the limit");
    }
}
BENCHMARK(BM_StandardWorkload)
    ->Arg(int(workload::Writes::EachCommitted))
    ->Arg(int(workload::Writes::OneUnitOfWork))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
