// The Z close of a busy day: 5,000 paid invoices of 10 lines each on cash
// box 01. One iteration chooses the box (its figures and the records the
// close may move), writes the close report and runs the Z close's data steps
// on a fresh copy of the day (the copy is not timed).
#include "bench/touch_benchmark.h"
#include <algorithm>
#include <vector>

namespace {
void BM_ZClose5000Invoices(benchmark::State& state) { ludramek::bench::measureTouchAction(state, "z-close"); }
// Five rounds of two closes: the shared machines this runs on vary from
// one second to the next, so the rounds' median and best say more than one.
BENCHMARK(BM_ZClose5000Invoices)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Repetitions(5)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);
} // namespace
