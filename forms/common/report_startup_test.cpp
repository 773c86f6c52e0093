#include "forms/common/report_startup.h"

#include "app/runtime.h"
#include "app/session.h"
#include "forms/testing/fixture.h"
#include <gtest/gtest.h>

namespace ludramek {
namespace {

class ReportStartupTest : public ::testing::Test {
protected:
    ~ReportStartupTest() override {
        for (const auto& info : reportForms()) setReportBuilder(info.formName, {});
    }
    testing::Fixture fx;
};

TEST_F(ReportStartupTest, OpeningBuildsTheReportAndCloses) {
    for (const auto& info : reportForms()) {
        SCOPED_TRACE(info.formName);
        std::string builtFor;
        setReportBuilder(info.formName, [&](Runtime& rt) {
            builtFor = rt.session().cajaGlobalExternal.str();
        });
        fx.session.cajaGlobalExternal = "03";
        fx.host.messages.clear();
        fx.host.start([&] { fx.rt.openForm(info.formName); });
        EXPECT_EQ(builtFor, "03");
        EXPECT_TRUE(fx.host.openForms().empty());
        EXPECT_TRUE(fx.host.messages.empty());
    }
}

TEST_F(ReportStartupTest, WithoutItsBuilderItSaysSoAndCloses) {
    setReportBuilder("FRMREPGASTOS", {});
    fx.host.start([&] { fx.rt.openForm("FRMREPGASTOS"); });
    while (fx.host.pendingMessage()) fx.host.answer(MsgAnswer::Ok);
    EXPECT_TRUE(fx.host.openForms().empty());
    ASSERT_EQ(fx.host.messages.size(), 1u);
    EXPECT_NE(fx.host.messages[0].text.find("Reporte de Gastos por caja"), std::string::npos);
    EXPECT_NE(fx.host.messages[0].text.find("GASTOS.TXT"), std::string::npos);
}

} // namespace
} // namespace ludramek
