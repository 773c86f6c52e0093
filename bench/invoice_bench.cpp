// FACTURAR of a 40-line order whose products carry recipes (three
// inventory items each, every other line), with recipe movements, product
// stock and the table's time lock switched on, on a folder that already
// holds a day of invoices.
#include "data/clock.h"
#include "data/store.h"
#include "forms/orders/invoice.h"
#include "forms/orders/invoice_test_support.h"
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace ludramek {
namespace {

using namespace invoice_testing;
namespace fs = std::filesystem;

void BM_Facturar40Lines(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "ludramek-bench-XXXXXX").string();
    const fs::path folder = ::mkdtemp(pattern.data());
    {
        auto store = Store::createFolder(folder);
        createFiles(*store);
        counters(*store, 1, 1);
        for (const char* code : {"HARINA", "QUESO", "TOMATE", "ACEITE"}) item(*store, code, "100000.000");
        for (int p = 0; p < 20; ++p) {
            product(*store, "PIZZA" + std::to_string(p),
                    {{"HARINA", "0.250"}, {"QUESO", "0.100"}, {"TOMATE", "0.050"}}, "9999.00", 2);
            product(*store, "BEBIDA" + std::to_string(p), {}, "9999.00");
        }
        table(*store, "MESA 1");
        std::vector<Line> lines;
        for (int i = 0; i < 40; ++i)
            lines.push_back(i % 2 ? Line{"BEBIDA" + std::to_string(i / 2), "2.000", "3.50"}
                                  : Line{"PIZZA" + std::to_string(i / 2), "1.500", "12.00"});
        // A day's invoices before this one.
        Session s;
        cashier(s, 1, "MESA 1");
        FixedClock clock(DateTime{2024, 3, 5, 20, 0, 0, 0});
        for (int n = 0; n < 300; ++n) {
            order(*store, "MESA 1", lines);
            if (!facturar(*store, s, clock, InvoiceRoad::InvoiceFirst).written) throw std::runtime_error("setup");
        }
        s.regEmpPar.setNum(layout::EMPRESAS::BLOQUEO_MESAS, 1);
        for (auto _ : state) {
            state.PauseTiming();
            order(*store, "MESA 1", lines);
            state.ResumeTiming();
            const InvoicingResult out = facturar(*store, s, clock, InvoiceRoad::InvoiceFirst);
            if (!out.written) state.SkipWithError(out.message.c_str());
        }
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
}
BENCHMARK(BM_Facturar40Lines)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ludramek
