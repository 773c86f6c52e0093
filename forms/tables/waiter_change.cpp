/*
 * Builds the waiter change screen out of the layout that the waiter picker provides. It adjusts
 * the colours, the exit button and the code box, adds two lines of instructions, and passes the
 * definition on with the policy that selects the change answers.
 */
#include "forms/tables/waiter_change.h"
#include "forms/common/screen_units.h"
#include "forms/tables/waiter_picker.h"

namespace ludramek {

std::unique_ptr<Form> makeWaiterChangeForm() {
    FormDef def = waiterPickerDef("frmCambiarMesonero", "Cambiar Mesonero");
    def.back = Color{0, 128, 128};
    // Controls are found by name, so one renamed in the shared layout would silently keep its
    // standard look here.
    for (auto& ctl : def.controls) {
        if (ctl.name == "btnSalir") {
            ctl.back = colors::Cyan;
            ctl.left = px(516), ctl.top = px(466), ctl.width = px(95), ctl.height = px(70);
        } else if (ctl.name == "txtMesonero") {
            // Only size and font change; the position stays that of the shared layout.
            ctl.width = px(51), ctl.height = px(25), ctl.fontSize = 12;
        }
    }
    // Added after the loop, since appending to the controls while walking them could invalidate
    // the iteration.
    def.controls.push_back({.name = "CmStatic2", .kind = ControlKind::Static,
                            .left = px(230), .top = px(462), .width = px(270), .height = px(28),
                            .caption = "Toque el mesonero que atenderá la mesa", .fontSize = 10,
                            .bold = true, .back = colors::White, .fore = Color{0, 0, 128}});
    def.controls.push_back({.name = "CmStatic3", .kind = ControlKind::Static,
                            .left = px(230), .top = px(494), .width = px(270), .height = px(28),
                            .caption = "o escriba su código y presione Enter", .fontSize = 10,
                            .bold = true, .back = colors::White, .fore = Color{0, 0, 128}});

    WaiterPickerPolicy policy;
    policy.answers = WaiterPickerPolicy::Answers::Change;
    return makeWaiterPicker(std::move(def), std::move(policy));
}

} // namespace ludramek
