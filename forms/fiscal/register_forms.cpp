// Fiscal printers: status check, printing forms and invoice generation.
#include "forms/all_forms.h"

namespace ludramek {
void registerFiscalForms(FormRegistry& r) {
    (void)r;
}
}
