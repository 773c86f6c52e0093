#include "forms/orders/print_form_choice.h"
#include "app/calls/documents.h"
#include "app/calls/fiscal.h"
#include "data/layouts/impresoras.h"
#include "data/layouts/mesas.h"
#include "data/text1252.h"
#include "forms/testing/fixture.h"
#include "forms/testing/stand_in_forms.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

class PrintFormChoiceForms : public ::testing::Test {
protected:
    PrintFormChoiceForms() { table.setText(layout::MESAS::CODIGO, "12"); }
    bool print(const char* model) {
        printer.setText(layout::IMPRESORAS::MODELO, model);
        // Starts as false, so print() gives true only when imprimirFactura itself returned true.
        bool opened = false;
        fx.host.start([&] { opened = imprimirFactura(fx.rt, printer, "0100000125", table); });
        return opened;
    }
    testing::Fixture fx;
    Record printer{layout::IMPRESORAS::def};
    Record table{layout::MESAS::def};
};

// The model chooses one form; it is called for the document as an invoice,
// on the table.
TEST_F(PrintFormChoiceForms, CallsOneFormForTheDocumentAsAnInvoice) {
    testing::StandIns forms{{"FRMIMPRIMIRBIXOLON", nullptr}, {"FRMIMPRIMIRDOCUMENTO", nullptr}};
    EXPECT_TRUE(print("THHKA"));
    EXPECT_EQ(forms.names(), std::vector<std::string>{"FRMIMPRIMIRBIXOLON"});
    const auto& fiscal = forms.opened[0].request<FiscalPrintCall>();
    EXPECT_EQ(fiscal.kind, FiscalPrintCall::FiscalKind::Invoice);
    EXPECT_EQ(fiscal.document.str(), "0100000125");
    EXPECT_EQ(fiscal.table->trimmed(layout::MESAS::CODIGO), "12");

    EXPECT_TRUE(print("<NINGUNA>"));
    EXPECT_EQ(forms.names(), (std::vector<std::string>{"FRMIMPRIMIRBIXOLON", "FRMIMPRIMIRDOCUMENTO"}));
    const auto& document = forms.opened[1].request<DocumentPrintCall>();
    EXPECT_EQ(document.format, DocumentPrintCall::DocumentFormat::OwnBox);
    EXPECT_EQ(document.document.str(), "0100000125");
    EXPECT_EQ(document.table->trimmed(layout::MESAS::CODIGO), "12");
    EXPECT_EQ(document.printer->trimmed(layout::IMPRESORAS::MODELO), "<NINGUNA>");
}

TEST_F(PrintFormChoiceForms, UnknownModelSaysSoAndOpensNothing) {
    testing::StandIns forms{{"FRMIMPRIMIREPSON", nullptr}};
    // The answer is queued first because the message comes up inside print().
    fx.host.answerNext(MsgAnswer::Ok);
    EXPECT_FALSE(print("epson"));
    EXPECT_TRUE(forms.opened.empty());
    ASSERT_EQ(fx.host.messages.size(), 1u);
    EXPECT_EQ(fx.host.messages[0].text,
              "Modelo de impresora \"epson\" no tiene formato de impresión: documento 0100000125 no fue impreso!");
}

} // namespace
} // namespace ludramek
