// Non-fiscal documents, their history reprint, the pre-bill and the designer export.
#include "forms/all_forms.h"

namespace ludramek {
void registerDocumentsForms(FormRegistry& r) {
    (void)r;
}
}
