#include "forms/fiscal/generate_invoice.h"
#include "app/form_events.h"
#include "forms/fiscal/working_form.h"

namespace ludramek {

GenerateInvoiceForm::GenerateInvoiceForm()
    : Called(workingFormDef("frmGenerarFactura", "Generar Factura", "Generando Factura:")) {
    title = def().title;
    // The generation moves the invoice and whether its customer's data are
    // asked for at their steps; with no invoice written it moves neither,
    // and both stay as they were. The source is REFERENCIA-07 as the
    // generation starts: it moves the item to the new invoice before printing.
    onForm(Event::Opened, [this] {
        const std::string source(request().document.trimmed());
        generarFactura(rt(), source, request().table, &answer());
        close();
    });
}

} // namespace ludramek
