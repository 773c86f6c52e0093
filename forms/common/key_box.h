// The key box with its touch keypad, shared by the start form, the
// supervisor authorization and the waiter's key: a masked text box of at
// most 12 characters, ten digit buttons laid out as a phone pad, "Corregir",
// "Borrar / Todo" and a wide "Aceptar". Each keypad button edits the key and
// gives the box the focus again; Enter in the box and "Aceptar" run the
// form's check. The phone pad and its editing also serve the product keypad,
// on a wider code and with smaller keys.
#pragma once
#include "app/form.h"
#include <cstddef>
#include <functional>
#include <string>

namespace ludramek {

inline constexpr int kKeyLength = 12;

// The access key: the first 12 characters of the box (Windows-1252), padded
// with blanks.
std::string accessKey(const Control& box);
// True when the key holds nothing but blanks.
bool emptyKey(const std::string& key12);

// Editing of a key or code of `width` characters, blank padded. Positions
// come from the count N of non-blank characters: a digit goes to position
// N + 1 (nothing when the key is full); "Corregir" blanks position N. So a
// key typed with a blank inside is edited after the count, not after its end.
std::string keyWithDigit(const std::string& key, char digit, size_t width = kKeyLength);
std::string keyCorrected(const std::string& key, size_t width = kKeyLength);

// Sizes of a phone pad, in screen units and points.
struct PadSizes {
    int keyWidth, keyHeight, gap;
    int digitFont, editFont;   // digits; "Corregir" and "Borrar / Todo"
    int okHeight, okFont;      // "Aceptar"
};

// Adds the phone pad ("btnAcceso" 1..10 as 7 8 9 / 4 5 6 / 1 2 3 / 0,
// "btnBorrar", "btnBorrarTodo") and "btnAceptar" across under it, with the
// top left corner at (left, top). Returns the pad's height.
int addPhonePad(FormDef& def, int left, int top, const PadSizes& sizes);
// Width of a phone pad: three keys and their gaps.
int phonePadWidth(const PadSizes& sizes);

// Binds the pad's editing buttons to the text box `box` holding `width`
// characters: each edits the text and gives the box the focus again.
void bindPhonePad(Form& f, const std::string& box, size_t width);

// Adds the key box ("txtClave") and its phone pad to `def`, with the top left
// corner of the block at (left, top). Returns the block's height.
int addKeypad(FormDef& def, int left, int top);
// Width of the block that addKeypad lays out.
int keypadWidth();
// From the left edge of one column of that keypad to the next one's.
int keypadColumnStep();

// The heading of a key dialog ("CmStatic5"), as wide as the keypad.
ControlDef keyHeading(std::string caption, int left, int top, int height, int fontSize);
// "Salir" of a key dialog ("btnSalir"): leaves without trying a key.
ControlDef keyExitButton(int left, int top, int width);

// Binds the keypad's editing buttons, and Enter in the box and "Aceptar" to
// `check`.
void bindKeypad(Form& f, std::function<void()> check);

} // namespace ludramek
