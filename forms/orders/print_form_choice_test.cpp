#include "forms/orders/print_form_choice.h"
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "data/layouts/impresoras.h"
#include "data/text1252.h"
#include "forms/testing/fixture.h"
#include "forms/testing/stand_in_forms.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

TEST(PrintFormChoice, EachModelHasOneForm) {
    struct Case {
        const char* model;
        bool designer;
        const char* program;   // "" = none
        bool fiscal;
    };
    const Case cases[] = {
        {"<NINGUNA>", false, "frmImprimirDocumento", false},
        {"<NINGUNA>", true, "frmImprimirDisenador", false},
        {"BIXOLON 270", false, "frmImprimirBixolon", true},
        {"BIXOLON 350", true, "frmImprimirBixolon", true},
        {"THHKA", false, "frmImprimirBixolon", true},
        {"DT 230", false, "frmImprimirDT230", true},
        {"PP9", false, "frmImprimirPP9", true},
        {"BMC", false, "frmImprimirBmc", true},
        {"EPSON", false, "frmImprimirEpson", true},
        {"BEMATECH", false, "frmImprimirBematech", true},
        {" EPSON", false, "", false},      // a leading blank
        {"Epson", false, "", false},       // case counts
        {"EPSON X", false, "", false},
        {"", false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        const auto form = printingFormFor(padRight(c.model, 20), c.designer);
        ASSERT_EQ(form.has_value(), *c.program != '\0');
        if (!form) continue;
        EXPECT_EQ(form->program, c.program);
        EXPECT_EQ(form->fiscal, c.fiscal);
    }
}

class PrintFormChoiceForms : public ::testing::Test {
protected:
    void model(const char* m) { fx.session.impresoras.setText(layout::IMPRESORAS::MODELO, m); }
    testing::Fixture fx;
};

TEST_F(PrintFormChoiceForms, OpensOneFormAndSetsOnlyItsItem) {
    testing::StandIns forms{{"FRMIMPRIMIRBIXOLON", nullptr}, {"FRMIMPRIMIRDOCUMENTO", nullptr}};
    fx.session.referencia07 = "0100000125";
    fx.session.tipoFactura = "2";
    fx.session.tipoFiscal = "0";
    model("THHKA");
    fx.host.start([&] { EXPECT_TRUE(imprimirFactura(fx.rt)); });
    EXPECT_EQ(forms.names(), std::vector<std::string>{"FRMIMPRIMIRBIXOLON"});
    EXPECT_EQ(fx.session.tipoFiscal.str(), "1");
    EXPECT_EQ(fx.session.tipoFactura.str(), "2");

    model("<NINGUNA>");
    fx.host.start([&] { EXPECT_TRUE(imprimirFactura(fx.rt)); });
    EXPECT_EQ(forms.names(), (std::vector<std::string>{"FRMIMPRIMIRBIXOLON", "FRMIMPRIMIRDOCUMENTO"}));
    EXPECT_EQ(fx.session.tipoFactura.str(), "1");
}

TEST_F(PrintFormChoiceForms, UnknownModelSaysSoAndOpensNothing) {
    testing::StandIns forms{{"FRMIMPRIMIREPSON", nullptr}};
    fx.session.referencia07 = "0100000125";
    model("epson");
    fx.host.answerNext(MsgAnswer::Ok);
    fx.host.start([&] { EXPECT_FALSE(imprimirFactura(fx.rt)); });
    EXPECT_TRUE(forms.opened.empty());
    ASSERT_EQ(fx.host.messages.size(), 1u);
    EXPECT_EQ(fx.host.messages[0].text,
              "Modelo de impresora \"epson\" no tiene formato de impresión: documento 0100000125 no fue impreso!");
}

} // namespace
} // namespace ludramek
