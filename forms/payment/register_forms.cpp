// The payment screen.
#include "forms/all_forms.h"

namespace ludramek {
void registerPaymentForms(FormRegistry& r) {
    (void)r;
}
}
