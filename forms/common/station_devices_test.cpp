#include "forms/common/station_devices.h"
#include "data/layouts/cajas.h"
#include "data/layouts/empresas.h"
#include "forms/testing/fixture.h"
#include <gtest/gtest.h>

namespace ludramek {
namespace {

using testing::Fixture;
namespace C = layout::CAJAS;
namespace E = layout::EMPRESAS;

TEST(PoleDisplay, InUseByTheWorkstationOrTheCashBox) {
    struct Case { int local; const char* visor; int cashBox; bool inUse; };
    for (const Case c : {Case{1, "S", 0, true}, Case{1, "N", 1, false}, Case{0, "S", 0, false},
                         Case{0, "N", 1, true}}) {
        Session s;
        s.empresaLoaded = true;
        s.regEmpPar.setNum(E::USA_CONFIGURACION_LOCAL, c.local);
        s.configuracionLocal = c.visor;
        s.reg07Par.setNum(C::VISOR, c.cashBox);
        EXPECT_EQ(poleDisplayInUse(s), c.inUse) << c.local << c.visor << c.cashBox;
    }
}

// The cash box's scale: its weight comes back; anything else tells the
// cashier and gives no weight.
TEST(Scale, TheWeightComesBackOrTheCashierIsTold) {
    struct Case { const char* delivered; std::optional<Decimal> weight; std::vector<std::string> messages; };
    for (const Case& c : {Case{"01250\r\n", Decimal(1250, 3), {}}, Case{"1.250\r\n", std::nullopt, {"Balanza no entrega peso!"}}}) {
        Fixture f;
        f.session.reg07Par.setText(C::CAJA, "01");
        f.commands.onRun = [&](const CommandSpec&) { f.writeFile("BALANZA01\\PESO.TXT", c.delivered); };
        std::optional<Decimal> got = Decimal(3000, 3);
        f.host.start([&] { got = readScale(f.rt); });
        while (f.host.pendingMessage()) f.host.answer(MsgAnswer::Ok);
        EXPECT_EQ(got, c.weight) << c.delivered;
        std::vector<std::string> messages;
        for (const auto& m : f.host.messages) messages.push_back(m.text);
        EXPECT_EQ(messages, c.messages) << c.delivered;
        EXPECT_EQ(f.commands.lines, std::vector<std::string>{"PESAJE01.BAT"}) << c.delivered;
    }
}

} // namespace
} // namespace ludramek
