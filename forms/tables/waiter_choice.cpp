#include "forms/tables/waiter_choice.h"
#include "forms/tables/waiter_picker.h"

namespace ludramek {

std::unique_ptr<Form> makeWaiterChoiceForm() {
    WaiterPickerPolicy policy;
    policy.companyBackground = true;
    policy.restoresPrevious = false;
    return makeWaiterPicker(waiterPickerDef("frmEscogerMesonero", "Escoger Mesonero"), std::move(policy));
}

} // namespace ludramek
