// Kitchen tickets and voided-line tickets.
#include "forms/all_forms.h"

namespace ludramek {
void registerKitchenForms(FormRegistry& r) {
    (void)r;
}
}
