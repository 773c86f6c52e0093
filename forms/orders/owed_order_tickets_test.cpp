// The pick-up of kitchen tickets that open orders still owe: which tables it
// sends, which it leaves (held by a live workstation, or kept unsent on
// purpose until the cashier sends), and that it runs once per start.
#include "app/calls/kitchen.h"
#include "data/layouts/bloqueo.h"
#include "data/text1252.h"
#include "forms/orders/testing/order.h"
#include "forms/common/owed_order_tickets.h"
#include "forms/common/owed_pickup.h"
#include "forms/testing/stand_in_forms.h"

namespace ludramek {
namespace {

using ordertest::OrderFixture;
namespace B = layout::BLOQUEO;

// Table 20: an order of 12.00 whose first line was sent on slot 1 and whose
// second was not: owed. Table 21: the same order, and the table is what
// each case makes of it.
const char* const kOrders = R"({
 "MESAS": [{"CODIGO": "20", "IMPRIME-COMANDA": 1}, {"CODIGO": "21", "IMPRIME-COMANDA": 1}],
 "PEDIDOS-T": [{"MESA": "20", "TOTAL": "12.00"}, {"MESA": "21", "TOTAL": "12.00"}],
 "PEDIDOS-R": [
  {"MESA": "20", "HORA-RENGLON": 12000000, "RENGLON": 1, "IMPRIME-COMANDA": 1, "COMANDA-1-IMPRESA": 1, "IMPRESORA-1": 7},
  {"MESA": "20", "HORA-RENGLON": 12010000, "RENGLON": 2, "IMPRIME-COMANDA": 1, "IMPRESORA-1": 7},
  {"MESA": "21", "HORA-RENGLON": 12000000, "RENGLON": 1, "IMPRIME-COMANDA": 1, "IMPRESORA-1": 7}]
})";

struct OwedOrders : OrderFixture {
    OwedOrders() : OrderFixture(R"({"COMANDAS-ACTIVAS": 1})") {
        for (const FileDef* def : {&B::def, &layout::MESAS::def}) store->create(*def);
        load(kOrders);
    }
    void change(const FileDef& def, const std::string& key, const std::function<void(Record&)>& edit) {
        Record rec = *read(def, key);
        edit(rec);
        write(rec);
    }
    // The tables whose kitchen forms the pick-up opened, one per form.
    std::vector<std::string> sentTables(const std::function<void()>& pickUp) {
        testing::StandIns forms{{"FRMIMPRIMIRCOMANDA", nullptr}, {"FRMIMPRIMIRCOMANDA2", nullptr}};
        run(pickUp);
        std::vector<std::string> out;
        for (const testing::OpenedScreen& o : forms.opened) {
            const auto& tickets = o.request<KitchenTicketsCall>();
            EXPECT_EQ(tickets.source, KitchenTicketsCall::Source::Order);
            EXPECT_EQ(tickets.table.table->trimmed(layout::MESAS::CODIGO), tickets.table.code.trimmed());
            out.push_back(std::string(tickets.table.code.trimmed()));
        }
        return out;
    }
};

using Tables = std::vector<std::string>;

TEST(OwedOrderTickets, OwedOrdersOfFreeTablesAreSentEachWithItsOwnTable) {
    OwedOrders f;
    EXPECT_EQ(f.sentTables([&] { sendOwedOrderTickets(f.rt); }), (Tables{"20", "20", "21", "21"}));
}

// Lines the order screen keeps unsent on purpose are left: the table is
// held (its screen is open and sends when the cashier sends or leaves), the
// order's total is zero, or it is a take-away order whose tickets wait for
// the invoice.
TEST(OwedOrderTickets, LinesKeptUnsentOnPurposeAreLeft) {
    struct Case {
        const char* what;
        const char* empresa;  // merged into REG-EMP-PAR
        std::function<void(OwedOrders&)> setUp;
        Tables sent;
    };
    const std::vector<Case> cases = {
        {"table held elsewhere", "{}", [](OwedOrders&) {}, {"20", "20"}},
        {"total zero", "{}",
         [](OwedOrders& f) { f.change(layout::PEDIDOS_T::def, "21", [](Record& r) { r.setNum(layout::PEDIDOS_T::TOTAL, 0); }); },
         {"20", "20"}},
        {"take-away", "{}",
         [](OwedOrders& f) { f.change(layout::MESAS::def, "21", [](Record& r) { r.setNum(layout::MESAS::PARA_LLEVAR, 1); }); },
         {"20", "20"}},
        {"take-away, tickets on", R"({"IMPRIME-COMANDAS": 1})",
         [](OwedOrders& f) { f.change(layout::MESAS::def, "21", [](Record& r) { r.setNum(layout::MESAS::PARA_LLEVAR, 1); }); },
         {"20", "20", "21", "21"}},
        {"kitchen tickets off", R"({"COMANDAS-ACTIVAS": 0})", [](OwedOrders&) {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OwedOrders f;
        OrderFixture::merge(f.session.regEmpPar, c.empresa);
        c.setUp(f);
        // Another workstation's order screen on table 21, for the first case.
        const std::unique_ptr<RecordFile> held = f.store->connect(B::def);
        if (std::string_view(c.what) == "table held elsewhere") {
            held->open(OpenMode::InputOutput);
            Record rec(B::def);
            rec.setText(B::MESA, "21");
            held->write(rec);
            held->read(rec);
            ASSERT_TRUE(held->ok());
        }
        EXPECT_EQ(f.sentTables([&] { sendOwedOrderTickets(f.rt); }), c.sent);
        EXPECT_TRUE(f.host.messages.empty());
    }
}

TEST(OwedOrderTickets, ThePickUpRunsOncePerWorkstationStart) {
    OwedOrders f;
    EXPECT_EQ(f.sentTables([&] { pickUpOwedPrints(f.rt); }), (Tables{"20", "20", "21", "21"}));
    EXPECT_EQ(f.sentTables([&] { pickUpOwedPrints(f.rt); }), Tables{});
}

} // namespace
} // namespace ludramek
