// Registers every form of the system with the runtime's registry.
#pragma once
#include "app/runtime.h"

namespace ludramek {
void registerCommonForms(FormRegistry& r);   // forms/common: dialogs every area opens
void registerAccessForms(FormRegistry& r);   // forms/access
void registerTablesForms(FormRegistry& r);   // forms/tables
void registerOrdersForms(FormRegistry& r);   // forms/orders
void registerLinesForms(FormRegistry& r);    // forms/lines
void registerOptionsForms(FormRegistry& r);  // forms/options
void registerDocumentsForms(FormRegistry& r);// forms/documents
void registerKitchenForms(FormRegistry& r);  // forms/kitchen
void registerPaymentForms(FormRegistry& r);  // forms/payment
void registerCustomersForms(FormRegistry& r);// forms/customers
void registerFiscalForms(FormRegistry& r);   // forms/fiscal
void registerTableOpsForms(FormRegistry& r); // forms/tableops
void registerQueriesForms(FormRegistry& r);  // forms/queries
void registerReceivablesForms(FormRegistry& r);// forms/receivables
void registerCashCountForms(FormRegistry& r);// forms/cashcount
void registerCloseForms(FormRegistry& r);    // forms/close
void registerReportsForms(FormRegistry& r);  // forms/reports
// Every area's forms into `r`; a later registration of a name replaces an
// earlier one, so this also puts back forms a test replaced.
void registerFormsOfEveryArea(FormRegistry& r);
void registerAllForms();                     // every area into the registry, once
}
