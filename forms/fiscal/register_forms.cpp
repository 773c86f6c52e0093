// Fiscal printers: status check, printing forms and invoice generation.
#include "forms/all_forms.h"
#include "forms/fiscal/fiscal_print.h"
#include "forms/fiscal/generate_invoice.h"
#include "forms/fiscal/status_check.h"
#include "data/text1252.h"

namespace ludramek {
void registerFiscalForms(FormRegistry& r) {
    r.add("FRMGENERARFACTURA", [] { return std::make_unique<GenerateInvoiceForm>(); });
    r.add("FRMSTATUSFISCAL", [] { return std::make_unique<StatusCheckForm>(); });
    size_t count = 0;
    const printing::fiscal::FamilyRow* rows = printing::fiscal::families(count);
    for (size_t i = 0; i < count; ++i) {
        // The factory below keeps a reference to this row and runs after the loop has ended, so
        // the table behind families() must outlive the registry. The source is a loop variable and
        // is therefore captured by value.
        const printing::fiscal::FamilyRow& row = rows[i];
        // Each row registers two forms, one per source.
        for (const FiscalSource source : {FiscalSource::Current, FiscalSource::History})
            r.add(upper1252(fiscalPrintingForm(row.form, source)),
                  [&row, source] { return std::make_unique<FiscalPrintForm>(row, source); });
    }
}
}
