// Table operations: reopen, move products, move a table, split by seats.
#include "forms/all_forms.h"

namespace ludramek {
void registerTableOpsForms(FormRegistry& r) {
    (void)r;
}
}
