/*
 * Opens the price level window on a headless host and checks its captions, the level each button
 * answers, and that leaving without a choice gives back the caller's level. The fixture names two
 * levels and leaves the third blank, and each open() starts a new call whose answer is read after
 * the window has closed.
 */
#include "forms/common/price_level.h"

#include "app/session.h"
#include "data/layouts/empresas.h"
#include "forms/testing/calls.h"
#include "forms/testing/fixture.h"
#include <gtest/gtest.h>
#include <optional>

namespace ludramek {
namespace {

namespace E = layout::EMPRESAS;
constexpr const char* kForm = "FRMESCOGERPRECIO";

class PriceLevelTest : public ::testing::Test {
protected:
    PriceLevelTest() {
        fx.session.regEmpPar.setText(E::NOMBRE_PRECIO_1, "DETAL");
        fx.session.regEmpPar.setText(E::NOMBRE_PRECIO_2, "MAYOR");
        fx.session.regEmpPar.setText(E::NOMBRE_PRECIO_3, "");
    }
    // emplace replaces the call of an earlier open(), so a loop can open the window again and
    // level() reads the latest answer.
    void open(int current) { call.emplace(fx, PriceLevelCall::Request{.level = current}); }
    bool isOpen() const { return fx.host.find(kForm) != nullptr; }
    int level() const { return call->answer().level; }
    testing::Fixture fx;
    std::optional<testing::CallUnderTest<PriceLevelCall>> call;
};

TEST_F(PriceLevelTest, ButtonsShowTheCompanyLevelNames) {
    open(1);
    Form* f = fx.host.top();
    // Captions keep the field's padding: "DETAL" is followed by 15 blanks to fill 20 characters,
    // and a blank name shows as 20 blanks.
    EXPECT_EQ(f->c("btnPrecio1").caption, "DETAL               ");
    EXPECT_EQ(f->c("btnPrecio2").caption, "MAYOR               ");
    EXPECT_EQ(f->c("btnPrecio3").caption, std::string(20, ' '));
    EXPECT_EQ(f->c("btnPrecio3").def().tooltip, "Presione para seleccionar precio 3");
}

TEST_F(PriceLevelTest, AButtonChoosesItsLevel) {
    for (int level : {1, 2, 3}) {
        SCOPED_TRACE(level);
        open(1);   // the level in force may be chosen again
        fx.host.click("btnPrecio" + std::to_string(level));
        EXPECT_FALSE(isOpen());
        // The loop variable hides the fixture's level(), hence this->.
        EXPECT_EQ(this->level(), level);
    }
}

TEST_F(PriceLevelTest, LeavingWithoutChoosingKeepsTheCallersLevel) {
    const struct {
        const char* how;
        std::function<void(HeadlessHost&)> leave;
    } cases[] = {
        {"Escape on level 1", [](HeadlessHost& h) { h.key(keys::Escape); }},
        {"Escape on level 3", [](HeadlessHost& h) {
             h.focus("btnPrecio3");
             h.key(keys::Escape);
         }},
        {"window close box", [](HeadlessHost& h) { h.closeWindow(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // The caller's level is 2 while the focus is on button 1 or 3, so an answer taken from the
        // focused button would fail the check.
        open(2);
        c.leave(fx.host);
        EXPECT_FALSE(isOpen());
        EXPECT_EQ(level(), 2);
    }
}

} // namespace
} // namespace ludramek
