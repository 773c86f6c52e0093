// MOSTRARPEDIDO on an order of 200 lines at several VAT rates, some without
// service charge: the listing, the sums, the line rewrites and the header.
#include "forms/orders/order_test_support.h"
#include <benchmark/benchmark.h>

namespace ludramek {
namespace {

namespace R = layout::PEDIDOS_R;

void BM_MostrarPedido200Lines(benchmark::State& state) {
    ordertest::OrderFixture f(R"({})", R"({"APLICA-PORCENTAJE": 1, "PORCENTAJE-SERVICIO": "10.00"})");
    auto work = f.store->begin();
    auto file = f.store->connect(R::def);
    file->open(OpenMode::InputOutput);
    const char* rates[] = {"16.00", "8.00", "31.00", "0"};
    for (int i = 0; i < 200; ++i) {
        Record r(R::def);
        r.setText(R::MESA, "10");
        r.setText(R::MESA_RENGLON, "10");
        r.setNum(R::HORA_RENGLON, 10000000 + i);
        r.setNum(R::RENGLON, i + 1);
        r.setText(R::PRODUCTO, "P" + std::to_string(i % 40));
        r.setText(R::DESCRIPCION, (i % 9 == 0 ? "* PLATO " : "PLATO ") + std::to_string(i));
        r.setNum(R::CANTIDAD, Decimal(1000 + i, 3));
        r.setNum(R::PRECIO, Decimal(1234 + 7 * i, 2));
        r.setNum(R::SUBTOTAL, (Decimal(1000 + i, 3) * Decimal(1234 + 7 * i, 2)).rounded(2));
        r.setNum(R::TASA_IVA, *Decimal::parse(rates[i % 4]));
        r.setNum(R::NUMERO_PRECIO, 1);
        file->write(r);
    }
    file->close();
    if (!work->commit()) state.SkipWithError("cannot write the order");
    f.display();
    for (auto _ : state) f.run([&] { mostrarPedido(f.rt, *f.screen, f.st); });
    state.counters["lines"] = double(f.st.entry.contadorRenglones);
}
BENCHMARK(BM_MostrarPedido200Lines)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ludramek
