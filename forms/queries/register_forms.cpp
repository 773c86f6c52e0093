// Document queries, reprint, annulment and the information screen.
#include "forms/all_forms.h"

namespace ludramek {
void registerQueriesForms(FormRegistry& r) {
    (void)r;
}
}
