// Registers every form of the system with the runtime's registry.
#pragma once
#include "app/runtime.h"

namespace ludramek {
void registerCommonForms(FormRegistry& r);   // forms/common: dialogs every area opens
void registerAccessForms(FormRegistry& r);   // forms/access
void registerTablesForms(FormRegistry& r);   // forms/tables
void registerOrdersForms(FormRegistry& r);   // forms/orders
// Every area's forms into `r`; a later registration of a name replaces an
// earlier one, so this also puts back forms a test replaced.
void registerFormsOfEveryArea(FormRegistry& r);
void registerAllForms();                     // every area into the registry, once
}
