#include "forms/all_forms.h"

namespace ludramek {
void registerFormsOfEveryArea(FormRegistry& r) {
    registerCommonForms(r);
    registerAccessForms(r);
    registerTablesForms(r);
    registerOrdersForms(r);
}

void registerAllForms() {
    static bool done = false;
    if (done) return;
    done = true;
    registerFormsOfEveryArea(FormRegistry::instance());
}
}
