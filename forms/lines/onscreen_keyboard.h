// The on-screen keyboard of the comment dialog and the price check: 42 keys
// ("BtnComentario" 1..42: Q..P 7 8 9 / A..Ñ 4 5 6 / Z..M , . - 1 2 3 /
// ESPACIO @ 0) in a grid of 14 columns and 4 rows, with "Corregir"
// ("btnCorregir"), "Borrar Todo" ("btnBorrarTodo"), "Salir" ("btnSalir") in
// the last row and "Aceptar / F10" ("btnAceptar") down the last column.
//
// A key writes its character right after the text's last non-blank
// character among the box's first `width` positions (nothing when there is
// no room); "ESPACIO" writes "_", since a blank would not count. The length
// is taken from the box at every key, so text typed on a physical keyboard
// is kept. "Corregir" blanks that last character. Each gives the box the
// focus again.
#pragma once
#include "app/form.h"
#include <string>

namespace ludramek {

inline constexpr int kKeyboardKeys = 42;

// Adds the keyboard with its top left corner at (left, top); returns the
// keyboard's height. Its width is keyboardWidth().
int addKeyboard(FormDef& def, int left, int top);
int keyboardWidth();

// The text (Windows-1252, `width` characters) after the key with `caption`
// and after the backspace.
std::string withKeyboardKey(const std::string& text, const std::string& caption, size_t width);
std::string withKeyboardBackspace(const std::string& text, size_t width);

// Binds the keys, "Corregir" and "Borrar Todo" to the text box `box`; Enter
// in the box moves the focus to "Aceptar", Escape in it and "Salir" close
// the form.
void bindKeyboard(Form& f, const std::string& box, size_t width);

} // namespace ludramek
