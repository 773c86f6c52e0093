// Non-fiscal documents, their history reprint, the pre-bill and the designer export.
#include "forms/all_forms.h"
#include "forms/documents/designer_export.h"
#include "forms/documents/document_form.h"
#include "forms/documents/prebill_form.h"

namespace ludramek {
void registerDocumentsForms(FormRegistry& r) {
    documents::registerDocumentForms(r);
    documents::registerPreBillForm(r);
    documents::registerDesignerForm(r);
}
}
