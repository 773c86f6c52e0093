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

// The same steps on the order of table 10, the server gone while the
// workstation sat idle: the step's first contact with the server finds it
// gone, and the order stays as it was. A step that begins its unit of work
// first names the database; one that reads or opens a file first, that file.
TEST(IdleOutage, TheOrderScreensStepsNameTheLostServer) {
    const std::string order = R"({"PRODUCTOS": [{"CODIGO": "A", "NOMBRE": "CAFE", "GRUPO": "01", "TIPO-IVA": 1,
                                                 "PRECIO1": "9.00"}],
        "CLIENTES": [{"RIF": "V12345678", "NOMBRE": "ANA"}],
        "PEDIDOS-T": [{"MESA": "10", "MESONERO": "001", "TOTAL": "18.00"}],
        "PEDIDOS-R": [
        {"MESA": "10", "HORA-RENGLON": 12000000, "MESA-RENGLON": "10", "RENGLON": 1, "PRODUCTO": "A", "DESCRIPCION": "CAFE",
         "CANTIDAD": "1.000", "PRECIO": "9.00", "SUBTOTAL": "9.00"},
        {"MESA": "10", "HORA-RENGLON": 12000001, "MESA-RENGLON": "10", "RENGLON": 2, "PRODUCTO": "A", "DESCRIPCION": "CAFE",
         "CANTIDAD": "1.000", "PRECIO": "9.00", "SUBTOTAL": "9.00"}]})";
    using Case = testing::OutageCase<OrderFixture>;
    const auto orderStays = [](OrderFixture& f) {
        EXPECT_EQ(f.lines().size(), 2u);
        EXPECT_EQ(f.read(layout::PEDIDOS_T::def, "10")->num(layout::PEDIDOS_T::TOTAL), Decimal(1800, 2));
        EXPECT_EQ(f.read(layout::CLIENTES::def, "V12345678")->trimmed(layout::CLIENTES::NOMBRE), "ANA");
    };
    const std::vector<Case> cases = {
        {"adding a line", order,
         [](Runtime& rt, OrderFixture& f) {
             f.st.entry.setProductCode("A");
             return testing::onScreen(f, [&] { seleccionarProducto(rt, *f.screen, f.st); });
         },
         testing::serverLostAt("PRODUCTOS"), nullptr, orderStays},
        {"listing the order", order,
         [](Runtime& rt, OrderFixture& f) { return testing::onScreen(f, [&] { mostrarPedido(rt, *f.screen, f.st); }); },
         testing::kServerLostNothingChanged, nullptr, orderStays},
        {"the decree's VAT rate", order,
         [](Runtime& rt, OrderFixture& f) { return testing::onScreen(f, [&] { decreto2602(rt, f.st); }); },
         testing::serverLostAt("PEDIDOS-R"), nullptr, orderStays},
        {"grouping equal lines", order,
         [](Runtime& rt, OrderFixture& f) { return testing::onScreen(f, [&] { groupOrderLines(rt, f.st.table.code.view()); }); },
         testing::serverLostAt("PEDIDOS-R"), nullptr, orderStays},
        {"the customer's data", order,
         [](Runtime& rt, OrderFixture&) {
             Record stored(layout::CLIENTES::def);
             return storeCustomer(rt.store(),
                                  {.id = "V12345678", .name = "ANA MARIA", .target = StampTarget::Order, .key = "10"},
                                  stored);
         },
         testing::kServerLostNothingChanged, nullptr, orderStays},
    };
    testing::expectEachNamesTheLostServer(cases, [](const std::string& server) {
        return std::make_unique<OrderFixture>("{}", "{}", "{}", "{}", server);
    }, testing::LostServer::WhileIdle);
}

} // namespace
} // namespace ludramek
