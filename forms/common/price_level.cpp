/*
 * Builds a window of three buttons, one per price level, and answers the level of the button
 * clicked. The answer starts as the caller's level when the window opens, so each way of closing
 * without a click leaves that level in place. Button names come from one helper, which ties the
 * definition, the handlers and the captions together.
 */
#include "forms/common/price_level.h"

#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/empresas.h"
#include "data/text1252.h"
#include <array>
#include <string>

namespace ludramek {

namespace E = layout::EMPRESAS;

namespace {
// Indexed by level - 1: level 1 takes the first name field.
const std::array<const Field*, 3> kNames = {&E::NOMBRE_PRECIO_1, &E::NOMBRE_PRECIO_2,
                                            &E::NOMBRE_PRECIO_3};
std::string buttonName(int level) { return "btnPrecio" + std::to_string(level); }
} // namespace

FormDef PriceLevelForm::definition() {
    FormDef d;
    d.name = "frmEscogerPrecio";
    d.title = "Seleccionar Precio";
    d.width = 7500;
    d.height = 3000;
    for (int level = 1; level <= 3; ++level) {
        ControlDef b;
        b.name = buttonName(level);
        // The digit stands in until opening() puts the company's name for the level here.
        b.caption = std::to_string(level);
        b.tooltip = "Presione para seleccionar precio " + std::to_string(level);
        // Buttons 2160 wide at steps of 2400 leave gaps of 240: level 3 starts at 240 + 2 * 2400 =
        // 5040 and ends at 7200, within the width of 7500.
        b.left = 240 + (level - 1) * 2400;
        b.top = 240;
        b.width = 2160;
        b.height = 2160;
        b.fontSize = 14;
        b.bold = true;
        b.tabIndex = level - 1;
        d.controls.push_back(b);
    }
    return d;
}

PriceLevelForm::PriceLevelForm() : Called(definition()) {
    onForm(Event::Opened, [this] { opening(); });
    for (int level = 1; level <= 3; ++level) {
        // The level is captured by value, because the loop variable is gone by the time a click
        // arrives.
        on(buttonName(level), Event::Click, [this, level](EventArgs&) { choose(level); });
        // Escape, whichever button has the focus, leaves without a level.
        on(buttonName(level), Event::KeyPress, [this](EventArgs& a) {
            if (a.keyCode == keys::Escape) close();
        });
    }
}

// Each opening takes the level names afresh from the company record; a blank
// name gives a button without caption that still chooses its level.
void PriceLevelForm::opening() {
    // Must be set before the user can leave: Escape closes without touching the answer.
    answer().level = request().level;
    const Record& empresa = rt().session().regEmpPar;
    for (int level = 1; level <= 3; ++level)
        c(buttonName(level)).caption = cp1252ToUtf8(empresa.text(*kNames[size_t(level - 1)]));
    setFocus(buttonName(1));
}

void PriceLevelForm::choose(int level) {
    answer().level = level;
    close();
}

} // namespace ludramek
