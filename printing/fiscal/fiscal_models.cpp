/*
 * Picks the form that prints a document by looking up the printer's model in one constant table.
 * Sales and credit notes search the same rows but read different columns, so a new model needs one
 * row and no new branch. The status check stays outside the table: it compares the model with two
 * fixed names and reads a switch in the station's cash box record.
 */
#include "printing/fiscal/fiscal_models.h"

#include "data/layouts/cajas.h"
#include "data/layouts/impresoras.h"
#include "data/text1252.h"

#include <array>

namespace ludramek::printing::fiscal {

namespace {

struct ModelRow {
    const char* model;
    const char* program;   // nullptr: the plain printer's form
    const char* credit;    // the credit note's form; nullptr: none
};

// Tested in this order; a model is the text followed by blanks to 20.
constexpr std::array<ModelRow, 10> kModels{{
    {"<NINGUNA>", nullptr, nullptr},
    {"BIXOLON 270", "frmImprimirBixolon", "frmImprimirBixolon"},
    {"BIXOLON 350", "frmImprimirBixolon", "frmImprimirBixolon"},
    {"DT 230", "frmImprimirDT230", "frmImprimirDT230"},
    {"PP9", "frmImprimirPP9", "frmImprimirPP9"},
    {"BMC", "frmImprimirBmc", "frmImprimirBmc"},
    {"EPSON", "frmImprimirEpson", "frmImprimirEpson"},
    {"BEMATECH", "frmImprimirBematech", "frmImprimirBematech"},
    {"THHKA", "frmImprimirBixolon", "frmImprimirDT230"},
    {"TFHKA", "frmImprimirBixolon", "frmImprimirDT230"},
}};

// Both sides are padded, so a field that arrives without its trailing blanks still matches; case
// and leading blanks still count.
bool isModel(std::string_view model20, const char* model) { return padRight(model, 20) == padRight(model20, 20); }

} // namespace

std::optional<PrintingForm> printingFormFor(std::string_view model20, bool designer) {
    for (const ModelRow& row : kModels) {
        if (!isModel(model20, row.model)) continue;
        // Only the row without a program looks at `designer`; a fiscal model ignores it.
        if (!row.program) return PrintingForm{designer ? "frmImprimirDisenador" : "frmImprimirDocumento", false};
        return PrintingForm{row.program, true};
    }
    return std::nullopt;
}

std::optional<std::string> creditNoteFormFor(std::string_view model20) {
    // A known model without a credit form and an unknown model both end as nullopt.
    for (const ModelRow& row : kModels)
        if (isModel(model20, row.model)) return row.credit ? std::optional<std::string>(row.credit) : std::nullopt;
    return std::nullopt;
}

bool needsStatusCheck(const Record& printer, const Record& stationCashBox) {
    const std::string_view model = printer.text(layout::IMPRESORAS::MODELO);
    return (isModel(model, "BIXOLON 270") || isModel(model, "BIXOLON 350")) &&
           stationCashBox.sw(layout::CAJAS::REVISA_ESTADO_FISCAL) == 1;
}

} // namespace ludramek::printing::fiscal
