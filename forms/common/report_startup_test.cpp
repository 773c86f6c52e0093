/*
 * Runs the box report forms with stub builders registered under their form names, so what is
 * tested is the path around a report: the cash box reaches the builder, its result comes back to
 * the caller, and the form closes. A builder must be registered before its form opens.
 */
#include "forms/common/report_startup.h"

#include "app/runtime.h"
#include "app/session.h"
#include "data/text1252.h"
#include "forms/testing/calls.h"
#include "forms/testing/fixture.h"
#include <gtest/gtest.h>

namespace ludramek {
namespace {

class ReportStartupTest : public ::testing::Test {
protected:
    // Builders are registered by form name outside the fixture, and the stubs capture a test's
    // locals by reference. Emptying every entry keeps a later test from calling a stub whose
    // locals are gone.
    ~ReportStartupTest() override {
        for (const auto& info : reportForms()) setReportBuilder(info.formName, ReportBuilder());
    }
    testing::Fixture fx;
};

TEST_F(ReportStartupTest, ACallBuildsTheReportForItsCashBoxAndCloses) {
    for (const auto& info : reportForms()) {
        SCOPED_TRACE(info.formName);
        // The builder's false must reach the caller as written == false, still with no message and
        // no form left open.
        for (const bool whole : {true, false}) {
            std::string builtFor;
            setReportBuilder(info.formName, [&](Runtime&, const std::string& cashBox) {
                builtFor = cashBox;
                return whole;
            });
            // Emptied on each pass, so the check below sees this call's messages alone.
            fx.host.messages.clear();
            testing::CallUnderTest<BoxReportCall> report(fx, {.cashBox = "03"}, upper1252(info.formName));
            EXPECT_EQ(builtFor, "03");
            ASSERT_TRUE(report.done());
            EXPECT_EQ(report.answer().written, whole);
            EXPECT_TRUE(fx.host.openForms().empty());
            EXPECT_TRUE(fx.host.messages.empty());
        }
    }
}

// Opened by name (a script, a menu), the form works on the cash box the
// shared item CAJA-GLOBAL-EXTERNAL holds.
TEST_F(ReportStartupTest, OpenedByNameItTakesTheSharedCashBox) {
    std::string builtFor;
    setReportBuilder("FRMREPGASTOS", [&](Runtime&, const std::string& cashBox) {
        builtFor = cashBox;
        return false;
    });
    // Set before the form opens, since openForm passes only a name.
    presetItems<BoxReportCall>(fx.session, {.cashBox = "03"});
    fx.host.start([&] { fx.rt.openForm("FRMREPGASTOS"); });
    EXPECT_EQ(builtFor, "03");
    EXPECT_TRUE(fx.host.openForms().empty());
}

TEST_F(ReportStartupTest, WithoutItsBuilderItSaysSoAndCloses) {
    setReportBuilder("FRMREPGASTOS", ReportBuilder());
    testing::CallUnderTest<BoxReportCall> report(fx, {.cashBox = "01"}, "FRMREPGASTOS");
    while (fx.host.pendingMessage()) fx.host.answer(MsgAnswer::Ok);
    EXPECT_TRUE(fx.host.openForms().empty());
    EXPECT_FALSE(report.answer().written);
    // Stops the test here on a wrong count, as messages[0] is read next.
    ASSERT_EQ(fx.host.messages.size(), 1u);
    EXPECT_NE(fx.host.messages[0].text.find("Reporte de Gastos por caja"), std::string::npos);
    EXPECT_NE(fx.host.messages[0].text.find("GASTOS.TXT"), std::string::npos);
}

} // namespace
} // namespace ludramek
