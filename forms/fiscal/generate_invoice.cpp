#include "forms/fiscal/generate_invoice.h"
#include "app/form_events.h"
#include "forms/fiscal/working_form.h"

namespace ludramek {

GenerateInvoiceForm::GenerateInvoiceForm()
    : Called(workingFormDef("frmGenerarFactura", "Generar Factura", "Generando Factura:")) {
    title = def().title;
    // The generation moves the invoice and whether its customer's data are
    // asked for at their steps; with no invoice written it answers neither.
    onForm(Event::Opened, [this] {
        if (!generarFactura(rt(), request().document.trimmed(), request().table, &answer())) answer() = {};
        close();
    });
}

} // namespace ludramek
