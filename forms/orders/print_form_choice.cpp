#include "forms/orders/print_form_choice.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "data/layouts/impresoras.h"
#include "data/text1252.h"

#include <array>

namespace ludramek {

namespace {

struct ModelRow {
    const char* model;
    const char* program;   // nullptr: the plain printer's form
};

// Tested in this order; a model is the text followed by blanks to 20.
constexpr std::array<ModelRow, 9> kModels{{
    {"<NINGUNA>", nullptr},
    {"BIXOLON 270", "frmImprimirBixolon"},
    {"BIXOLON 350", "frmImprimirBixolon"},
    {"DT 230", "frmImprimirDT230"},
    {"PP9", "frmImprimirPP9"},
    {"BMC", "frmImprimirBmc"},
    {"EPSON", "frmImprimirEpson"},
    {"BEMATECH", "frmImprimirBematech"},
    {"THHKA", "frmImprimirBixolon"},
}};

} // namespace

std::optional<PrintingForm> printingFormFor(std::string_view model20, bool designer) {
    const std::string model = padRight(model20, 20);
    for (const ModelRow& row : kModels) {
        if (padRight(row.model, 20) != model) continue;
        if (!row.program) return PrintingForm{designer ? "frmImprimirDisenador" : "frmImprimirDocumento", false};
        return PrintingForm{row.program, true};
    }
    return std::nullopt;
}

bool imprimirFactura(Runtime& rt) {
    Session& s = rt.session();
    const std::string_view model = s.impresoras.text(layout::IMPRESORAS::MODELO);
    const auto form = printingFormFor(model, s.reg07Par.sw(layout::CAJAS::IMPRESION_DISENADOR) == 1);
    if (!form) {
        rt.message("Modelo de impresora \"" + cp1252ToUtf8(trimRight(model)) +
                       "\" no tiene formato de impresión: documento " +
                       std::string(s.referencia07.trimmed()) + " no fue impreso!",
                   "Ludramek", MsgIcon::Exclamation);
        return false;
    }
    if (form->fiscal)
        s.tipoFiscal = "1";
    else
        s.tipoFactura = "1";
    rt.openForm(form->program);
    return true;
}

} // namespace ludramek
