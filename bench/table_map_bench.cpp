// One redraw of the table screen's floor map: an area of 42 tables (with
// seat sub-tables, open orders, pool lines and time locks) on a day with
// 5,000 invoices in FACTURAS-T, most of them of this area's tables.
#include "bench/touch_benchmark.h"

namespace {
void BM_FloorMapRedraw(benchmark::State& state) { ludramek::bench::measureTouchAction(state, "map"); }
BENCHMARK(BM_FloorMapRedraw)->Unit(benchmark::kMillisecond);
} // namespace
