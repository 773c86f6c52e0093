// The access-key box with its touch keypad, shared by the start form and the
// supervisor authorization: a masked text box of at most 12 characters, ten
// digit buttons laid out as a phone pad, "Corregir", "Borrar / Todo" and a
// wide "Aceptar". Each keypad button edits the key and gives the box the
// focus again; Enter in the box and "Aceptar" run the form's check.
#pragma once
#include "app/form.h"
#include <functional>
#include <string>

namespace ludramek {

inline constexpr int kKeyLength = 12;

// The access key: the first 12 characters of the box (Windows-1252), padded
// with blanks.
std::string accessKey(const Control& box);
// True when the key holds nothing but blanks.
bool emptyKey(const std::string& key12);

// Key editing. Positions come from the count N of non-blank characters of
// the key: a digit goes to position N + 1 (nothing when the key is full);
// "Corregir" blanks position N. The box then holds the key without its
// trailing blanks.
std::string keyWithDigit(const std::string& key12, char digit);
std::string keyCorrected(const std::string& key12);

// Adds the key box ("txtClave"), the keypad ("btnAcceso" 1..10, "btnBorrar",
// "btnBorrarTodo") and "btnAceptar" to `def`, with the top left corner of the
// block at (left, top). Returns the block's height.
int addKeypad(FormDef& def, int left, int top);
// Width of the block that addKeypad lays out.
int keypadWidth();

// Binds the keypad's editing buttons, and Enter in the box and "Aceptar" to
// `check`.
void bindKeypad(Form& f, std::function<void()> check);

} // namespace ludramek
