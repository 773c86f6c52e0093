// frmTecladoNumerico: an on-screen keypad for touch screens. The user builds
// a product code of at most 15 characters; Aceptar answers it in
// CODIGO-DEFECTO, Salir, Escape and the window's close box answer 15 blanks
// (no code).
#pragma once
#include "app/form.h"
#include <string>

namespace ludramek {

// Editing of the code on blank-padded text of `width` characters. The position of the next character is the count of
// non-blank characters, so a code typed with a blank inside has its character
// after the count overwritten.
// Puts `digit` after the non-blank characters; unchanged when already full.
std::string keypadAppend(std::string text, char digit, size_t width);
// Blanks the character at the count of non-blank characters (none when empty).
std::string keypadCorrect(std::string text, size_t width);

class KeypadForm : public Form {
public:
    KeypadForm();
    static FormDef definition();

private:
    void digit(int index);
    void correct();
    void answer(const std::string& code);
    std::string code() const;
    void showCode(const std::string& code);
    bool answered_ = false;
};

} // namespace ludramek
