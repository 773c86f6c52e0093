// Runs a touch action (touch_actions.h) under google-benchmark on the
// embedded store: each iteration times run() after an untimed prepare(),
// and the round trips of the last run are reported as a counter.
#pragma once
#include "bench/touch_actions.h"
#include <benchmark/benchmark.h>

namespace ludramek::bench {

inline void measureTouchAction(benchmark::State& state, const char* name) {
    const auto action = makeTouchAction(name);
    std::uint64_t trips = 0;
    for (auto _ : state) {
        state.PauseTiming();
        action->prepare();
        const std::uint64_t before = action->store().roundTrips();
        state.ResumeTiming();
        action->run();
        trips = action->store().roundTrips() - before;
    }
    state.counters["round_trips"] = double(trips);
}

} // namespace ludramek::bench
