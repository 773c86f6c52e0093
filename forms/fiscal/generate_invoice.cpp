#include "forms/fiscal/generate_invoice.h"
#include "app/form_events.h"
#include "forms/fiscal/working_form.h"

namespace ludramek {

GenerateInvoiceForm::GenerateInvoiceForm() : Form(workingFormDef("frmGenerarFactura", "Generar Factura", "Generando Factura:")) {
    title = def().title;
    onForm(Event::Opened, [this] {
        generarFactura(rt());
        close();
    });
}

} // namespace ludramek
