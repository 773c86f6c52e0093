// Sales, audit and inventory-movement reports.
#include "forms/all_forms.h"

namespace ludramek {
void registerReportsForms(FormRegistry& r) {
    (void)r;
}
}
