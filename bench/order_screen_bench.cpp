// The order screen on a table with 100 lines: opening it (lock, header,
// rules, groups, the listing of the order) and one touch on a product button
// that adds a line and lists the order again.
#include "forms/orders/order_screen_fixture.h"
#include <benchmark/benchmark.h>

namespace ludramek {
namespace {

using namespace screentest;

// A screen fixture whose table holds 100 lines of the menu's products.
struct BusyTable : ScreenFixture {
    BusyTable() {
        addMenu(*this);
        // The panel stays on the group's products after each one.
        Record group = *read(layout::GRUPOS::def, "01");
        group.setNum(layout::GRUPOS::QUEDARSE, 1);
        floortest::put(*store, group);
        open();
        for (int i = 0; i < 100; ++i) {
            clock.advanceSeconds(1);
            enter(*this, i % 2 ? "CAFE" : "123");
        }
        host.click("BtnMesas");
    }
};

void BM_OpenOrderScreen100Lines(benchmark::State& state) {
    BusyTable t;
    for (auto _ : state) {
        t.open();
        state.PauseTiming();
        t.host.click("BtnMesas");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenOrderScreen100Lines)->Unit(benchmark::kMillisecond);

void BM_TouchAddsALineAndListsTheOrder(benchmark::State& state) {
    BusyTable t;
    t.open();
    t.host.click("Pedido", 1);   // the group's products
    const int before = t.screen().c("ListViewPedido").rowCount();
    for (auto _ : state) {
        state.PauseTiming();
        t.clock.advanceSeconds(1);   // each line at a time of its own
        state.ResumeTiming();
        t.host.click("Pedido", 1);
    }
    state.counters["lines added"] = t.screen().c("ListViewPedido").rowCount() - before;
}
// 50 touches: the order grows from 100 to 150 lines.
BENCHMARK(BM_TouchAddsALineAndListsTheOrder)->Iterations(50)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ludramek
