// The screen both waiter screens are made of: up to 49 buttons of the active
// waiters, a waiter-code box with its look-up, and SELECCIONARMESONERO, which
// checks the waiter, asks for his own key when needed and either opens the
// table's order for him or only hands him back in its answer.
#pragma once
#include "app/form.h"
#include <memory>
#include <string>
#include <string_view>

namespace ludramek {

// How one waiter screen differs from the other.
struct WaiterPickerPolicy {
    // The call the screen answers: the waiter choice of a new order
    // (WaiterChoiceCall: an accepted waiter always opens the order screen)
    // or the change of an order's waiter (WaiterChangeCall: it opens the
    // order screen only when the options menu was not opened from it, and
    // hands the waiter back). The choice shows the company's background
    // picture behind the buttons; a refused change puts back the waiter
    // the call was given (always after a refused key; after a missing
    // waiter only when the screen just hands the waiter back).
    enum class Answers { Choice, Change };
    Answers answers = Answers::Choice;
};

// The common controls: form `name` titled `title`, 720 by 535 pixels.
FormDef waiterPickerDef(const std::string& name, const std::string& title);

std::unique_ptr<Form> makeWaiterPicker(FormDef def, WaiterPickerPolicy policy);

// The caption of a waiter button: the name's words one per line, after the
// three-digit code when `withCode`.
std::string waiterCaption(std::string_view code, std::string_view name30, bool withCode);

// The waiter code box's value as a three-digit code: the integer the box
// holds (an empty box or one without digits reads as 0), of a longer number
// its last three digits.
std::string codeBoxWaiter(std::string_view boxText);

// MESONERO-TRAIDO (a code right-aligned with leading blanks, or blanks) as a
// number; blanks count as nothing.
int traidoValue(std::string_view traido);

} // namespace ludramek
