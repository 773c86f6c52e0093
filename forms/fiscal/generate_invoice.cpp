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
        const InvoiceGeneration g = generarFactura(rt(), request().document.trimmed(), request().table,
                                                   layout::FACTURAS_T::def, layout::FACTURAS_R::def, &answer());
        if (g.invoice.empty()) answer() = {};
        close();
    });
}

} // namespace ludramek
