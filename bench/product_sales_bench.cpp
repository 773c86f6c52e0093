// The sales-by-product report of the close: a day of 5,000 invoices of 10
// lines each over 500 products in 20 groups, with the tables' orders section.
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/grupos.h"
#include "data/layouts/productos.h"
#include "forms/reports/product_sales_report.h"
#include "forms/testing/fixture.h"

#include <benchmark/benchmark.h>
#include <stdexcept>

namespace ludramek {
namespace {

namespace P = layout::PRODUCTOS;
namespace T = layout::FACTURAS_T;
namespace R = layout::FACTURAS_R;

std::string digits(long n, size_t width) {
    std::string s = std::to_string(n);
    return std::string(width - s.size(), '0') + s;
}

// Writes every record of `records` through one connection in one unit of work.
void writeAll(Store& store, const std::vector<Record>& records) {
    if (records.empty()) return;
    auto work = store.begin();
    auto file = store.connect(records.front().def());
    file->open(OpenMode::InputOutput);
    if (file->status() == "35") {
        if (!store.create(records.front().def())) throw std::runtime_error("create");
        file->open(OpenMode::InputOutput);
    }
    for (const Record& r : records) {
        file->write(r);
        if (!file->ok()) throw std::runtime_error("write " + r.def().name + " " + file->status());
    }
    file->close();
    if (!work->commit()) throw std::runtime_error("commit");
}

// The day is written once; every run of the benchmark reads it.
struct Day {
    testing::Fixture fx;
    Day();
};

Day::Day() {
    std::vector<Record> groups, products, headers, lines;
    Record caja(layout::CAJAS::def);
    caja.setText(layout::CAJAS::CAJA, "01");
    caja.setText(layout::CAJAS::CANTIDAD_CON_DECIMALES, "1");
    caja.setText(layout::CAJAS::REPORTE_PLATOS, "1");
    caja.setText(layout::CAJAS::OPCION_213, "1");
    writeAll(*fx.store, {caja});
    for (int g = 0; g < 20; ++g) {
        Record r(layout::GRUPOS::def);
        r.setText(layout::GRUPOS::CODIGO, digits(g, 2));
        r.setText(layout::GRUPOS::NOMBRE, "GRUPO " + std::to_string(g));
        groups.push_back(r);
    }
    for (int p = 0; p < 500; ++p) {
        Record r(P::def);
        r.setText(P::CODIGO, "P" + digits(p, 4));
        r.setText(P::NOMBRE, "PRODUCTO NUMERO " + std::to_string(p));
        r.setText(P::GRUPO, digits(p % 20, 2));
        r.setText(P::NOMBRE_ORDEN, "PRODUCTO " + digits(p, 4));
        r.setText(P::PLATO, p % 3 == 0 ? "1" : "0");
        products.push_back(r);
    }
    for (int d = 1; d <= 5000; ++d) {
        const std::string doc = "01" + digits(d, 8);
        Record h(T::def);
        h.setText(T::ESTADO, d % 50 == 0 ? "A" : "C");
        h.setText(T::DOCUMENTO, doc);
        h.setText(T::DOCUMENTO_2, doc);
        h.setText(T::FECHA, "20240305");
        headers.push_back(h);
        for (int l = 1; l <= 10; ++l) {
            Record r(R::def);
            r.setText(R::DOCUMENTO, doc);
            r.setText(R::RENGLON, digits(l, 3));
            r.setText(R::PRODUCTO, "P" + digits((d * 7 + l * 13) % 500, 4));
            r.setNum(R::CANTIDAD, Decimal(1500, 3));
            r.setNum(R::SUBTOTAL, Decimal(1299, 2));
            r.setNum(R::TASA_IVA, Decimal(1600, 2));
            lines.push_back(r);
        }
    }
    writeAll(*fx.store, groups);
    writeAll(*fx.store, products);
    writeAll(*fx.store, headers);
    writeAll(*fx.store, lines);
    fx.session.cajaGlobalExternal = "01";
}

void BM_ProductSalesDay(benchmark::State& state) {
    static Day day;
    const ProductSalesCriteria criteria = ProductSalesCriteria::batch(day.fx.rt);
    for (auto _ : state)
        if (!buildProductSalesReport(day.fx.rt, criteria)) state.SkipWithError("not written");
}
BENCHMARK(BM_ProductSalesDay)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ludramek
