// The Z close of a busy day: 5,000 paid invoices of 10 lines each on cash
// box 01. One iteration chooses the box (its figures and the records the
// close may move), writes the close report and runs the Z close's data steps.
//
// The day is written once, in one unit of work, into a folder of its own;
// each iteration closes a fresh copy of that folder (the copy is not timed).
#include "data/layouts/cajas.h"
#include "data/layouts/consecutivos.h"
#include "data/layouts/empresas.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/facturas_t.h"
#include "data/store.h"
#include "forms/close/close_report.h"
#include "forms/close/z_close.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace ludramek {
namespace {

namespace fs = std::filesystem;
namespace T = layout::FACTURAS_T;
namespace R = layout::FACTURAS_R;
namespace CO = layout::CONSECUTIVOS;

constexpr int kInvoices = 5000;
constexpr int kLines = 10;

void check(const RecordFile& f, const char* what) {
    if (!f.ok()) throw std::runtime_error(std::string(what) + " " + f.status());
}

// Writes the day into a new store in `data` and closes the store, so that
// the folder can be copied as it is.
void writeDay(const fs::path& data) {
    auto store = Store::createFolder(data);
    for (const FileDef* def : {&T::def, &R::def, &CO::def})
        if (!store->create(*def)) throw std::runtime_error("create " + def->name);
    auto work = store->begin();
    auto headers = store->connect(T::def);
    auto lines = store->connect(R::def);
    auto counters = store->connect(CO::def);
    for (RecordFile* f : {headers.get(), lines.get(), counters.get()}) {
        f->open(OpenMode::Output);
        check(*f, "open");
    }
    Record c(CO::def);
    c.setText(CO::CLAVE, "01");
    c.setNum(CO::CONTADOR_CIERRE[0], 12);
    counters->write(c);
    check(*counters, "write counters");
    for (int n = 1; n <= kInvoices; ++n) {
        char numero[16];
        std::snprintf(numero, sizeof numero, "01%08d", n);
        Record d(T::def);
        d.setText(T::ESTADO, "C");
        d.setText(T::DOCUMENTO, numero);
        d.setText(T::DOCUMENTO_2, numero);
        d.setText(T::FECHA, "20240305");
        d.setNum(T::SUBTOTAL, money(10000));
        d.setNum(T::MONTO_IVA, money(1600));
        d.setNum(T::TOTAL, money(11600));
        d.setNum(T::TOTAL_PAGOS, money(11600));
        d.setNum(T::PAGO.TIPO[0], n % 6 + 1);
        d.setNum(T::PAGO.MONTO[0], money(11600));
        d.setNum(T::TIPO_MESA, 1);
        headers->write(d);
        check(*headers, "write header");
        for (int i = 1; i <= kLines; ++i) {
            Record l(R::def);
            l.setText(R::DOCUMENTO, numero);
            l.setNum(R::RENGLON, i);
            l.setText(R::PRODUCTO, "PRODUCTO" + std::to_string(i));
            lines->write(l);
            check(*lines, "write line");
        }
    }
    for (RecordFile* f : {headers.get(), lines.get(), counters.get()}) f->close();
    if (!work->commit()) throw std::runtime_error("commit");
}

void BM_ZClose5000Invoices(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "ludramek-bench-XXXXXX").string();
    const fs::path folder = ::mkdtemp(pattern.data());
    const fs::path day = folder / "DAY";
    writeDay(day);
    Record reg07(layout::CAJAS::def), empresa(layout::EMPRESAS::def);
    for (const Field* sw : {&layout::CAJAS::CIERRE_TIPOS_MESA, &layout::CAJAS::CIERRE_VENTAS_USUARIOS})
        reg07.setNum(*sw, 1);
    empresa.setText(layout::EMPRESAS::NOMBRE, "RESTAURANTE DE PRUEBA");
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path data = folder / ("DATA" + std::to_string(++round));
        fs::copy(day, data);
        auto store = Store::openFolder(data);
        state.ResumeTiming();

        CloseValues v;
        if (computeCloseValues(*store, {"01", &reg07, &empresa, {"1111        "}, 0}, v).failed())
            state.SkipWithError("values");
        CloseReportInput in{&v, &empresa, &reg07, "CORTE Z             ", "00000012", "20240305", "20000000",
                            {"MARIA"}, {}, {}};
        if (!writeCloseReport(*store, in, folder / "CI-00000012.TXT")) state.SkipWithError("report");
        ZCloseRequest req;
        req.caja = "01";
        req.numeroCierre = "00000012";
        req.fechaCierre = req.fechaSistema = "20240305";
        req.horaCierre = "20000000";
        req.usuario = "MARIA";
        req.movable = &v.movable;
        const ZCloseResult r = runZClose(*store, req);
        if (!r.done || r.documentsMoved != kInvoices) state.SkipWithError(r.message.c_str());

        state.PauseTiming();
        store.reset();
        fs::remove_all(data);
        state.ResumeTiming();
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
}
// Five rounds of two closes: the shared machines this runs on vary from
// one second to the next, so the rounds' median and best say more than one.
BENCHMARK(BM_ZClose5000Invoices)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Repetitions(5)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);

} // namespace
} // namespace ludramek
