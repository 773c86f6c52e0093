// One redraw of the table screen's floor map: an area of 42 tables (with
// seat sub-tables, open orders, pool lines and time locks) on a day with
// 5,000 invoices in FACTURAS-T, most of them of this area's tables.
#include "data/layouts/empresas.h"
#include "data/layouts/facturas_t.h"
#include "forms/tables/floor_map.h"
#include "forms/tables/floor_test_records.h"
#include "forms/testing/fixture.h"
#include <benchmark/benchmark.h>
#include <cstdio>
#include <stdexcept>

namespace ludramek {
namespace {

using namespace floortest;

std::string code(const char* prefix, int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%s%02d", prefix, n);
    return text;
}

// Writes many records through one connection inside one unit of work.
void fill(Store& store, const FileDef& def, int count, const std::function<void(Record&, int)>& make) {
    if (!store.create(def)) throw std::runtime_error("cannot create " + def.name);
    auto work = store.begin();
    auto file = store.connect(def);
    file->open(OpenMode::InputOutput);
    Record r(def);
    for (int i = 0; i < count; ++i) {
        r.clear();
        make(r, i);
        file->write(r);
    }
    file->close();
    if (!work->commit()) throw std::runtime_error("cannot commit " + def.name);
}

void BM_FloorMapRedraw(benchmark::State& state) {
    testing::Fixture f;
    loggedIn(f.session);
    f.session.regEmpPar.setNum(layout::EMPRESAS::BLOQUEO_MESAS, 1);
    f.session.regEmpPar.setNum(layout::EMPRESAS::MONTO_EN_MESA, 1);
    Store& store = *f.store;
    // Area 1: tables M01..M42 (every seventh split into two seats); area 2:
    // tables N01..N20 lying between them in code order.
    for (int n = 1; n <= 42; ++n) {
        addTable(store, code("M", n), "MESA " + std::to_string(n), "1", [n](Record& r) {
            if (n % 11 == 0) {
                r.setNum(M::BLOQUEADA, 1);
                r.setText(M::FECHA_BLOQUEO, "20240306");
                r.setText(M::HORA_BLOQUEO, "01000000");
            }
        });
        if (n % 7 == 0)
            for (int s = 1; s <= 2; ++s) addTable(store, seat(code("M", n), s), "MESA", "1");
        if (n % 3 == 0) addOrder(store, code("M", n), 1000 + n, "001");
        if (n % 10 == 0) addLine(store, code("M", n), "10000000", "HORA ENTRADA 10:00");
    }
    for (int n = 1; n <= 20; ++n) addTable(store, code("N", n), "OTRA " + std::to_string(n), "2");
    addWaiter(store, "001", "JUAN PEREZ");

    namespace FT = layout::FACTURAS_T;
    fill(store, FT::def, 5000, [](Record& r, int i) {
        char doc[16];
        std::snprintf(doc, sizeof doc, "01%08d", i + 1);
        r.setText(FT::DOCUMENTO, doc);
        // Four in five invoices belong to the area's tables, the rest to area 2.
        const std::string table = i % 5 == 4 ? code("N", i % 20 + 1) : code("M", i % 42 + 1);
        r.setText(FT::MESA, table);
        r.setText(FT::FECHA_MESA, "20240305");
        r.setText(FT::ESTADO, i % 97 == 0 ? " " : "C");
    });

    size_t buttons = 0;
    for (auto _ : state) {
        const FloorMap map = readFloorMap(store, f.session, f.clock, "1");
        buttons = map.buttons.size();
        benchmark::DoNotOptimize(buttons);
    }
    state.counters["buttons"] = double(buttons);
}
BENCHMARK(BM_FloorMapRedraw)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ludramek
