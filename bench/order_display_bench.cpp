// MOSTRARPEDIDO on an order of 200 lines at several VAT rates, some without
// service charge: the listing, the sums, the line rewrites and the header.
#include "bench/touch_benchmark.h"

namespace {
void BM_MostrarPedido200Lines(benchmark::State& state) { ludramek::bench::measureTouchAction(state, "mostrarpedido"); }
BENCHMARK(BM_MostrarPedido200Lines)->Unit(benchmark::kMillisecond);
} // namespace
