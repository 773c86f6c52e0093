/*
 * Calls each area's registration function on a given registry; registerAllForms does this for the
 * shared instance, on its first call alone.
 */
#include "forms/all_forms.h"

namespace ludramek {
void registerFormsOfEveryArea(FormRegistry& r) {
    registerCommonForms(r);
    registerAccessForms(r);
    registerTablesForms(r);
    registerOrdersForms(r);
    registerLinesForms(r);
    registerOptionsForms(r);
    registerDocumentsForms(r);
    registerKitchenForms(r);
    registerPaymentForms(r);
    registerCustomersForms(r);
    registerFiscalForms(r);
    registerTableOpsForms(r);
    registerQueriesForms(r);
    registerReceivablesForms(r);
    registerCashCountForms(r);
    registerCloseForms(r);
    registerReportsForms(r);
}

void registerAllForms() {
    static bool done = false;
    if (done) return;
    // Set before the registration runs, so a call made from inside it returns at once.
    done = true;
    registerFormsOfEveryArea(FormRegistry::instance());
}
}
