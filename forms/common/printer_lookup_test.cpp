/*
 * Checks the printer look-ups against a small set of printers and cash boxes: which record a code
 * finds, what stands in for a missing one, and where each variant takes its code from. It also
 * checks that a look-up neither minds nor takes a record hold, and which messages a document's
 * cash box leads to. The tests share the records loaded by the fixture's constructor, so changing
 * a code there can change the expected result of several tests.
 */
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
        // The gaps are part of the data: no printer 000, 077 or 099 exists, and cash box 03 names
        // 077, which gives a box that is found with a printer that is not. Box 09 is absent
        // altogether.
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
        // The workstation's own cash box lives in the session, apart from the CAJAS records above,
        // so lookUpCashBoxPrinter needs it set here.
        fx.session.reg07Par.setText(C::IMPRESORA, "002");
    }
    static std::string model(const PrinterLookup& p) { return std::string(p.printer.text(P::MODELO)); }
    static std::string code(const PrinterLookup& p) { return std::string(p.printer.text(P::IMPRESORA)); }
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
        const PrinterLookup p = lookUpPrinter(fx.rt, c.code);
        EXPECT_EQ(p.found(), c.found);
        // A printer that was not found must still carry the code asked for, which is why this is
        // checked in the failing cases too.
        EXPECT_EQ(code(p), c.code);
        EXPECT_EQ(model(p), c.model);
    }
}

TEST_F(PrinterLookupTest, MissingPrinterLeavesNoCommandOfAnEarlierOne) {
    // A successful look-up comes first so that there is a command and a name which could wrongly
    // carry over into the next result.
    ASSERT_TRUE(lookUpPrinter(fx.rt, "002").found());
    const PrinterLookup missing = lookUpPrinter(fx.rt, "099");
    ASSERT_FALSE(missing.found());
    EXPECT_EQ(missing.printer.trimmed(P::COMANDO), "");
    EXPECT_EQ(missing.printer.trimmed(P::NOMBRE), "");
}

TEST_F(PrinterLookupTest, VariantsTakeTheCodeFromTheirSource) {
    const PrinterLookup box = lookUpCashBoxPrinter(fx.rt);
    EXPECT_TRUE(box.found());
    EXPECT_EQ(code(box), "002");

    // Two digits go in and the key gets a leading zero: "07" finds printer "007".
    const PrinterLookup close = lookUpClosePrinter(fx.rt, "07");
    EXPECT_TRUE(close.found());
    EXPECT_EQ(code(close), "007");

    // The record is read from the file, so the code comes from box 02 itself and not from the
    // session's cash box.
    auto caja = fx.read(C::def, "02");
    ASSERT_TRUE(caja);
    const PrinterLookup listed = lookUpListedPrinter(fx.rt, &*caja).value();
    EXPECT_TRUE(listed.found());
    EXPECT_EQ(model(listed), "BIXOLON 350         ");
    // Having no cash box is not a read fault: value() succeeds, and the result is the blank
    // printer under code "000".
    const PrinterLookup none = lookUpListedPrinter(fx.rt, nullptr).value();
    EXPECT_FALSE(none.found());
    EXPECT_EQ(code(none), "000");
    EXPECT_EQ(model(none), "<NINGUNA>           ");
}

TEST_F(PrinterLookupTest, AHoldOfAnotherWorkstationDoesNotHideThePrinter) {
    auto other = fx.store->connect(P::def);
    // Opened for input and output, so that the read below holds the record for this second
    // connection.
    other->open(OpenMode::InputOutput);
    Record held(P::def);
    held.setText(P::IMPRESORA, "002");
    other->read(held);
    ASSERT_TRUE(other->ok());

    // The session's cash box names printer 002, the very record held above.
    EXPECT_EQ(model(lookUpCashBoxPrinter(fx.rt)), "BIXOLON 350         ");

    // The look-up took no hold of its own: the other workstation still rewrites.
    other->rewrite(held);
    EXPECT_TRUE(other->ok());
    other->close();
}

// The first two characters of each document pick the case: "02" has a box and a printer, "03" a
// box whose printer 077 is missing, and "09" no box, so that "000" is looked up and is missing as
// well, which gives two messages in that order.
TEST_F(PrinterLookupTest, GeneratedInvoiceReadsTheDocumentsCashBox) {
    const struct {
        const char* document;
        bool found;
        const char* code;
        bool asksCustomerData;
        std::vector<std::string> messages;
    } cases[] = {
        {"0200001234", true, "002", true, {}},
        {"0300001234", false, "077", false,
         {"Impresora no existe al buscar impresora para generar factura!"}},
        {"0900001234", false, "000", false,
         {"Caja no existe al buscar impresora para generar factura!",
          "Impresora no existe al buscar impresora para generar factura!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        // Messages pile up in the host, so those of the case before must go before the lists are
        // compared.
        fx.host.messages.clear();
        // Declared outside the step, which fills it by reference, so that it can be checked after
        // the messages have been answered.
        InvoicePrinter p;
        fx.host.start([&] {
            p = readInvoicePrinter(fx.rt.store(), c.document);
            tellInvoicePrinter(fx.rt, p);
        });
        while (fx.host.pendingMessage()) fx.host.answer(MsgAnswer::Ok);
        // True even when the box or the printer is missing: `looked` turns false for read faults,
        // not for absent records.
        EXPECT_TRUE(p.looked);
        EXPECT_EQ(p.lookup.found(), c.found);
        EXPECT_EQ(code(p.lookup), c.code);
        EXPECT_EQ(p.asksCustomerData, c.asksCustomerData);
        std::vector<std::string> shown;
        for (const auto& m : fx.host.messages) {
            shown.push_back(m.text);
            EXPECT_EQ(m.icon, MsgIcon::Stop);
            EXPECT_EQ(m.title, "Ludramek");
        }
        // Comparing whole lists checks the order and the number of messages, and for the first
        // document that none is shown.
        EXPECT_EQ(shown, c.messages);
    }
}

} // namespace
} // namespace ludramek
