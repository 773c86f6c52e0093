// The record-file store's costs per operation, on a file of 100,000 order
// lines (see data/store_workload.h). Targets: a random keyed read under
// 10 µs, a read next under 5 µs, a write (committed at once) under 25 µs.
#include "data/store.h"
#include "data/store_workload.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <vector>

using namespace ludramek;

namespace {

constexpr long kRecords = 100000;

// A data folder under the temporary folder holding the workload's records,
// made once for the whole run.
class Folder {
public:
    static Folder& get() {
        static Folder f;
        return f;
    }
    ~Folder() {
        store.reset();
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
    std::unique_ptr<Store> store;

private:
    Folder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "ludramek-bench-XXXXXX").string();
        path = ::mkdtemp(tmpl.data());
        store = Store::openFolder(path);
        auto f = store->connect(workload::kOrderLines);
        f->open(OpenMode::Output);
        auto work = store->begin();
        for (long i = 0; i < kRecords; ++i) f->write(workload::orderLine(i));
        work->commit();
        f->close();
    }
};

std::vector<Record> shuffledKeys(long n) {
    std::vector<Record> keys;
    keys.reserve(size_t(n));
    for (long i = 0; i < n; ++i) keys.push_back(workload::primaryKeyOf(i));
    std::shuffle(keys.begin(), keys.end(), std::mt19937_64(7));
    return keys;
}

void BM_KeyedRead(benchmark::State& state) {
    auto f = Folder::get().store->connect(workload::kOrderLines);
    f->open(OpenMode::Input);
    auto keys = shuffledKeys(kRecords);
    size_t i = 0;
    for (auto _ : state) {
        f->read(keys[i++ % keys.size()]);
        if (!f->ok()) state.SkipWithError("read failed");
    }
}
BENCHMARK(BM_KeyedRead);

void BM_ReadNext(benchmark::State& state) {
    auto f = Folder::get().store->connect(workload::kOrderLines);
    f->open(OpenMode::Input);
    Record r(workload::kOrderLines);
    f->start(r, 1, StartCond::NotLess);
    for (auto _ : state) {
        f->readNext(r);
        if (f->atEnd()) {
            state.PauseTiming();
            Record low(workload::kOrderLines);
            f->start(low, 1, StartCond::NotLess);
            state.ResumeTiming();
        } else if (!f->ok()) {
            state.SkipWithError("read next failed");
        }
    }
}
BENCHMARK(BM_ReadNext);

// New records, each committed at once.
void BM_Write(benchmark::State& state) {
    auto f = Folder::get().store->connect(workload::kOrderLines);
    f->open(OpenMode::InputOutput);
    static long i = kRecords * 10;   // new keys across the repeated runs
    for (auto _ : state) {
        state.PauseTiming();
        Record r = workload::orderLine(i++);
        state.ResumeTiming();
        f->write(r);
        if (!f->ok()) {
            state.SkipWithError(("write failed: " + f->status()).c_str());
            break;
        }
    }
}
BENCHMARK(BM_Write);

void BM_Rewrite(benchmark::State& state) {
    auto f = Folder::get().store->connect(workload::kOrderLines);
    f->open(OpenMode::InputOutput);
    std::mt19937_64 rnd(11);
    std::vector<Record> recs;
    for (int i = 0; i < 4096; ++i) recs.push_back(workload::orderLine(long(rnd() % kRecords)));
    size_t i = 0;
    for (auto _ : state) {
        Record& r = recs[i++ % recs.size()];
        r.raw()[0] = char('0' + i % 10);
        f->rewrite(r);
        if (!f->ok()) state.SkipWithError("rewrite failed");
    }
}
BENCHMARK(BM_Rewrite);

// Read held through an input-output connection, then released.
void BM_LockedReadRelease(benchmark::State& state) {
    auto f = Folder::get().store->connect(workload::kOrderLines);
    f->open(OpenMode::InputOutput);
    auto keys = shuffledKeys(kRecords);
    size_t i = 0;
    for (auto _ : state) {
        f->read(keys[i++ % keys.size()]);
        if (!f->ok()) state.SkipWithError("read failed");
        f->unlock();
    }
}
BENCHMARK(BM_LockedReadRelease);

// The standard workload: 100,000 writes, keyed reads in random order and a
// walk along the alternate key, on a file of its own.
void BM_StandardWorkload(benchmark::State& state) {
    for (auto _ : state) {
        const workload::Timings t = workload::run(*Folder::get().store, kRecords);
        if (!t.error.empty() || t.scanned != kRecords) state.SkipWithError("workload failed");
        state.counters["write_us"] = t.writeMs * 1000 / kRecords;
        state.counters["read_us"] = t.readMs * 1000 / kRecords;
        state.counters["scan_us"] = t.scanMs * 1000 / kRecords;
    }
}
BENCHMARK(BM_StandardWorkload)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
