#include "app/calls/kitchen.h"
#include "app/calls/tableops.h"
#include "data/layouts/empresas.h"
#include "forms/testing/calls.h"
#include "forms/testing/tableops.h"
#include "forms/testing/stand_in_forms.h"
#include <gtest/gtest.h>

namespace ludramek {
namespace {

using namespace tabletest;
using testing::CallUnderTest;
using testing::Fixture;
using V = std::vector<std::string>;
namespace E = layout::EMPRESAS;

struct Screens : Fixture {
    testing::StandIns kitchen{{"FRMIMPRIMIRCOMANDA", {}}, {"FRMIMPRIMIRCOMANDA2", {}}};
    explicit Screens(const std::string& origin = "12") {
        loggedIn(session);
        floortest::addArea(*store, "1", "SALON");
        table = {.code = origin, .table = addTable(*store, origin)};
        addTable(*store, "20");
        addCounters(*store);
        addHeader(*store, origin);
        // Quantities are thousandths and prices cents: CAFE is 2,000 at 1,50 and TE 1,000 at 1,00,
        // listed as 3,00 and 1,00.
        addLines(*store, {{origin.c_str(), 9000000, 1, "CAFE", 2000, 150}, {origin.c_str(), 9000001, 2, "TE", 1000, 100}});
    }
    Form& top() { return *host.top(); }
    // Waiter 006 is expected as 6 in the destination's new header.
    CallUnderTest<MoveProductsChoiceCall> chooseDestination() { return {*this, {.table = table, .waiter = "006"}}; }
    CallUnderTest<SplitCall> split(int seats) { return {*this, {.table = table, .seats = seats}}; }
    // One string per row, its four cells joined by blanks: number, quantity, description,
    // subtotal.
    V rows(const std::string& list) {
        V out;
        const Control& l = top().c(list);
        for (int r = 1; r <= l.rowCount(); ++r)
            out.push_back(l.cell(r, 1) + " " + l.cell(r, 2) + " " + l.cell(r, 3) + " " + l.cell(r, 4));
        return out;
    }
    TableInUse table;   // the origin
};

TEST(MoveProductsScreen, TypedDestinationOpensBothOrdersAndTheExitSendsTheTablesTickets) {
    Screens f;
    const auto call = f.chooseDestination();
    f.host.type("txtMesa", "20");
    f.host.key(keys::Enter);
    ASSERT_EQ(f.host.openForms(), (V{"FRMMUDARPRODUCTOMESA", "FRMMUDARPRODUCTO"}));
    EXPECT_EQ(f.top().c("lblMesaDestino").caption, padRight("20", 20));
    EXPECT_EQ(f.rows("ListViewPedidoOrigen"), (V{"1 2,000 PRODUCTO CAFE 3,00", "2 1,000 PRODUCTO TE 1,00"}));
    EXPECT_EQ(f.rows("ListViewPedidoDestino"), V{});

    f.host.rowClick("ListViewPedidoOrigen", 1);
    // One unit of CAFE stays behind after the first click, so TE is still row 2; its single unit
    // leaves with its line.
    f.host.rowClick("ListViewPedidoOrigen", 2);
    EXPECT_EQ(f.rows("ListViewPedidoOrigen"), V{"1 1,000 PRODUCTO CAFE 1,50"});
    // Together 2,50; service of 0,25 and VAT of 0,40 bring the total checked below to 3,15.
    EXPECT_EQ(f.rows("ListViewPedidoDestino"), (V{"1 1,000 PRODUCTO CAFE 1,50", "2 1,000 PRODUCTO TE 1,00"}));
    // 2,50 with service 10 % and VAT 16 %.
    EXPECT_EQ(f.top().c("lblTotalDestino").caption, "3,15");
    // The destination's new header takes the waiter the choice was called with.
    EXPECT_EQ(f.read(T::def, padRight("20", 20))->num(T::MESONERO).toInt(), 6);

    f.host.click("btnSalir");
    EXPECT_EQ(f.kitchen.names(), (V{"FRMIMPRIMIRCOMANDA", "FRMIMPRIMIRCOMANDA2"}));
    const auto& tickets = f.kitchen.opened[0].request<KitchenTicketsCall>();
    EXPECT_EQ(tickets.source, KitchenTicketsCall::Source::Order);
    // The tickets are for the origin, not for the table the lines went to.
    EXPECT_EQ(tickets.table.code.str(), padRight("12", 20));
    // Back on the choice, which stays open for another destination.
    EXPECT_EQ(f.host.openForms(), V{"FRMMUDARPRODUCTOMESA"});
    f.host.focus("txtMesa");
    f.host.key(keys::Escape);
    EXPECT_TRUE(f.host.openForms().empty());
}

TEST(MoveProductsScreen, ATableTouchedOnTheMapClosesTheChoiceEvenWhenRefused) {
    Screens f;
    const auto call = f.chooseDestination();
    // Queued beforehand, because the refusal's message comes up during the click.
    f.host.answerNext(MsgAnswer::Ok);
    f.host.click("mesa", 1);   // the origin itself
    EXPECT_EQ(f.host.messages.back().text, "Mesa origen es la misma mesa destino!");
    EXPECT_TRUE(f.host.openForms().empty());
}

// The choice opens on the first area and answers the area it showed last.
TEST(MoveProductsScreen, TheChoiceAnswersTheAreaShownLast) {
    // 0 touches no area and expects 1; 2 touches TERRAZA and expects 2.
    for (const int touched : {0, 2}) {
        SCOPED_TRACE(touched);
        Screens f;
        floortest::addArea(*f.store, "2", "TERRAZA");
        const auto call = f.chooseDestination();
        if (touched) f.host.click("Ambiente", touched);
        f.host.click("btnSalir");
        ASSERT_TRUE(call.done());
        EXPECT_EQ(call.answer().area, touched ? touched : 1);
    }
}

TEST(SplitScreen, SeatTablesAreWrittenAndUnitsMoveToTheChosenSeat) {
    Screens f;
    const auto call = f.split(3);
    for (int n = 1; n <= 3; ++n) {
        const auto seat = f.read(M::def, padRight("12  S" + std::to_string(n), 20));
        ASSERT_TRUE(seat) << n;
        EXPECT_EQ(seat->trimmed(M::DESCRIPCION), "MESA 12");
        EXPECT_EQ(seat->num(M::PORCENTAJE_SERVICIO).toString(), "10.00");
    }
    EXPECT_FALSE(f.read(M::def, padRight("12  S4", 20)));
    EXPECT_FALSE(f.top().c("btnSilla4").visible);

    // Seat 1 is chosen on opening, so this unit goes there without a button click.
    f.host.rowClick("ListViewPedidoOrigen", 1);
    f.host.click("btnSilla2");
    EXPECT_EQ(f.rows("ListViewPedidoDestino"), V{});
    f.host.rowClick("ListViewPedidoOrigen", 2);
    // Both moved lines carry the clock's time 12000000: a time key has to be free only within its
    // receiving order.
    EXPECT_EQ(linesOf(f, "12  S1"), V{"1 CAFE 1.000 1.50 1.50 12000000"});
    EXPECT_EQ(linesOf(f, "12  S2"), V{"1 TE 1.000 1.00 1.00 12000000"});
    EXPECT_EQ(f.rows("ListViewPedidoOrigen"), V{"1 1,000 PRODUCTO CAFE 1,50"});

    // Escape in the table's list leaves without tickets.
    f.host.focus("ListViewPedidoOrigen");
    f.host.key(keys::Escape);
    EXPECT_TRUE(f.host.openForms().empty());
    EXPECT_TRUE(f.kitchen.opened.empty());
}

TEST(SplitScreen, ALongCodeOrASeatCannotBeSplit) {
    for (const char* code : {"MESA10", "12  S1"}) {
        SCOPED_TRACE(code);
        Screens f(code);
        f.host.answerNext(MsgAnswer::Ok);
        const auto call = f.split(2);
        EXPECT_EQ(f.host.messages.back().text, "Mesa no puede dividirse!");
        EXPECT_TRUE(f.host.openForms().empty());
        // The origin and table 20 are the only records, so no seat table was written.
        EXPECT_EQ(f.all(M::def).size(), 2u);
    }
}

TEST(SplitScreen, ATakeAwayTableSendsNoTicketsAndTheClientFirmOnlyTheFirstForm) {
    struct Case { const char* what; std::function<void(Screens&)> set; V forms; };
    // COMANDA_CUATRO_IMPRESORAS set to 1 leaves only the first ticket form; a take-away table gets
    // none.
    const std::vector<Case> cases = {
        {"take-away", [](Screens& f) { f.table.table->setNum(M::PARA_LLEVAR, 1); }, {}},
        {"four printers", [](Screens& f) { f.session.regEmpPar.setNum(E::COMANDA_CUATRO_IMPRESORAS, 1); },
         {"FRMIMPRIMIRCOMANDA"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screens f;
        // The take-away case changes the fixture's table, not the stored record; it has to come
        // before split(), which passes that table on.
        c.set(f);
        const auto call = f.split(1);
        f.host.click("btnSalir");
        EXPECT_EQ(f.kitchen.names(), c.forms);
        EXPECT_TRUE(f.host.openForms().empty());
    }
}

} // namespace
} // namespace ludramek
