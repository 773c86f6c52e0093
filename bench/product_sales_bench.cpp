// The sales-by-product report of the close: a day of 5,000 invoices of 10
// lines each over 500 products in 20 groups, with the tables' orders section.
#include "bench/touch_benchmark.h"

namespace {
void BM_ProductSalesDay(benchmark::State& state) { ludramek::bench::measureTouchAction(state, "sales-by-product"); }
BENCHMARK(BM_ProductSalesDay)->Unit(benchmark::kMillisecond);
} // namespace
