#include "forms/all_forms.h"

namespace ludramek {
void registerAllForms() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& r = FormRegistry::instance();
    registerAccessForms(r);
    registerTablesForms(r);
}
}
