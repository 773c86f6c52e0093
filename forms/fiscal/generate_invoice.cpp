#include "forms/fiscal/generate_invoice.h"
#include "app/form_events.h"
#include "forms/fiscal/working_form.h"

namespace ludramek {

GenerateInvoiceForm::GenerateInvoiceForm()
    : Called(workingFormDef("frmGenerarFactura", "Generar Factura", "Generando Factura:")) {
    title = def().title;
    onForm(Event::Opened, [this] {
        const InvoiceGeneration g = generarFactura(rt(), request().document.trimmed(), request().table);
        answer().invoice = g.invoice;
        answer().asksCustomerData = !g.invoice.empty() && g.printer.asksCustomerData;
        close();
    });
}

} // namespace ludramek
