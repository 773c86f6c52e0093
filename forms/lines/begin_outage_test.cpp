// The line dialogs' steps that begin a unit of work, with the data server
// lost right as they begin it: the cashier is told so (never the internal
// error that ends the step unheard), and nothing changes.
#include "data/layouts/auditorias.h"
#include "data/layouts/cajas.h"
#include "data/layouts/usuarios.h"
#include "sales/total_discount.h"
#include "forms/testing/begin_outage.h"
#include "forms/testing/order_lines.h"
#include "forms/testing/stand_in_forms.h"
#include "app/calls/lines.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

using testing::Fixture;

TEST(BeginOutage, TheLineDialogsNameTheLostServer) {
    using Case = testing::OutageCase<Fixture>;
    const std::vector<Case> cases = {
        {"deleting a line", "",
         [](Runtime& rt, Fixture& f) {
             linestest::writeOrder(f, "10", {{.number = 1}, {.number = 2}});
             (void)f.store->create(layout::AUDITORIAS::def);
             f.host.start([&rt] { rt.call<DeleteLineCall>({.table = {.code = "10"}, .cashBox = "01"}); });
             f.host.type("txtRenglon", "2");
             f.host.focus("txtRenglon");
             f.host.key(keys::Enter);
             return std::string();
         },
         testing::kServerLostNothingChanged},
        {"a discount on the whole order", "",
         [](Runtime& rt, Fixture&) {
             return applyTotalDiscount(rt.store(), "10", Decimal(1000, 2), Decimal(0, 2)).problem;
         },
         testing::kServerLostNothingChanged},
    };
    testing::expectEachNamesTheLostServer(cases, testing::formFixtures([](Fixture& f) {
        f.session.reg07Par.setText(layout::CAJAS::CAJA, "01");
        f.session.regUsrPar.setText(layout::USUARIOS::NOMBRE, "CAJERA");
        f.session.regUsrPar.setNum(layout::USUARIOS::ELIMINAR_RENGLON, 1);
    }));
}

// The same steps on the order of table 10, the server gone while the
// workstation sat idle: the step's first statement finds it gone, wherever
// in the step that is, and the order stays as it was.
TEST(IdleOutage, TheLineDialogsNameTheLostServer) {
    const auto orderOfTen = [](Runtime&, Fixture& f) {
        linestest::writeOrder(f, "10", {{.number = 1}, {.number = 2}});
    };
    const auto orderStays = [](Fixture& f) {
        const auto lines = linestest::tableLines(f, "10");
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1].num(linestest::PR::PRECIO), Decimal(1000, 2));
    };
    using Case = testing::OutageCase<Fixture>;
    const std::vector<Case> cases = {
        {"deleting a line", "",
         [](Runtime&, Fixture& f) {
             f.host.key(keys::Enter);
             return std::string();
         },
         testing::serverLostAt("PEDIDOS-R"),
         [&](Runtime& rt, Fixture& f) {
             orderOfTen(rt, f);
             f.host.start([&rt] { rt.call<DeleteLineCall>({.table = {.code = "10"}, .cashBox = "01"}); });
             f.host.type("txtRenglon", "2");
             f.host.focus("txtRenglon");
         },
         orderStays},
        {"a discount on the whole order", "",
         [](Runtime& rt, Fixture&) {
             return applyTotalDiscount(rt.store(), "10", Decimal(1000, 2), Decimal(0, 2)).problem;
         },
         testing::serverLostAt("PEDIDOS-R"), orderOfTen, orderStays},
        {"reducing a line", "",
         [](Runtime&, Fixture& f) {
             f.host.click("btnAceptar");
             return std::string();
         },
         testing::serverLostAt("PEDIDOS-R"),
         [&](Runtime& rt, Fixture& f) {
             orderOfTen(rt, f);
             f.host.start([&rt] { rt.call<ReduceLineCall>({.table = "10"}); });
             f.host.type("txtRenglon", "2");
         },
         orderStays},
    };
    testing::expectEachNamesTheLostServer(cases, testing::formFixtures([](Fixture& f) {
        f.session.reg07Par.setText(layout::CAJAS::CAJA, "01");
        f.session.regUsrPar.setText(layout::USUARIOS::NOMBRE, "CAJERA");
        f.session.regUsrPar.setNum(layout::USUARIOS::ELIMINAR_RENGLON, 1);
    }), testing::LostServer::WhileIdle);
}

} // namespace
} // namespace ludramek
