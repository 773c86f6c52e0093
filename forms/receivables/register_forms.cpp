// Receivables: the customer account screen and its payments.
#include "forms/all_forms.h"

namespace ludramek {
void registerReceivablesForms(FormRegistry& r) {
    (void)r;
}
}
