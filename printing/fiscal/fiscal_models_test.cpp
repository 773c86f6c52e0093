/*
 * Checks which form is chosen for each printer model and which printers wait for the status check.
 * The first test runs one table of models through both form lookups; the second builds a printer
 * and a station record and changes the model or the switch between calls. No file is read and no
 * printer is needed.
 */
#include "printing/fiscal/fiscal_models.h"

#include "data/layouts/cajas.h"
#include "data/layouts/impresoras.h"
#include "data/text1252.h"

#include <gtest/gtest.h>

namespace ludramek::printing::fiscal {
namespace {

TEST(PrintFormChoice, EachModelHasOneFormForSalesAndOneForCreditNotes) {
    struct Case {
        const char* model;
        bool designer;
        const char* program;   // "" = none
        bool fiscal;
        const char* credit;    // the credit note's form, "" = none
    };
    // Ten rows cover the nine fiscal models and the plain one; the last four are near misses that
    // must match nothing. `designer` is true on some fiscal rows to show that it changes nothing
    // there.
    const Case cases[] = {
        {"<NINGUNA>", false, "frmImprimirDocumento", false, ""},
        {"<NINGUNA>", true, "frmImprimirDisenador", false, ""},
        {"BIXOLON 270", false, "frmImprimirBixolon", true, "frmImprimirBixolon"},
        {"BIXOLON 350", true, "frmImprimirBixolon", true, "frmImprimirBixolon"},
        {"THHKA", false, "frmImprimirBixolon", true, "frmImprimirDT230"},
        {"TFHKA", true, "frmImprimirBixolon", true, "frmImprimirDT230"},   // both spellings of the interface model
        {"DT 230", false, "frmImprimirDT230", true, "frmImprimirDT230"},
        {"PP9", false, "frmImprimirPP9", true, "frmImprimirPP9"},
        {"BMC", false, "frmImprimirBmc", true, "frmImprimirBmc"},
        {"EPSON", false, "frmImprimirEpson", true, "frmImprimirEpson"},
        {"BEMATECH", false, "frmImprimirBematech", true, "frmImprimirBematech"},
        {" EPSON", false, "", false, ""},      // a leading blank
        {"Epson", false, "", false, ""},       // case counts
        {"EPSON X", false, "", false, ""},
        {"", false, "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        // value_or turns "no form" into the table's "". This check comes before the sale's form
        // because the loop skips the rest of a row that has none.
        EXPECT_EQ(creditNoteFormFor(padRight(c.model, 20)).value_or(""), c.credit);
        const auto form = printingFormFor(padRight(c.model, 20), c.designer);
        // An ASSERT, since the lines below dereference `form`; a failure here ends the whole test,
        // not just this row.
        ASSERT_EQ(form.has_value(), *c.program != '\0');
        if (!form) continue;
        EXPECT_EQ(form->program, c.program);
        EXPECT_EQ(form->fiscal, c.fiscal);
    }
}

TEST(PrintFormChoice, OnlyBixolonPrintersWaitForTheStatusCheck) {
    Record printer(layout::IMPRESORAS::def), station(layout::CAJAS::def);
    // The switch is on for both loops, so only the model decides the result.
    station.setNum(layout::CAJAS::REVISA_ESTADO_FISCAL, 1);
    for (const char* model : {"BIXOLON 270", "BIXOLON 350"}) {
        printer.setText(layout::IMPRESORAS::MODELO, model);
        EXPECT_TRUE(needsStatusCheck(printer, station)) << model;
    }
    for (const char* model : {"THHKA", "PP9", "EPSON", "<NINGUNA>"}) {
        printer.setText(layout::IMPRESORAS::MODELO, model);
        EXPECT_FALSE(needsStatusCheck(printer, station)) << model;
    }
    // The loop above left a model that never waits. A Bixolon is put back so that the switch alone
    // makes the answer false.
    printer.setText(layout::IMPRESORAS::MODELO, "BIXOLON 350");
    station.setNum(layout::CAJAS::REVISA_ESTADO_FISCAL, 0);
    EXPECT_FALSE(needsStatusCheck(printer, station));
}

} // namespace
} // namespace ludramek::printing::fiscal
