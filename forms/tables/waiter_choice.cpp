/*
 * Builds the waiter choice from the picker's standard layout, unchanged, with the policy that
 * selects the choice answers.
 */
#include "forms/tables/waiter_choice.h"
#include "forms/tables/waiter_picker.h"

namespace ludramek {

std::unique_ptr<Form> makeWaiterChoiceForm() {
    return makeWaiterPicker(waiterPickerDef("frmEscogerMesonero", "Escoger Mesonero"),
                            {.answers = WaiterPickerPolicy::Answers::Choice});
}

} // namespace ludramek
