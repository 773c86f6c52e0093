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
};

// Tested in this order; a model is the text followed by blanks to 20.
constexpr std::array<ModelRow, 10> kModels{{
    {"<NINGUNA>", nullptr},
    {"BIXOLON 270", "frmImprimirBixolon"},
    {"BIXOLON 350", "frmImprimirBixolon"},
    {"DT 230", "frmImprimirDT230"},
    {"PP9", "frmImprimirPP9"},
    {"BMC", "frmImprimirBmc"},
    {"EPSON", "frmImprimirEpson"},
    {"BEMATECH", "frmImprimirBematech"},
    {"THHKA", "frmImprimirBixolon"},
    {"TFHKA", "frmImprimirBixolon"},
}};

bool isModel(std::string_view model20, const char* model) { return padRight(model, 20) == padRight(model20, 20); }

} // namespace

std::optional<PrintingForm> printingFormFor(std::string_view model20, bool designer) {
    for (const ModelRow& row : kModels) {
        if (!isModel(model20, row.model)) continue;
        if (!row.program) return PrintingForm{designer ? "frmImprimirDisenador" : "frmImprimirDocumento", false};
        return PrintingForm{row.program, true};
    }
    return std::nullopt;
}

bool needsStatusCheck(const Record& printer, const Record& stationCashBox) {
    const std::string_view model = printer.text(layout::IMPRESORAS::MODELO);
    return (isModel(model, "BIXOLON 270") || isModel(model, "BIXOLON 350")) &&
           stationCashBox.sw(layout::CAJAS::REVISA_ESTADO_FISCAL) == 1;
}

} // namespace ludramek::printing::fiscal
