/*
 * Checks which buttons the seat choice shows, in what colour, and what it answers. The tests build
 * tables, orders and invoices in the fixture's store, then open the form through SeatCall, since
 * the buttons are worked out on opening. Buttons 1 to 4 are the seats and button 5 is the table
 * itself.
 */
#include "forms/tables/seat_choice.h"
#include "app/calls/tables.h"
#include "data/layouts/usuarios.h"
#include "forms/testing/calls.h"
#include "forms/testing/floor_records.h"
#include "forms/testing/fixture.h"
#include <gtest/gtest.h>

namespace ludramek {
namespace {

using namespace floortest;
using testing::CallUnderTest;
using testing::Fixture;
using SeatCall = CallUnderTest<SeatChoiceCall>;
namespace U = layout::USUARIOS;

// The expected look of one button. Colour and enabled state are compared for visible buttons and
// ignored for hidden ones.
struct SeatButton {
    bool visible;
    Color back = colors::LightGrey;
    bool enabled = true;
};

// Table 12 and its seats: its own order, seat 1 an order, seat 2 an order
// with a zero total, seat 3 an unpaid document, seat 4 both.
void splitTable(Fixture& f) {
    Store& st = *f.store;
    addTable(st, "12", "MESA 12");
    for (int s = 1; s <= 4; ++s) addTable(st, seat("12", s), "MESA 12");
    // "120" begins like "12", but the first four characters, with blanks, differ. Its order and
    // invoice must not affect the buttons of table 12.
    addTable(st, "120", "MESA 120");
    addOrder(st, "12", 1500);
    addOrder(st, seat("12", 1), 1000);
    // A zero total does not count as an amount, so this button stays hidden although the order
    // exists.
    addOrder(st, seat("12", 2), 0);
    addInvoice(st, "0100000001", seat("12", 3), "20240301");
    // With both an order and an invoice the button must be red: the form applies yellow first and
    // red over it.
    addOrder(st, seat("12", 4), 500);
    addInvoice(st, "0100000002", seat("12", 4), "20240302");
    addOrder(st, "120", 700);
    addInvoice(st, "0100000003", "120", "20240302");
}

// The vector needs five entries, in button order; entry 0 is for button 1.
void expectButtons(Fixture& f, const std::vector<SeatButton>& want) {
    Form* form = f.host.top();
    ASSERT_NE(form, nullptr);
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE("btnSilla " + std::to_string(n));
        const Control& b = form->c("btnSilla", n);
        EXPECT_EQ(b.visible, want[n - 1].visible);
        if (!want[n - 1].visible) continue;
        EXPECT_EQ(b.back, want[n - 1].back);
        EXPECT_EQ(b.enabled, want[n - 1].enabled);
    }
}

TEST(SeatChoice, ShowsSeatsWithAnAmountOrAnUnpaidDocument) {
    for (int mayNotCollect : {0, 1}) {
        SCOPED_TRACE(mayNotCollect ? "user may not take payment" : "user takes payment");
        Fixture f;
        splitTable(f);
        f.session.regUsrPar.setNum(U::NO_COBRA_MESAS, mayNotCollect);
        SeatCall call(f, {.table = "12"});
        // The user's right to collect affects the red buttons alone; yellow ones stay enabled in
        // both passes.
        const bool red = !mayNotCollect;
        expectButtons(f, {{true, colors::Yellow}, {false}, {true, colors::Red, red},
                          {true, colors::Red, red}, {true, colors::Yellow}});
    }
}

TEST(SeatChoice, DeactivatedSeatsAndLongCodesShowNothing) {
    Fixture f;
    addTable(*f.store, "12", "MESA 12");
    addTable(*f.store, seat("12", 1), "MESA 12", "1", [](Record& r) { r.setNum(M::ESTADO, 1); });
    // The order would make seat 1 yellow if its table record were active.
    addOrder(*f.store, seat("12", 1), 1000);
    addTable(*f.store, "12345", "MESA LARGA");
    addOrder(*f.store, "12345", 1000);
    // This code is "1234S1", which shares four characters with "12345" and could be taken for one
    // of its seats.
    addTable(*f.store, seat("1234", 1), "MESA LARGA");
    addOrder(*f.store, seat("1234", 1), 1000);

    SeatCall deactivated(f, {.table = "12"});
    expectButtons(f, {{false}, {false}, {false}, {false}, {false}});
    f.host.click("btnSalir");

    SeatCall longCode(f, {.table = "12345"});
    expectButtons(f, {{false}, {false}, {false}, {false}, {false}});
}

TEST(SeatChoice, ChoosingASeatOrTheTableItself) {
    Fixture f;
    splitTable(f);
    // Seat 4 puts "S4" in positions 5 and 6, after two blanks; button 5 gives back the code of the
    // request.
    const std::pair<int, std::string> choices[] = {{4, "12  S4"}, {5, "12"}};
    for (const auto& [button, table] : choices) {
        SCOPED_TRACE(button);
        SeatCall call(f, {.table = "12"});
        f.host.click("btnSilla", button);
        ASSERT_TRUE(call.done());
        EXPECT_EQ(call.answer().table.str(), padRight(table, 20));
        EXPECT_FALSE(call.answer().left);
        EXPECT_TRUE(f.host.openForms().empty());
    }
}

TEST(SeatChoice, LeavingWithoutAChoice) {
    Fixture f;
    // Seat 1 has an order here, so its button is visible when Escape is pressed on it.
    splitTable(f);
    // The exit button, and Escape on a seat button or on the exit button.
    const std::vector<std::function<void()>> ways = {
        [&] { f.host.click("btnSalir"); },
        [&] { f.host.focus("btnSilla", 1); f.host.key(keys::Escape); },
        [&] { f.host.focus("btnSalir"); f.host.key(keys::Escape); },
    };
    // A new call is opened for each way of leaving, as the previous one has closed the form.
    for (size_t i = 0; i < ways.size(); ++i) {
        SCOPED_TRACE("way " + std::to_string(i));
        SeatCall call(f, {.table = "12"});
        ways[i]();
        EXPECT_TRUE(f.host.openForms().empty());
        ASSERT_TRUE(call.done());
        EXPECT_TRUE(call.answer().left);
    }
}

} // namespace
} // namespace ludramek
