// Cash count and expenses.
#include "forms/all_forms.h"

namespace ludramek {
void registerCashCountForms(FormRegistry& r) {
    (void)r;
}
}
