#include "forms/common/printer_lookup.h"

#include "app/session.h"
#include "data/layouts/cajas.h"
#include "data/layouts/impresoras.h"
#include "data/store.h"
#include "forms/testing/fixture.h"
#include <gtest/gtest.h>

namespace ludramek {
namespace {

namespace P = layout::IMPRESORAS;
namespace C = layout::CAJAS;

class PrinterLookupTest : public ::testing::Test {
protected:
    PrinterLookupTest() {
        fx.load(R"({
          "IMPRESORAS": [
            {"IMPRESORA": "002", "NOMBRE": "FISCAL CAJA 2", "MODELO": "BIXOLON 350", "COMANDO": "BIXOLON.EXE"},
            {"IMPRESORA": "005", "NOMBRE": "CIERRES", "MODELO": "EPSON"},
            {"IMPRESORA": "007", "NOMBRE": "CIERRES 7", "MODELO": "BEMATECH"},
            {"IMPRESORA": "105", "NOMBRE": "SEGUNDA", "MODELO": "DT 230"},
            {"ESTATUS": "1", "IMPRESORA": "008", "NOMBRE": "VIEJA", "MODELO": "PP9"},
            {"IMPRESORA": "009", "NOMBRE": "SIN MODELO", "MODELO": ""}
          ],
          "CAJAS": [
            {"CAJA": "02", "NOMBRE": "CAJA 2", "IMPRESORA": "002", "PIDE-DATOS-CLIENTE": "1"},
            {"CAJA": "03", "NOMBRE": "CAJA 3", "IMPRESORA": "077", "PIDE-DATOS-CLIENTE": "0"}
          ]})");
        fx.session.reg07Par.setText(C::IMPRESORA, "002");
    }
    std::string model() const { return std::string(fx.session.impresoras.text(P::MODELO)); }
    std::string code() const { return std::string(fx.session.impresoras.text(P::IMPRESORA)); }
    testing::Fixture fx;
};

TEST_F(PrinterLookupTest, CoreReadsThePrinterOrNone) {
    const struct {
        const char* code;
        bool found;
        const char* model;
    } cases[] = {
        {"002", true, "BIXOLON 350         "},
        {"008", true, "PP9                 "},   // a deactivated printer is found like any other
        {"009", true, "                    "},   // a blank model comes back as it is
        {"000", false, "<NINGUNA>           "},
        {"099", false, "<NINGUNA>           "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(revisaDondeImprime(fx.rt, c.code), c.found);
        EXPECT_EQ(code(), c.code);
        EXPECT_EQ(model(), c.model);
    }
}

TEST_F(PrinterLookupTest, MissingPrinterLeavesNoCommandOfAnEarlierOne) {
    ASSERT_TRUE(revisaDondeImprime(fx.rt, "002"));
    ASSERT_FALSE(revisaDondeImprime(fx.rt, "099"));
    EXPECT_EQ(fx.session.impresoras.trimmed(P::COMANDO), "");
    EXPECT_EQ(fx.session.impresoras.trimmed(P::NOMBRE), "");
}

TEST_F(PrinterLookupTest, VariantsTakeTheCodeFromTheirSource) {
    EXPECT_TRUE(revisaDondeImprimeCaja(fx.rt));
    EXPECT_EQ(code(), "002");

    fx.session.impresoraParaCortesXZ = "07";
    EXPECT_TRUE(revisaDondeImprimeCierre(fx.rt));
    EXPECT_EQ(code(), "007");

    auto caja = fx.read(C::def, "02");
    ASSERT_TRUE(caja);
    EXPECT_TRUE(revisaDondeImprimeCajaListada(fx.rt, &*caja));
    EXPECT_EQ(model(), "BIXOLON 350         ");
    EXPECT_FALSE(revisaDondeImprimeCajaListada(fx.rt, nullptr));
    EXPECT_EQ(code(), "000");
    EXPECT_EQ(model(), "<NINGUNA>           ");
}

TEST_F(PrinterLookupTest, AHoldOfAnotherWorkstationDoesNotHideThePrinter) {
    auto other = fx.store->connect(P::def);
    other->open(OpenMode::InputOutput);
    Record held(P::def);
    held.setText(P::IMPRESORA, "002");
    other->read(held);
    ASSERT_TRUE(other->ok());

    EXPECT_TRUE(revisaDondeImprimeCaja(fx.rt));
    EXPECT_EQ(model(), "BIXOLON 350         ");

    // The look-up took no hold of its own: the other workstation still rewrites.
    other->rewrite(held);
    EXPECT_TRUE(other->ok());
    other->close();
}

TEST_F(PrinterLookupTest, GeneratedInvoiceReadsTheDocumentsCashBox) {
    const struct {
        const char* document;
        bool found;
        const char* code;
        const char* datosCliente;
        std::vector<std::string> messages;
    } cases[] = {
        {"0200001234", true, "002", "1", {}},
        {"0300001234", false, "077", "0",
         {"Impresora no existe al buscar impresora para generar factura!"}},
        {"0900001234", false, "000", "0",
         {"Caja no existe al buscar impresora para generar factura!",
          "Impresora no existe al buscar impresora para generar factura!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        fx.host.messages.clear();
        fx.session.datosClienteLec = "X";
        bool found = false;
        fx.host.start([&] { found = revisaDondeImprimeFacturaGenerada(fx.rt, c.document); });
        while (fx.host.pendingMessage()) fx.host.answer(MsgAnswer::Ok);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(code(), c.code);
        EXPECT_EQ(fx.session.datosClienteLec.view(), c.datosCliente);
        std::vector<std::string> shown;
        for (const auto& m : fx.host.messages) {
            shown.push_back(m.text);
            EXPECT_EQ(m.icon, MsgIcon::Stop);
            EXPECT_EQ(m.title, "Ludramek");
        }
        EXPECT_EQ(shown, c.messages);
    }
}

} // namespace
} // namespace ludramek
