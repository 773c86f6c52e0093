// The additional-options menu and cancelling a whole order.
#include "forms/all_forms.h"

namespace ludramek {
void registerOptionsForms(FormRegistry& r) {
    (void)r;
}
}
