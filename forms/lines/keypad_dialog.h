// The keypad dialogs of the order screen: one number taken on a touch keypad.
// A one-line box, the digit keys ("btnAcceso" 1..9, 10 = "0", and 11 = ","
// where the number has decimals), a backspace ("btnBorrar"), a clear
// ("btnBorrarTodo"), "Aceptar" and "Salir". The keys work on a number of
// working positions of the box counted from its left: a key writes after the
// last non-blank position (nothing when all are taken), backspace blanks that
// position; each gives the box the focus again. Enter in the box only moves
// the focus to "Aceptar". No key handles Escape.
//
// Members: the quantity, price, repeat-line, reduce-line and delete-line
// dialogs; each builds its definition from a KeypadLayout and binds its own
// accept and exit.
#pragma once
#include "app/call.h"
#include "app/form.h"
#include "data/decimal.h"
#include <string>
#include <string_view>
#include <vector>

namespace ludramek {

struct KeypadLayout {
    std::string formName;      // "frmCantidad"
    std::string title;         // window caption
    std::string heading;       // CmStatic5
    std::string box;           // "txtCantidad", "txtPrecio", "txtRenglon"
    std::string boxTooltip;
    int typedMaximum = 12;     // what a keyboard may type
    int workingPositions = 12; // what the keys work on
    bool commaKey = false;     // key 11 ","
    std::string backspaceCaption = "Corregir";
    std::string keyName = "btnAcceso";   // the price dialog calls its keys "btnPrecio"
    int extraHeight = 0;       // room a member adds under the keypad (the reason box)
};

// The definition, with a member's own controls after the common ones.
FormDef keypadDialogDef(const KeypadLayout& layout, std::vector<ControlDef> extra = {});
// The top of the room left for a member's own controls under the keypad.
int keypadExtraTop(const KeypadLayout& layout);

// A keypad dialog: binds the keys, backspace, clear and Enter for the layout.
class KeypadDialog : public Form {
public:
    explicit KeypadDialog(const KeypadLayout& layout, std::vector<ControlDef> extra = {});

protected:
    // A key's editing (the keypad's click procedure); a member that binds
    // the keys again calls it first.
    void typeKey(int index);
    // The box's text in Windows-1252.
    std::string boxText() const;
    const KeypadLayout& keypad() const { return layout_; }

private:
    size_t width() const { return size_t(layout_.workingPositions); }
    std::string working() const;             // the working positions, blank padded
    void show(const std::string& text);      // into the box, which takes the focus
    KeypadLayout layout_;
};

// A keypad dialog answering calls of kind C.
template <Call C>
using CalledKeypad = Called<C, KeypadDialog>;

// The box's number: the text read as a decimal number with the comma as the
// decimal separator, fitted to a field of `integerDigits` and `decimals`
// (higher integer digits and further decimals dropped, no rounding, no sign).
// Text that is no such number (letters, a sign, two commas, a point) reads as
// zero, which every caller takes as no answer.
Decimal keypadNumber(std::string_view text, int integerDigits, int decimals);
// A line number typed in a line dialog: the last three integer digits.
int keypadLineNumber(std::string_view text);
// True when the text is empty or only blanks.
bool blankText(std::string_view text);

} // namespace ludramek
