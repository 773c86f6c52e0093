// FACTURAR of a 40-line order whose products carry recipes (three
// inventory items each, every other line), with recipe movements, product
// stock and the table's time lock switched on, on a folder that already
// holds a day of invoices.
#include "bench/touch_benchmark.h"

namespace {
void BM_Facturar40Lines(benchmark::State& state) { ludramek::bench::measureTouchAction(state, "facturar"); }
BENCHMARK(BM_Facturar40Lines)->Unit(benchmark::kMillisecond);
} // namespace
