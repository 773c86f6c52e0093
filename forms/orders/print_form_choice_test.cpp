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
