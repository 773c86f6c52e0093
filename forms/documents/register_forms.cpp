// Non-fiscal documents, their history reprint, the pre-bill and the designer export.
#include "forms/all_forms.h"
#include "forms/documents/document_form.h"

namespace ludramek {
void registerDocumentsForms(FormRegistry& r) {
    documents::registerDocumentForms(r);
}
}
