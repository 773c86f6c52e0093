// Registers every form of the system with the runtime's registry.
#pragma once
#include "app/runtime.h"

namespace ludramek {
void registerAccessForms(FormRegistry& r);   // forms/access
void registerTablesForms(FormRegistry& r);   // forms/tables
void registerAllForms();                     // all of the above, once
}
