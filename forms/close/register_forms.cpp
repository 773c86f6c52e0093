// Cash closes X and Z.
#include "forms/all_forms.h"

namespace ludramek {
void registerCloseForms(FormRegistry& r) {
    (void)r;
}
}
