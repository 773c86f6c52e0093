#include "forms/orders/print_form_choice.h"
#include "app/runtime.h"
#include "app/session.h"
#include "app/session_codes.h"
#include "data/layouts/cajas.h"
#include "data/layouts/impresoras.h"
#include "data/text1252.h"

namespace ludramek {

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
        s.tipoFiscal = tipo_fiscal::kInvoice;
    else
        s.tipoFactura = tipo_factura::kDocument;
    rt.openForm(form->program);
    return true;
}

} // namespace ludramek
