// Customer look-up and the customer dialog.
#include "forms/all_forms.h"

namespace ludramek {
void registerCustomersForms(FormRegistry& r) {
    (void)r;
}
}
