// The order screen on a table with 100 lines: opening it (lock, header,
// rules, groups, the listing of the order) and one touch on a product button
// that adds a line and lists the order again.
#include "bench/touch_benchmark.h"

namespace {
void BM_OpenOrderScreen100Lines(benchmark::State& state) { ludramek::bench::measureTouchAction(state, "order-open"); }
BENCHMARK(BM_OpenOrderScreen100Lines)->Unit(benchmark::kMillisecond);

void BM_TouchAddsALineAndListsTheOrder(benchmark::State& state) {
    ludramek::bench::measureTouchAction(state, "add-line");
}
// 50 touches: the order grows from 100 to 150 lines.
BENCHMARK(BM_TouchAddsALineAndListsTheOrder)->Iterations(50)->Unit(benchmark::kMillisecond);
} // namespace
