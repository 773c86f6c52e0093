// Every step of the order screen that begins a unit of work, with the data
// server lost right as it begins it: the cashier is told so (never the
// internal error that ends the step unheard), and nothing changes.
#include "data/layouts/clientes.h"
#include "forms/orders/decree2602.h"
#include "forms/orders/line_grouping.h"
#include "forms/orders/testing/order.h"
#include "forms/testing/begin_outage.h"
#include "sales/customer_store.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

using ordertest::OrderFixture;

TEST(BeginOutage, TheOrderScreensStepsNameTheLostServer) {
    const std::string product = R"({"PRODUCTOS": [{"CODIGO": "A", "NOMBRE": "CAFE", "GRUPO": "01", "TIPO-IVA": 1,
                                                   "PRECIO1": "9.00"}]})";
    // Two equal lines of table 10, which grouping merges.
    const std::string twoEqualLines = R"({"PEDIDOS-R": [
        {"MESA": "10", "HORA-RENGLON": 12000000, "MESA-RENGLON": "10", "RENGLON": 1, "PRODUCTO": "A", "DESCRIPCION": "CAFE",
         "CANTIDAD": "1.000", "PRECIO": "9.00", "SUBTOTAL": "9.00"},
        {"MESA": "10", "HORA-RENGLON": 12000001, "MESA-RENGLON": "10", "RENGLON": 2, "PRODUCTO": "A", "DESCRIPCION": "CAFE",
         "CANTIDAD": "1.000", "PRECIO": "9.00", "SUBTOTAL": "9.00"}]})";
    using Case = testing::OutageCase<OrderFixture>;
    const std::vector<Case> cases = {
        {"adding a line", product,
         [](Runtime& rt, OrderFixture& f) {
             f.st.entry.setProductCode("A");
             return testing::onScreen(f, [&] { seleccionarProducto(rt, *f.screen, f.st); });
         },
         testing::kServerLostNothingChanged},
        {"listing the order", "",
         [](Runtime& rt, OrderFixture& f) { return testing::onScreen(f, [&] { mostrarPedido(rt, *f.screen, f.st); }); },
         testing::kServerLostNothingChanged},
        {"the decree's VAT rate", "",
         [](Runtime& rt, OrderFixture& f) { return testing::onScreen(f, [&] { decreto2602(rt, f.st); }); },
         testing::kServerLostNothingChanged},
        {"grouping equal lines", twoEqualLines,
         [](Runtime& rt, OrderFixture& f) { return testing::onScreen(f, [&] { groupOrderLines(rt, f.st.table.code.view()); }); },
         testing::kServerLostNothingChanged},
        {"the customer's data", "",
         [](Runtime& rt, OrderFixture&) {
             Record stored(layout::CLIENTES::def);
             return storeCustomer(rt.store(), {.id = "V12345678", .name = "ANA"}, stored);
         },
         testing::kServerLostNothingChanged},
    };
    testing::expectEachNamesTheLostServer(cases, [](const std::string& server) {
        return std::make_unique<OrderFixture>("{}", "{}", "{}", "{}", server);
    });
}

} // namespace
} // namespace ludramek
