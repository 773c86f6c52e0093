/*
 * Drives the move-order screen through a test host: types codes, touches tables and area buttons,
 * and checks messages, open forms and where the order's line ended up. Each MoveScreen builds its
 * own tables and opens the screen at once, so answers to message boxes must be queued with
 * answerNext before the action that raises them. The cases cover refusals, confirmation, the
 * discount authorization and the area given back to the caller.
 */
#include "app/calls/tableops.h"
#include "data/layouts/usuarios.h"
#include "forms/testing/calls.h"
#include "forms/testing/tableops.h"
#include "forms/testing/stand_in_forms.h"
#include <gtest/gtest.h>

namespace ludramek {
namespace {

using namespace tabletest;
using testing::Fixture;
using testing::StandIns;
namespace U = layout::USUARIOS;

// Table 10's order; 20 free, 30 with an order, 40 unpaid, 50 in area 2
// (restricted for the user), 60 deactivated, 70 with a 10 % discount.
struct MoveScreen : Fixture {
    // The restricted areas are a parameter because the area test has to reach area 2, which the
    // default closes to the user.
    explicit MoveScreen(const std::string& restrictedAreas = "2") {
        loggedIn(session);
        floortest::addArea(*store, "1", "SALON");
        floortest::addArea(*store, "2", "TERRAZA");
        const Record origin = addTable(*store, "10");
        addTable(*store, "20");
        addTable(*store, "30");
        addTable(*store, "40");
        addTable(*store, "50", [](Record& m) { m.setText(M::AMBIENTE, "2"); });
        addTable(*store, "60", [](Record& m) { m.setNum(M::ESTADO, 1); });
        addTable(*store, "70", [](Record& m) { m.setNum(M::DESCUENTO, Decimal(1000, 2)); });
        floortest::addInvoice(*store, "0100000009", "40", "20240305");
        session.regUsrPar.setText(U::AMBIENTES_RESTRINGIDOS, restrictedAreas);
        addHeader(*store, "10");
        addLines(*store, {{"10", 9000000, 1, "CAFE", 1000, 1000}});
        addHeader(*store, "30");
        // Made last, so the screen starts with the tables, orders and restrictions already in
        // place.
        call.emplace(*this, MoveOrderCall::Request{.table = {.code = "10", .table = origin}});
    }
    void typeCode(const std::string& code) {
        host.type("txtMesa", code);
        host.key(keys::Enter);
    }
    // Only table 10 starts with a line, and just one; table 30 has a header without lines. One
    // line on a table therefore means the order is there, and movedTo("10") means that it never
    // left.
    bool movedTo(const std::string& table) { return linesOf(*this, table).size() == 1; }
    std::optional<testing::CallUnderTest<MoveOrderCall>> call;
};

TEST(MoveOrderScreen, TypedDestinationsThatAreRefusedLeaveTheScreenOpen) {
    const std::pair<const char*, const char*> cases[] = {
        {"10", "Mesa origen es la misma mesa destino!"},
        {"99", "Mesa no existe o está desactivada!"},
        {"60", "Mesa no existe o está desactivada!"},
        {"50", "Mesa está en un ambienre restringido!"},
        {"40", "Mesa tiene una factura pendiente!"},
    };
    // A new fixture for each code keeps one refusal from affecting the next.
    for (const auto& [code, message] : cases) {
        SCOPED_TRACE(code);
        MoveScreen f;
        f.host.answerNext(MsgAnswer::Ok);
        f.typeCode(code);
        ASSERT_FALSE(f.host.messages.empty());
        EXPECT_EQ(f.host.messages.back().text, message);
        EXPECT_EQ(f.host.openForms(), std::vector<std::string>{"FRMMUDARMESA"});
        // The code box is emptied after a refusal, ready for another code.
        EXPECT_EQ(f.host.find("FRMMUDARMESA")->c("txtMesa").text, "");
        EXPECT_TRUE(f.movedTo("10"));
    }
}

TEST(MoveOrderScreen, ConfirmedMoveClosesTheScreenAndANoMovesNothing) {
    MoveScreen f;
    // The map shows area 1: 10, 20, 30, 70 (40 is red).
    f.host.answerNext(MsgAnswer::No);
    // The second table on the map is 20, which has no order, so the only question is the final
    // confirmation.
    f.host.click("mesa", 2);
    EXPECT_EQ(f.host.messages.back().text, "Desea mudar la mesa?");
    EXPECT_TRUE(f.host.openForms().empty());   // a touched table closes the screen
    EXPECT_TRUE(f.movedTo("10"));

    MoveScreen g;
    g.host.answerNext(MsgAnswer::Yes);   // the destination has an order: go on
    g.host.answerNext(MsgAnswer::Yes);
    g.typeCode("30");
    EXPECT_EQ(g.host.messages[0].text, "Desea destino tiene un pedido, desea continuar con la mudanza?");
    EXPECT_TRUE(g.host.openForms().empty());
    EXPECT_TRUE(g.movedTo("30"));
    // The origin's header must go too, not just its lines.
    EXPECT_EQ(g.read(T::def, padRight("10", 20)), std::nullopt);
}

TEST(MoveOrderScreen, ADiscountTableWithoutOrderNeedsTheRightOrASupervisor) {
    for (const bool granted : {false, true}) {
        SCOPED_TRACE(granted);
        MoveScreen f;
        f.session.regUsrPar.setNum(U::MUDAR_MESA_DESC, 0);
        testing::StandIns auth({{"FRMAUTORIZACION", StandIns::answering<AuthorizationCall>(
                                                        [&](AuthorizationCall::Answer& a) { a.granted = granted; })}});
        // When granted, the next box is the move's confirmation, answered Yes; when refused, it is
        // the notice that there is no authorization, which only takes Ok.
        f.host.answerNext(granted ? MsgAnswer::Yes : MsgAnswer::Ok);
        f.typeCode("70");
        ASSERT_EQ(auth.opened.size(), 1u);
        // The operation's name travels padded with spaces to 60 characters.
        EXPECT_EQ(auth.opened[0].request<AuthorizationCall>().operation.str(), padRight("MUDAR MESA DESC", 60));
        EXPECT_EQ(f.movedTo("70"), granted);
        if (!granted) {
            EXPECT_EQ(f.host.messages.back().text, "Mesa Con Descuentos, no tieme autorización!");
        } else {
            // The move applies the destination's discount: 1.000 unit at 10.00 less 10 % gives
            // 9.00 for both price and amount.
            EXPECT_EQ(linesOf(f, "70"), std::vector<std::string>{"1 CAFE 1.000 9.00 9.00 09000000"});
        }
    }
}

// The screen opens on the first area and answers the area it showed last,
// which its caller's floor map shows next.
TEST(MoveOrderScreen, AnswersTheAreaShownLast) {
    struct Case {
        const char* what;
        std::vector<int> touched;   // area buttons, in order
        int area;
    };
    const std::vector<Case> cases = {
        {"none touched", {}, 1},
        {"the second area", {2}, 2},
        {"there and back", {2, 1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A blank restricts no area, so the button of area 2 can be used.
        MoveScreen f(" ");
        for (int n : c.touched) f.host.click("Ambiente", n);
        // Leaving without choosing a table still answers the area, and the order stays on table
        // 10.
        f.host.click("btnSalir");
        ASSERT_TRUE(f.call->done());
        EXPECT_EQ(f.call->answer().area, c.area);
        EXPECT_TRUE(f.movedTo("10"));
    }
}

} // namespace
} // namespace ludramek
